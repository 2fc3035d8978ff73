/*
 * Drives the crafting popup through simulated taps and holds, then compares its texts, its craft
 * amount and the player's holdings with numbers worked out from two potion recipes. The fixture
 * starts a game and keeps pointers to the player and the popup. Tests that craft through the popup
 * first give the player gold and materials, then open it, pick a tab and an entry, and only then
 * press plus or craft. Two tests also call the player's craft functions directly, to cover
 * hundreds of crafts at once and balances beyond 32 bits.
 */
#include <cmath>
#include <string>

#include "engine/core/random.hpp"
#include "engine/ui/button.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "tests/game/crafting/crafting_fixture.hpp"

namespace {

// These keys must match records in the game's content tables. The expected amounts in the tests
// are worked from the recipes noted beside the potions, so a change to a recipe means recomputing
// them.
constexpr int32_t Herb = 31;
constexpr int32_t SmallPotion = 12;  // 50 gold and 2 herbs a craft, always succeeds, makes 2
constexpr int32_t Crystal = 8;
constexpr int32_t LargePotion = 13;  // 150 gold, 3 herbs and a crystal a craft, succeeds 8 times in 10

class CraftPopupTest : public crafting_test::CraftingTest {
protected:
    CraftPopupTest() {
        player = StartPlaying();
        craft = game::CraftingScreens::Get().craftPopup.get();
    }
    engine::GameObject* Named(const char* name) { return panel_test::FindNamed(craft->panel->transform(), name); }
    // The top menu is created here because the base fixture does not build it. A step runs before
    // the first click and half a second passes before the second, so btn_craft is looked up only
    // once the menu has had time to react.
    void OpenFromTopMenu() {
        game::StartupScreens::Of(*manager).topMenu = game::TopMenuUI::Create(uiRoot);
        world.Step();
        Click(panel_test::FindNamed(game::StartupScreens::Of(*manager).topMenu->transform(), "btn_menu"));
        world.StepSeconds(0.5);
        Click(panel_test::FindNamed(game::StartupScreens::Of(*manager).topMenu->transform(), "btn_craft"));
    }
    // Tabs are addressed by child position: 0 lists materials, 1 holds the potions used here.
    void TapTab(int tab) { Click(Named("tabs")->transform()->GetChild(tab)->gameObject()); }
    // Taps the list entry of the record with this key.
    void Choose(int32_t key) {
        // Inactive row views are skipped, so a match is a row that is really on show. Only rows
        // the list currently has views for are found; with no match FAIL leaves this helper alone,
        // and the calling test runs on.
        for (engine::GameObject* view : craft->listScroll.rowViews()) {
            auto* slot = view->GetComponent<game::UICraftPopup_listSlot>();
            if (slot && view->activeInHierarchy() && slot->itemIndex == key) {
                Click(panel_test::FindNamed(view->transform(), "btn_slot"));
                return;
            }
        }
        FAIL() << "no list entry for " << key;
    }
    void Plus(int ticks) { Hold(craft->pressAmountPlusButton->gameObject(), ticks); }
    void TapCraft() { Click(Named("btn_craft")); }

    game::Player* player = nullptr;
    game::UICraftPopup* craft = nullptr;
};

TEST_F(CraftPopupTest, TheTopMenuOpensAnEmptySelection) {
    OpenFromTopMenu();
    ASSERT_TRUE(craft->IsShow());
    EXPECT_EQ(Text(craft->txt_selectItemName), "-");
    EXPECT_EQ(Text(craft->txt_selectItemDesc), "-");
    EXPECT_EQ(Text(craft->txt_amount), "-");
    EXPECT_EQ(Text(craft->txt_prob), Term("UIConst_CraftPopup_02") + "-");
    EXPECT_EQ(Text(craft->txt_group_amount), "");
    EXPECT_EQ(Text(craft->txt_selectGold), "-");
    EXPECT_EQ(Text(craft->txt_empty), Term("UIConst_CraftPopup_09"));
    EXPECT_TRUE(Shown(craft->obj_disableButton));
    // The first tab lists the craftable materials, and only those.
    for (engine::GameObject* view : craft->listScroll.rowViews()) {
        if (!view->activeInHierarchy()) continue;
        const auto* slot = view->GetComponent<game::UICraftPopup_listSlot>();
        // The cast gives null for a record of another type, so the assertion below also proves
        // that the row is a material.
        const auto* record =
            dynamic_cast<const game::ContentResourceItem*>(game::ScriptableContents::GetContentInfo(slot->itemIndex));
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->isCraft);
    }
}

TEST_F(CraftPopupTest, CraftingNSpendsNTimesTheCostAndAddsWhatNCraftsMake) {
    player->gold = 1000;
    player->AddContentResource(Herb, 9, false, false, false);
    game::CraftingScreens::Get().craftPopup->Open();
    TapTab(1);
    Choose(SmallPotion);
    EXPECT_EQ(Text(craft->txt_prob), Term("UIConst_CraftPopup_02") + "100.00%");
    EXPECT_EQ(Text(craft->txt_group_amount), "X 2");
    // Choosing an entry starts the amount at 1 and each held tick adds 1 at first, so two ticks
    // give 3. Three crafts cost 150 gold and 6 of the 9 herbs, and make 3 x 2 = 6 potions.
    Plus(2);
    EXPECT_EQ(Text(craft->txt_amount), "3");
    EXPECT_EQ(Text(craft->txt_selectGold), "1000 / 150");
    EXPECT_FALSE(Shown(craft->obj_disableButton));
    TapCraft();
    EXPECT_DOUBLE_EQ(player->gold, 850);
    EXPECT_EQ(player->GetContentResourceAmount(Herb), 3);
    EXPECT_EQ(player->GetContentResourceAmount(SmallPotion), 6);
    // An accepted craft goes back to one.
    EXPECT_EQ(Text(craft->txt_amount), "1");
}

TEST_F(CraftPopupTest, ThePlusButtonStopsAtWhatTheHoldingsPayFor) {
    // Gold is the tighter limit: 120 / 50 allows 2 crafts while 100 herbs would allow 50, so the
    // last ticks of the hold add nothing.
    player->gold = 120;
    player->AddContentResource(Herb, 100, false, false, false);
    game::CraftingScreens::Get().craftPopup->Open();
    TapTab(1);
    Choose(SmallPotion);
    Plus(5);
    EXPECT_EQ(Text(craft->txt_amount), "2");
    EXPECT_EQ(Text(craft->txt_selectGold), "120 / 100");
    // Nothing paid for at all: a press brings the amount to one, short costs in red and the button covered.
    player->gold = 10;
    Plus(1);
    EXPECT_EQ(Text(craft->txt_amount), "1");
    EXPECT_EQ(Text(craft->txt_selectGold), "<color=red>10</color> / 50");
    EXPECT_TRUE(Shown(craft->obj_disableButton));
}

TEST_F(CraftPopupTest, ACraftShortOfItsSourcesIsRefusedWithItsMessageAndSpendsNothing) {
    player->gold = 1000;
    player->AddContentResource(Herb, 9, false, false, false);
    game::CraftingScreens::Get().craftPopup->Open();
    TapTab(1);
    Choose(SmallPotion);
    Plus(2);
    // The herbs go after the amount was chosen: the craft itself checks the sources.
    player->AddContentResource(Herb, -5, false, false, false);
    TapCraft();
    EXPECT_EQ(LastMessage(), Term("UIConst_CraftPopup_12"));
    EXPECT_DOUBLE_EQ(player->gold, 1000);
    EXPECT_EQ(player->GetContentResourceAmount(Herb), 4);
    EXPECT_EQ(player->GetContentResourceAmount(SmallPotion), 0);
    // A refused craft keeps the chosen amount, unlike an accepted one, which puts it back to 1.
    EXPECT_EQ(Text(craft->txt_amount), "3");
}

TEST_F(CraftPopupTest, HoldingPlusSpeedsUpInStepsOfElevenTicks) {
    // Gold and herbs both pay for exactly 500 crafts (25000 / 50 and 1000 / 2), which is the
    // ceiling reached below.
    player->gold = 50 * 500;
    player->AddContentResource(Herb, 1000, false, false, false);
    game::CraftingScreens::Get().craftPopup->Open();
    TapTab(1);
    Choose(SmallPotion);
    auto* plus = craft->pressAmountPlusButton->gameObject();
    // The pointer goes down by hand because Hold would release it after one run of ticks, and the
    // speed has to build up across three runs. With frames of 0.1 s each step is one repeat.
    events().PointerDown(CentreOf(plus));
    world.SetFrameDelta(0.1);
    world.Step(11);
    EXPECT_EQ(craft->craftAmount, 12);
    // The first eleven ticks add 1 each, 1 + 11 = 12. The next 44 are four steps of eleven that
    // add 330 together, an average of 7.5 a tick.
    world.Step(44);
    EXPECT_EQ(craft->craftAmount, 342);
    // Only 158 are left up to 500, so the hold runs into the ceiling before these ten ticks are
    // over.
    world.Step(10);
    EXPECT_EQ(craft->craftAmount, 500);
    // The tick that changes nothing ends the press; pressing again starts at one a tick.
    EXPECT_FALSE(craft->isPressing);
    events().PointerUp(CentreOf(plus));
    Hold(craft->pressAmountMinusButton->gameObject(), 3);
    EXPECT_EQ(craft->craftAmount, 497);
}

TEST_F(CraftPopupTest, FailedCraftsStillTakeTheirCostsAndSucceedAsOftenAsTheChanceSays) {
    // Over many crafts of an 80 % recipe the successes stay within three standard deviations of 80 %.
    constexpr int32_t crafts = 400;
    // A fixed seed makes the draws repeatable, so the test gives the same count on each run.
    engine::Random::InitState(99);
    player->gold = 150.0 * crafts;
    player->AddContentResource(Herb, 3 * crafts, false, false, false);
    player->AddContentResource(Crystal, crafts, false, false, false);
    int32_t successes = 0;
    // The result says that the crafts were accepted and paid for, not that they succeeded; the
    // number of successes comes back through the last argument.
    ASSERT_TRUE(player->TryCraftMonsterItems(game::ItemType::content, LargePotion, crafts, successes));
    EXPECT_DOUBLE_EQ(player->gold, 0);
    EXPECT_EQ(player->GetContentResourceAmount(Crystal), 0);
    EXPECT_EQ(player->GetContentResourceAmount(LargePotion), successes);
    // The deviation is sqrt(400 x 0.8 x 0.2) = 8, so between 296 and 344 successes pass.
    const double sd = std::sqrt(crafts * 0.8 * 0.2);
    EXPECT_NEAR(successes, crafts * 0.8, 3 * sd);
}

TEST_F(CraftPopupTest, LargeBalancesNeitherWrapTheNeedNorTheMaximum) {
    player->gold = 1e12;
    game::RecipeContentInfo goldOnly;
    goldOnly.gold = 100;
    // The gold would pay for 10,000,000,000 crafts, so the result is held at the largest 32-bit
    // value instead of wrapping.
    EXPECT_EQ(player->GetMaxCraftRecipeAmount(goldOnly), 2'147'483'647);
    goldOnly.gold = 1'000'000;
    // The need is 3,000,000,000, more than a signed 32-bit number holds. Wrapped, it would turn
    // negative and even the 2e9 gold tried next would seem enough.
    EXPECT_TRUE(player->HasRecipeItems(goldOnly, 3000));
    player->gold = 2e9;
    EXPECT_FALSE(player->HasRecipeItems(goldOnly, 3000));
    // The popup's need text of many crafts is written in full.
    player->gold = 1e12;
    game::CraftingScreens::Get().craftPopup->Open();
    TapTab(1);
    Choose(SmallPotion);
    // The amount is set directly, since no hold could reach it, so Refresh has to be called to
    // rewrite the texts. The need is 60,000,000 x 50 = 3,000,000,000.
    craft->craftAmount = 60'000'000;
    craft->Refresh(false);
    EXPECT_EQ(Text(craft->txt_selectGold), "1000000000000 / 3000000000");
}

}  // namespace
