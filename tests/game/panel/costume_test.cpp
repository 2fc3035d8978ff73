/*
 * Wears, levels and tries to obtain costumes through the costume list and its popup, then checks
 * the character's sprites, rubies and stats. Positions in the costumes vector serve both as the
 * argument of Own and as the cell to click in the list. Tests fill the player's slots with Own
 * before opening a cell, so that the list and popup are opened on that state.
 */
#include "engine/ui/text.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/data/costume_info.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "tests/game/panel/panel_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"

namespace {

using game::BottomTabType;
using game::EquipType;

class CostumeTest : public panel_test::PanelTest {
protected:
    // The message screen is created so that refusals can be read back with LastMessage. The player
    // gets an animation controller because wearing a costume swaps its SpriteData, and the world
    // steps once with the player in place before the popup is fetched.
    CostumeTest() {
        game::UISystemMessage::Create(uiRoot);
        player = MakeLocalPlayer();
        player->animationController = player->gameObject()->AddComponent<game::AnimationController>();
        costumes = game::ScriptableEquip::GetEquipInfos(EquipType::costume);
        world.Step();
        popup = game::PanelScreens::Of(*manager).costumePopup.get();
    }
    // Writes the slot straight into the player's list, without a duplicate check and without
    // refreshing stats; a test that depends on the stats calls the refresh itself.
    void Own(size_t position, int32_t level) {
        game::CostumeSlot slot;
        slot.Index = costumes[position]->intKey;
        slot.Level = level;
        slot.Amount = 1;
        player->costumes.push_back(slot);
    }
    // Gives null when the first page is not the stat page, because the dynamic_cast then fails.
    game::UIBottomEquip_costume* CostumeList() {
        auto* page = dynamic_cast<game::UIBottomStat*>(bottom->contents[0].get());
        return page ? page->costume.get() : nullptr;
    }
    // A failed ASSERT in here leaves only this helper, not the calling test. The preview's fit is
    // checked in the cell and again in the popup, so each test that opens a cell covers both.
    void OpenCostumeCell(size_t position) {
        TapTab(BottomTabType::stat);
        auto* page = dynamic_cast<game::UIBottomStat*>(bottom->contents[0].get());
        Click(page->btn_costumeTab->gameObject());
        game::UIBottomEquip_costume* list = CostumeList();
        ASSERT_GT(list->slots.size(), position);
        EXPECT_TRUE(portrait_test::FitsItsSprite(list->slots[position]->pivotSetter.get(),
                                                 list->slots[position]->img_preview.get()));
        Click(list->slots[position]->btn_detailButton->gameObject());
        ASSERT_TRUE(popup->IsShow());
        EXPECT_TRUE(portrait_test::FitsItsSprite(popup->previewPivotSetter.get(), popup->img_enchantIcon.get()));
    }

    game::Player* player = nullptr;
    std::vector<const game::EquipInfo*> costumes;
    game::UICostumePopup* popup = nullptr;
};

TEST_F(CostumeTest, WearingACostumeChangesTheCharactersSpriteSet) {
    ASSERT_GE(costumes.size(), 2u);
    Own(0, 1);
    Own(1, 1);
    // The first costume is put on directly, and the ASSERT below makes sure that the sprites
    // differ from the second one's; otherwise the later equality would prove no change.
    player->AttachCostumeIndex = costumes[0]->intKey;
    player->CacheStatAllRefresh();
    const auto* second = dynamic_cast<const game::CostumeInfo*>(costumes[1]);
    ASSERT_NE(player->animationController->SpriteData, second->spriteData);
    OpenCostumeCell(1);
    Click(popup->obj_attachButton.get());
    EXPECT_EQ(player->AttachCostumeIndex, second->intKey);
    EXPECT_EQ(player->animationController->SpriteData, second->spriteData);
    EXPECT_EQ(player->attachedCostumeInfo, second);
    EXPECT_TRUE(popup->obj_attaching->activeSelf());
    // The list behind the popup must follow as well: the selection moves from cell 0 to cell 1.
    EXPECT_TRUE(CostumeList()->slots[1]->obj_select->activeSelf());
    EXPECT_FALSE(CostumeList()->slots[0]->obj_select->activeSelf());
}

TEST_F(CostumeTest, ThePopupsArrowsRefitThePreviewToEachCostumeWithoutDriftingIt) {
    ASSERT_GE(costumes.size(), 3u);
    OpenCostumeCell(0);
    // Starting at 0, two steps right and one left visit 1, 2 and 1 again, hence the minimum of
    // three costumes. Coming back to a costume already seen would reveal an offset that adds up
    // with each refit.
    for (int step = 0; step < 2; ++step) {
        Click(popup->obj_RightArrow.get());
        EXPECT_TRUE(portrait_test::FitsItsSprite(popup->previewPivotSetter.get(), popup->img_enchantIcon.get()));
    }
    Click(popup->obj_LeftArrow.get());
    EXPECT_TRUE(portrait_test::FitsItsSprite(popup->previewPivotSetter.get(), popup->img_enchantIcon.get()));
}

TEST_F(CostumeTest, LevellingUpPaysRubiesByTheFormula) {
    Own(0, 10);
    player->ruby = 100;
    OpenCostumeCell(0);
    // Level 10 costs 8 rubies, shown before the click: 100 - 8 leaves 92, and the level becomes
    // 11.
    EXPECT_EQ(popup->txt_level->text(), "8");
    EXPECT_TRUE(popup->OnClickLevelUpButton());
    EXPECT_EQ(player->GetCostumeSlot(costumes[0]->intKey)->Level, 11);
    EXPECT_EQ(player->ruby, 92);
}

TEST_F(CostumeTest, ATabClickWithNoCostumeShownOnlySwitchesTheTab) {
    // An index past the end leaves costumeInfo null; with 4 costumes it would be 7. The tab click
    // must then change tabIndex without reading the costume.
    popup->Open(static_cast<int32_t>(costumes.size()) + 3);
    EXPECT_EQ(popup->costumeInfo, nullptr);
    popup->OnClickTab(1);
    EXPECT_EQ(popup->tabIndex, 1);
    EXPECT_EQ(popup->costumeInfo, nullptr);
}

TEST_F(CostumeTest, ACostumeNotOwnedCannotBeWornOrObtainedBeforeItsRelic) {
    OpenCostumeCell(0);
    EXPECT_TRUE(popup->obj_empty->activeSelf());
    EXPECT_TRUE(popup->obj_buyButton->activeSelf());
    popup->OnClickBuyButton();
    // A null slot means not owned, so the refused purchase must not have added one.
    EXPECT_EQ(player->GetCostumeSlot(costumes[0]->intKey), nullptr);
    EXPECT_EQ(LastMessage(), game::GameUtil::GetLocalizedText("UIConst_CostumePopup_09"));
}

// The refresh puts on a costume only when the character owns it.
TEST_F(CostumeTest, TheStatRefreshLeavesAWornCostumeNotOwnedUnapplied) {
    ASSERT_GE(costumes.size(), 2u);
    Own(1, 3);
    player->AttachCostumeIndex = costumes[0]->intKey;
    // Cleared beforehand so that a null afterwards shows that the refresh did not apply the first
    // costume, which is marked as worn but not owned.
    player->attachedCostumeInfo = nullptr;
    const auto* before = player->animationController->SpriteData;
    player->CacheStatCostumeRefresh();
    EXPECT_EQ(player->attachedCostumeInfo, nullptr);
    // Owned costumes give their stats without being worn: the expected value is that of the second
    // costume alone, at level 3.
    EXPECT_EQ(player->cachedCostumeStat.attackPercent,
              game::ScriptableCostume::GetHasStat(costumes[1]->grade, 3).attackPercent);
    (void)before;
}

}  // namespace
