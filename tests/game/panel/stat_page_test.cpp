/*
 * Works the stat page through its own buttons and compares what the player holds with what the
 * page draws. The fixture builds the popup and message screens, starts play, sets the player to
 * level 100 and opens the stat tab, so a test begins with a drawn page. Tests reach a row by its
 * stat type, press its button or call the row directly, then read the player and the texts.
 */
#include "engine/ui/text.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/missions/ui/level_up_icon_event.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/press_button.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

using game::BottomTabType;
using game::StatType;

class StatPageTest : public panel_test::PanelTest {
protected:
    StatPageTest() {
        // The controller's state is static and outlives a test, so it is reset both here and in
        // the destructor.
        game::MapCustomColliderController::ResetForTests();
        game::HudScreens::Of(*manager).alarmPopup = game::UIAlarmPopup::Create(uiRoot);
        game::UISystemMessage::Create(uiRoot);
        player = StartPlaying();
        // The level is set before the tab is opened because opening draws the texts: level 100
        // with nothing spent shows 300 points.
        player->level = 100;
        TapTab(BottomTabType::stat);
        page = dynamic_cast<game::UIBottomStat*>(bottom->contents[0].get());
    }
    ~StatPageTest() override { game::MapCustomColliderController::ResetForTests(); }
    // Gives null when no row has that type; LevelUpButton dereferences the result at once, so it
    // needs a type the page really lists.
    game::UIBottomStatSlot* Row(StatType type) {
        for (auto& slot : page->slots)
            if (slot->statType == type) return slot.get();
        return nullptr;
    }
    engine::GameObject* LevelUpButton(StatType type) { return Row(type)->pressButton->gameObject(); }

    game::Player* player = nullptr;
    game::UIBottomStat* page = nullptr;
};

TEST_F(StatPageTest, OpeningDrawsTheSheetFromThePublishedValues) {
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->txt_level->text(), "Lv. 100");
    EXPECT_NE(page->txt_statDesc->text().find("300"), std::string::npos);
    EXPECT_NE(Row(StatType::attack)->txt_title->text().find("Lv.0"), std::string::npos);
    EXPECT_EQ(Row(StatType::attack)->txt_needGold->text(), "300 / 1");
}

TEST_F(StatPageTest, ATapRaisesTheStatAndItsDerivedValues) {
    const double attackBefore = player->Attack();
    PressOneFrame(LevelUpButton(StatType::attack));
    EXPECT_EQ(player->StatLevel_Attack, 1);
    EXPECT_GT(player->Attack(), attackBefore);
    // The "<" that closes the colour tag ends the number, so "Lv.10" or "Lv.12" would not match.
    EXPECT_NE(Row(StatType::attack)->txt_title->text().find("Lv.1<"), std::string::npos);
    EXPECT_EQ(Row(StatType::attack)->txt_needGold->text(), "299 / 1");
    EXPECT_NE(page->txt_statDesc->text().find("299"), std::string::npos);
}

TEST_F(StatPageTest, HoldingTheButtonRepeatsAndSpeedsUp) {
    engine::GameObject* button = LevelUpButton(StatType::healthMax);
    events().PointerDown(CentreOf(button));
    // Twelve repeats a tenth of a second apart: 11 calls of one level, then one of two.
    for (int i = 0; i < 72; ++i) world.Step();
    events().PointerUp(CentreOf(button));
    // 72 steps over twelve repeats is 6 steps each, and 11 x 1 + 2 makes 13 levels; asking for 12
    // leaves room for one less.
    EXPECT_GE(player->StatLevel_HealthMax, 12);
    EXPECT_GT(player->HealthMax(), game::Player::GetStatHealthMax(0));
    // Letting go must also put the step back to 1, or the next press would start by buying several
    // levels.
    EXPECT_FALSE(Row(StatType::healthMax)->isHolding);
    EXPECT_EQ(Row(StatType::healthMax)->levelUpStep, 1);
}

TEST_F(StatPageTest, APressWithoutPointsBuysNothingAndEndsTheHold) {
    // Putting the whole total into attack leaves 0 points for the other rows.
    player->StatLevel_Attack = game::Player::GetTotalStatPoint(player->level);
    game::UIBottomStatSlot* row = Row(StatType::healthRecovery);
    EXPECT_FALSE(row->OnClickLevelUp());
    EXPECT_EQ(player->StatLevel_HealthRecovery, 0);
    EXPECT_FALSE(row->levelUpIconEvent->isPlaying);
}

TEST_F(StatPageTest, StatResetOnAMapWithoutItsNpcSaysSoAndKeepsThePanelOpen) {
    Click(panel_test::FindNamed(page->transform(), "btn_statReset"));
    Click(game::HudScreens::Of(*manager).alarmPopup->btn_confirm->gameObject());
    EXPECT_TRUE(bottom->IsShow());
    EXPECT_FALSE(player->hasPendingDestination);
    EXPECT_FALSE(player->agent && player->agent->hasPath()) << "no walk towards (0, 0)";
    // The expected text is looked up by its term, so the check does not depend on the wording.
    EXPECT_EQ(LastMessage(), game::GameUtil::GetLocalizedText("UIConst_MissionPopup_21"));
}

TEST_F(StatPageTest, TheCostumeSubTabIsKeptAcrossClosingThePanel) {
    Click(page->btn_costumeTab->gameObject());
    EXPECT_EQ(page->GetCurrentTabIndex(), 1);
    EXPECT_FALSE(page->obj_statPanel->activeSelf());
    TapClose();
    TapTab(BottomTabType::stat);
    EXPECT_EQ(page->GetCurrentTabIndex(), 1);
    EXPECT_FALSE(page->obj_statPanel->activeSelf());
    EXPECT_TRUE(page->tabOns[1]->activeSelf());
}

TEST_F(StatPageTest, EveryRowCountsThePointsThePageSaysAreLeft) {
    // Points gained by levelling while the panel is shut, and some spent, then the page opened again.
    TapClose();
    // Four times the need of the current level is enough to gain points while no page is there to
    // redraw.
    player->GainExperience(player->GetNeedExperience() * 4, player->level, false);
    TapTab(BottomTabType::stat);
    PressOneFrame(LevelUpButton(StatType::attack));
    // Read from the player after the press, so the test need not know how many levels were gained.
    const std::string left = std::to_string(player->GetHasStatPoint());
    EXPECT_NE(page->txt_statDesc->text().find(left), std::string::npos) << page->txt_statDesc->text();
    // Only the attack row was pressed; the other two must follow as well, since all rows spend
    // from one pool.
    for (StatType type : {StatType::attack, StatType::healthMax, StatType::healthRecovery})
        EXPECT_EQ(Row(type)->txt_needGold->text(), left + " / 1");
}

}  // namespace
