/*
 * Checks the popup that chooses which food, stone and potion are used automatically, and the
 * detail popup of a skill item. The tests open the settings from the player controls, move between
 * the food (0), stone (1) and potion (2) tabs, and tap rows or header choices. The results are
 * read from three places: the popup's texts, the static choices in UIOption and the stored
 * PlayerPrefs. Because those choices outlive a single popup, they are reset around each test. One
 * test also runs simulated fights to show that the stored potion choice takes effect in play and
 * survives a reload.
 */
#include <string>
#include <vector>

#include "engine/app/player_prefs.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/text_controls.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/crafting/crafting_fixture.hpp"

namespace {

constexpr int32_t SmallPotion = 12;
constexpr int32_t LargePotion = 13;
constexpr int32_t Stone = 34;
constexpr int32_t Herb = 31;
constexpr int32_t Wood = 5;
constexpr int32_t HerbSoup = 1;    // two herbs
constexpr int32_t BerryRoast = 2;  // a wood and a herb

class ItemSettingPopupTest : public crafting_test::CraftingTest {
protected:
    ItemSettingPopupTest() {
        // The controller keeps static state, such as the automatic-play flag that one test turns
        // on, so it is reset before use here and again in the destructor.
        game::UIPlayerController::ResetForTests();
        game::HudScreens::Of(*manager).playerController = game::UIPlayerController::Create(uiRoot);
        player = StartPlaying();
        settings = game::CraftingScreens::Get().itemSettingPopup.get();
    }
    ~ItemSettingPopupTest() override { game::UIPlayerController::ResetForTests(); }
    void OpenFromControls() {
        Click(
            panel_test::FindNamed(game::HudScreens::Of(*manager).playerController->transform(), "btn_itemSlotSetting"));
        ASSERT_TRUE(settings->IsShow());
    }
    void TapTab(int tab) {
        Click(panel_test::FindNamed(settings->panel->transform(), "tabs")->transform()->GetChild(tab)->gameObject());
    }
    // Children without the slot component are left out. The tests call this again after a tap or a
    // tab change, so they do not depend on a refresh keeping the same row objects.
    std::vector<game::UIItemSettingPopup_itemSlot*> Rows() {
        std::vector<game::UIItemSettingPopup_itemSlot*> rows;
        for (int i = 0; i < settings->itemContent->childCount(); ++i)
            if (auto* row =
                    settings->itemContent->GetChild(i)->gameObject()->GetComponent<game::UIItemSettingPopup_itemSlot>())
                rows.push_back(row);
        return rows;
    }
    // Gives null when the shown tab has no row for the key, so callers that are not sure of the
    // row assert on it first.
    game::UIItemSettingPopup_itemSlot* RowOf(int32_t key) {
        for (auto* row : Rows())
            if (row->itemInfo && row->itemInfo->intKey == key) return row;
        return nullptr;
    }
    // The same button chooses and clears: tapping the row that is already chosen sets the choice
    // back to 0.
    void TapChoose(int32_t key) {
        game::UIItemSettingPopup_itemSlot* row = RowOf(key);
        ASSERT_NE(row, nullptr);
        Click(row->btn_attachButton->gameObject());
    }
    // The automatic-use choice `index` of the header of the shown tab.
    void TapChoice(int index) {
        // Each tab has a panel of its own with its own choice buttons, so the search stays inside
        // the panel of the current tab.
        engine::GameObject* area = settings->tabInfo[static_cast<size_t>(settings->currentTab)].tabPanel.get();
        int seen = 0;
        for (engine::Transform* child : area->transform()->children())
            if (child->gameObject()->name == "btn_choice" && seen++ == index) {
                Click(child->gameObject());
                return;
            }
        FAIL() << "no choice " << index;
    }
    static std::string Name(int32_t key) { return game::ScriptableContents::GetContentInfo(key)->GetName(); }

    game::Player* player = nullptr;
    game::UIItemSettingPopup* settings = nullptr;
};

TEST_F(ItemSettingPopupTest, FoodsThePlayerCanMakeComeFirstWithTheirCounts) {
    player->AddContentResource(Wood, 2, false, false, false);
    player->AddContentResource(Herb, 3, false, false, false);
    OpenFromControls();
    const std::vector<game::UIItemSettingPopup_itemSlot*> rows = Rows();
    // Rows are compared with the cached table by position. Both foods can be made at first, so
    // they keep the table's order between themselves.
    const auto& foods = game::ScriptableContents::Instance().cachedSkillItemDatas;
    ASSERT_EQ(rows.size(), foods.size());
    // The soup takes two herbs (one make), the roast a wood and a herb (two makes): both can be made.
    EXPECT_EQ(Text(rows[0]->txt_name), foods[0]->GetName() + " x 1");
    EXPECT_EQ(Text(rows[1]->txt_name), foods[1]->GetName() + " x 2");
    EXPECT_EQ(Text(settings->txt_foodName), Term("UIConst_PlayerController_12"));
    EXPECT_TRUE(Shown(settings->obj_foodDefault));
    // Without herbs neither can, and they follow the table's order with bare names.
    player->AddContentResource(Herb, -3, true, false, false);
    // Leaving the food tab and coming back rebuilds its list from the changed holdings.
    TapTab(1);
    TapTab(0);
    EXPECT_EQ(Text(Rows()[0]->txt_name), foods[0]->GetName());
    // Choosing a food names it in the header; its detail opens the skill item detail popup.
    Click(Rows()[1]->btn_attachButton->gameObject());
    EXPECT_EQ(game::UIOption::useFoodIntKey, BerryRoast);
    EXPECT_EQ(Text(settings->txt_foodName), foods[1]->GetName());
    EXPECT_EQ(Text(Rows()[1]->txt_attach), Term("UIConst_PlayerController_09"));
    Click(Rows()[1]->btn_detailButton->gameObject());
    EXPECT_TRUE(game::CraftingScreens::Get().skillItemDetailPopup->IsShow());
}

TEST_F(ItemSettingPopupTest, ChoosingTheChosenPotionAgainClearsItAndTheHeaderFollowsOnThePotionTab) {
    player->AddContentResource(SmallPotion, 3, false, false, false);
    // Adds the record directly with an amount of 0, to get a stone that is listed but not held.
    player->ContentResources.push_back({Stone, 0});
    OpenFromControls();
    TapTab(2);
    ASSERT_NE(RowOf(SmallPotion), nullptr);
    EXPECT_EQ(Text(RowOf(SmallPotion)->txt_name), Name(SmallPotion) + " x 3");
    TapChoose(SmallPotion);
    EXPECT_EQ(game::UIOption::usePotionIntKey, SmallPotion);
    // The fallback of -1 tells a value that was never stored from a stored 0, which matters below,
    // where clearing the choice must write 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UsePotionIntKey", -1), SmallPotion);
    // The header icon is opaque while a potion is chosen and turns partly transparent once the
    // choice is cleared.
    EXPECT_EQ(settings->img_potionIcon->color.a, 1.0f);
    TapChoose(SmallPotion);
    EXPECT_EQ(game::UIOption::usePotionIntKey, 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UsePotionIntKey", -1), 0);
    EXPECT_EQ(Text(RowOf(SmallPotion)->txt_attach), Term("UIConst_PlayerController_06"));
    EXPECT_LT(settings->img_potionIcon->color.a, 1.0f);
    TapChoice(3);
    EXPECT_EQ(game::UIOption::autoPotionType, 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("AutoPotionType", -1), 3);
    // The choices exclude one another: only the mark at the chosen index is shown.
    for (size_t i = 0; i < settings->hpPotionEnableButtons.size(); ++i)
        EXPECT_EQ(Shown(settings->hpPotionEnableButtons[i]), i == 3);
    // A stone held at 0 shows its bare name; a tab with nothing held shows its empty notice.
    TapTab(1);
    EXPECT_EQ(Text(RowOf(Stone)->txt_name), Name(Stone));
    // With the records themselves gone, not just at 0, the potion tab has no rows to list.
    player->ContentResources.clear();
    TapTab(2);
    EXPECT_TRUE(Shown(settings->obj_emptyItem));
    EXPECT_FALSE(Shown(settings->obj_hasItem));
}

TEST_F(ItemSettingPopupTest, TheStoneTabNamesTheChosenStoneAndAsksOnlyWhileNoneIsChosen) {
    player->AddContentResource(Stone, 2, false, false, false);
    // Starts with no stone chosen, so that the first tap on the stone chooses it and does not
    // clear it.
    game::UIOption::SetUseStone(0);
    OpenFromControls();
    TapTab(1);
    EXPECT_EQ(Text(settings->txt_stoneHint), Term("UIConst_ItemSetting_StoneHint"));
    TapChoose(Stone);
    ASSERT_EQ(game::UIOption::useStoneIntKey, Stone);
    EXPECT_EQ(Text(settings->txt_stoneHint), engine::Format(Term("UIConst_ItemSetting_StoneChosen"), Name(Stone)));
    TapChoose(Stone);
    EXPECT_EQ(Text(settings->txt_stoneHint), Term("UIConst_ItemSetting_StoneHint")) << "chosen again: cleared";
}

TEST_F(ItemSettingPopupTest, TheChosenPotionKeepsTheTamerAliveInAFightAndAfterARestart) {
    // A fight that takes a fifth of the tamer's health every second, in automatic play.
    game::UIPlayerController::IsSkillAuto = true;
    auto* idle = Make("UICameraOff")->AddComponent<game::UICameraOff>();
    player->AddContentResource(LargePotion, 20, false, false, false);
    world.Step();
    const double max = player->HealthMax();
    // The damage and the limits below are fractions of this maximum; with 0 the fight would prove
    // nothing.
    ASSERT_GT(max, 0);
    // Plays the fight frame by frame. Each frame of 0.05 s takes 0.2 x 0.05 = 1% of full health,
    // and the step after it gives automatic play the chance to drink. `survived` stays false once
    // health has reached 0, even if a later potion raises it again.
    auto fight = [&](double seconds) {
        bool survived = true;
        world.SetFrameDelta(0.05);
        for (int frame = 0; frame < static_cast<int>(seconds / 0.05); ++frame) {
            player->Health -= max * 0.2 * 0.05;
            if (player->Health <= 0) survived = false;
            world.Step();
        }
        return survived;
    };
    // Without a chosen potion nothing is drunk.
    player->Health = max;
    EXPECT_TRUE(fight(3));
    // Three seconds are 60 frames and take 60% of full health. Ending below half shows that the
    // damage really lands, and the unchanged count below shows that no potion was drunk.
    EXPECT_LT(player->Health, max * 0.5);
    EXPECT_EQ(player->GetContentResourceAmount(LargePotion), 20);

    OpenFromControls();
    TapTab(2);
    TapChoose(LargePotion);
    TapChoice(2);  // at half health
    // The popup is closed before the fight goes on, so the potion is used during normal play.
    Click(panel_test::FindNamed(settings->panel->transform(), "btn_close"));
    player->Health = max;
    // Ten seconds take twice the full health, so the tamer can only live through them by being
    // healed.
    EXPECT_TRUE(fight(10));
    EXPECT_LT(player->GetContentResourceAmount(LargePotion), 20);

    // A restart reads the choices back from the stored settings file.
    ASSERT_TRUE(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::ResetForTests();
    game::UIOption::ResetForTests();
    // Proves that the choice in memory is gone, so the value found after LoadSettings comes from
    // storage.
    EXPECT_EQ(game::UIOption::usePotionIntKey, 0);
    game::UIOption::LoadSettings();
    EXPECT_EQ(game::UIOption::usePotionIntKey, LargePotion);
    EXPECT_EQ(game::UIOption::autoPotionType, 2);
    player->Health = max;
    // The same fight again, now with the loaded choices and the potions left over from the fight
    // before.
    EXPECT_TRUE(fight(10));
    (void)idle;
}

TEST_F(ItemSettingPopupTest, TheSkillItemDetailShowsItsIngredientsCountAndLines) {
    game::UISkillItemDetailPopup* detail = game::CraftingScreens::Get().skillItemDetailPopup.get();
    // The cast gives null if the record is missing or is not a skill item, and the assertion stops
    // the test before it is used.
    const auto* soup =
        dynamic_cast<const game::SkillItemContentData*>(game::ScriptableContents::Instance().GetContentData(HerbSoup));
    ASSERT_NE(soup, nullptr);
    struct Case {
        int64_t herbs;
        std::string amount;
        float fill;
        bool red;
    };
    // A soup takes two herbs. Six make 6 / 2 = 3, and the bar stays at its full value of 1
    // although 3 is more than the 1 asked for; a single herb makes 1 / 2 = 0, so the bar is empty
    // and the ingredient is written in red.
    for (const Case& c : {Case{6, "3 / 1", 1, false}, Case{1, "0 / 1", 0, true}}) {
        // Without clearing, the herbs of the first case would add to those of the second.
        player->ContentResources.clear();
        player->AddContentResource(Herb, c.herbs, false, false, false);
        detail->Open(*soup);
        EXPECT_EQ(Text(detail->txt_amount), c.amount);
        EXPECT_FLOAT_EQ(detail->slider_amount->value(), c.fill);
        // The soup has one ingredient, so one row is expected. On the second pass this also shows
        // that the row from the first opening did not stay behind.
        ASSERT_EQ(detail->contentSourceSlot->childCount(), 1);
        auto* row = detail->contentSourceSlot->GetChild(0)->gameObject()->GetComponent<game::UICraftPopup_sourceSlot>();
        // The red tag has to open the text, which is what a find result of 0 means.
        EXPECT_EQ(Text(row->txt_amount).find("<color=red>") == 0, c.red) << Text(row->txt_amount);
    }
    EXPECT_GE(detail->contentItemInfo->childCount(), 1);
    for (int i = 0; i < detail->contentItemInfo->childCount(); ++i) {
        auto* line = detail->contentItemInfo->GetChild(i)->gameObject()->GetComponent<game::UITextSlot>();
        EXPECT_FALSE(Text(line->txt_message).empty());
    }
    // An item without a recipe: no rows, 0 / 0.
    const auto* emblem = game::ScriptableContents::Instance().GetContentData(3);
    // Only the name is filled in, so the recipe stays empty. It is opened after the soup, so a
    // count of 0 also means that the soup's ingredient row was removed.
    game::SkillItemContentData bare;
    bare.itemName = emblem ? emblem->itemName : "Emblem_01";
    detail->Open(bare);
    EXPECT_EQ(detail->contentSourceSlot->childCount(), 0);
    EXPECT_EQ(Text(detail->txt_amount), "0 / 0");
    EXPECT_EQ(detail->contentSkillTooltip->childCount(), 0);
}

}  // namespace
