/*
 * Checks the tally of drops and kills that the left window keeps for its got-item tab. Tabs and
 * the clear button are pressed through taps, drops are sent as messages through the shared
 * ObserverManager, and kills come from the mission fixture's monsters. Results are read back as
 * displayed rows and texts. The tally runs whether or not the tab is open, so several tests change
 * it first and look at it later.
 */
#include <gtest/gtest.h>

#include "engine/text/format.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/shop/ui/ui_got_item_list.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "tests/game/missions/mission_fixture.hpp"

namespace {

using namespace game;

// The left window of play with its got-item tab, reached through the tab button as a player taps it.
class GotItemTab : public mission_test::MissionTest {
protected:
    // The base fixture must already have made an object called Canvas, since the result of Find is
    // used unchecked. The window is registered in HudScreens before its two initialisation calls.
    GotItemTab() {
        window = UILeftWindow::Create(engine::GameObject::Find("Canvas")->transform());
        HudScreens::Of(*manager).leftWindow = window;
        window->Initialize();
        window->InitializeObserver();
    }
    UIGotItemList& List() { return *window->gotItemList; }
    // The enum value is used directly as the index into btn_tabs, so the buttons must stay in the
    // order of LeftWindowTab.
    bool TapTab(LeftWindowTab tab) { return Tap(window->btn_tabs[static_cast<size_t>(tab)]->gameObject()); }
    bool TapClear() {
        engine::Transform* clear = List().panel->transform()->Find("btn_clear");
        return clear && Tap(clear->gameObject());
    }
    static void Drop(ItemType type, int32_t key, double amount) {
        ObserverManager::Instance().Notify(DropItemMessage(type, key, amount));
    }
    // The amount is kept as the displayed text, so comparing rows checks the number formatting
    // along with the sums.
    struct Row {
        ItemType type;
        int32_t index;
        std::string amount;
        bool operator==(const Row&) const = default;
    };
    // The slots as shown, in order.
    std::vector<Row> Slots() {
        // Every child counts, active or not, and each must carry a UIGotItemList_Slot. Clearing
        // therefore has to take the children out of itemContent, not just switch them off.
        std::vector<Row> out;
        engine::Transform* content = List().itemContent.get();
        for (int i = 0; i < content->childCount(); ++i) {
            auto* slot = content->GetChild(i)->gameObject()->GetComponent<UIGotItemList_Slot>();
            out.push_back({slot->itemType, slot->index, slot->txt_amount->text()});
        }
        return out;
    }
    std::string KillText() { return List().txt_killMonster->text(); }
    static std::string KillLine(int kills) {
        return engine::Format(GameUtil::GetLocalizedText("UIConst_LeftWindow_03"), kills);
    }

    UILeftWindow* window = nullptr;
};

TEST_F(GotItemTab, TheTabSumsDropsByKindAndIndexAndPortalsInOneRow) {
    ASSERT_TRUE(TapTab(LeftWindowTab::dropItemList));
    EXPECT_TRUE(List().isShow);
    EXPECT_TRUE(List().panel->activeInHierarchy());
    EXPECT_FALSE(window->leftMission->IsShow());
    // Rows are keyed by type and index and stay in order of first drop: 3 + 4 gives 7 for content
    // 5, while weapon 5 gets its own row. Portals 12 and 40 fold into index 1 with 1 + 2 = 3, yet
    // stay apart from content 1 because the type differs. The fraction of 2.9 is cut off, not
    // rounded.
    Drop(ItemType::content, 5, 3);
    Drop(ItemType::content, 5, 4);
    Drop(ItemType::weapon, 5, 1);
    Drop(ItemType::monsterPortal, 12, 1);
    Drop(ItemType::monsterPortal, 40, 2);
    Drop(ItemType::content, 1, 1234567);
    Drop(ItemType::content, 7, 2.9);
    const std::vector<Row> expected{
        {ItemType::content, 5, "7"},       {ItemType::weapon, 5, "1"},
        {ItemType::monsterPortal, 1, "3"}, {ItemType::content, 1, NumberText::Format(1234567)},
        {ItemType::content, 7, "2"},
    };
    EXPECT_EQ(Slots(), expected);
}

TEST_F(GotItemTab, KillsAndDropsWhileClosedShowOnOpeningAndDungeonKillsDoNotCount) {
    Kill(MakeMonster(1));
    Kill(MakeMonster(1));
    for (int i = 0; i < 30; ++i) Drop(ItemType::content, 100 + i, 1);
    EXPECT_EQ(List().itemContent->childCount(), 0) << "nothing is built while the tab is closed";
    StageManager().currentStageType = StageType::summon;
    Kill(MakeMonster(1));
    // The field stage has to be restored, because the kill made later under the mission tab is
    // expected to count.
    StageManager().currentStageType = StageType::field;

    ASSERT_TRUE(TapTab(LeftWindowTab::dropItemList));
    EXPECT_EQ(KillText(), KillLine(2));
    ASSERT_EQ(Slots().size(), 30u);
    EXPECT_EQ(Slots().front().index, 100);
    EXPECT_EQ(Slots().back().index, 129);

    // The mission tab takes the panel; the tally goes on meanwhile.
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    EXPECT_FALSE(List().isShow);
    EXPECT_TRUE(window->IsOpenMissionTab());
    Kill(MakeMonster(1));
    ASSERT_TRUE(TapTab(LeftWindowTab::dropItemList));
    EXPECT_EQ(KillText(), KillLine(3));
    // Tapping the open tab closes the panel.
    ASSERT_TRUE(TapTab(LeftWindowTab::dropItemList));
    EXPECT_FALSE(List().isShow);
    EXPECT_FALSE(window->tabPanel->activeSelf());
}

TEST_F(GotItemTab, TheTimeReadsMinutesAndSecondsAndStopsTheTallyPastTenHoursUntilCleared) {
    ASSERT_TRUE(TapTab(LeftWindowTab::dropItemList));
    ASSERT_TRUE(TapClear());
    EXPECT_EQ(List().txt_time->text(), "00:00");
    EXPECT_EQ(KillText(), KillLine(0));
    Drop(ItemType::content, 5, 1);

    // Minutes are not wrapped into hours.
    world->clock().Advance(2 * 3600 + 5 * 60 + 9);
    // Moving the clock runs no frame, so the text is refreshed by hand. The 7509 seconds are 125
    // whole minutes and 9 seconds.
    List().RefreshTimeText();
    EXPECT_EQ(List().txt_time->text(), "125:09");

    // Half a second past ten hours still rounds to ten hours.
    const double cleared = List().startTime;
    // Times are set relative to startTime, so the earlier advance does not add to them. Ten hours
    // are 36000 seconds, shown as 600 minutes.
    world->clock().Set(cleared + 36000.5);
    List().RefreshTimeText();
    EXPECT_EQ(List().txt_time->text(), "600:00");
    Drop(ItemType::content, 5, 1);
    EXPECT_EQ(Slots(), (std::vector<Row>{{ItemType::content, 5, "2"}}));

    world->clock().Set(cleared + 36001);
    Drop(ItemType::content, 5, 1);
    Kill(MakeMonster(1));
    // Neither a frame nor a text refresh has happened since the clock moved, so the limit has to
    // be noticed when a drop or kill arrives.
    EXPECT_TRUE(List().isTimeOver);
    EXPECT_EQ(Slots(), (std::vector<Row>{{ItemType::content, 5, "2"}})) << "the tally stays as it was";
    EXPECT_EQ(KillText(), KillLine(0));
    // Here the frames themselves bring the text up to date. It stays at the ten-hour figure
    // instead of reading 600:01, and turns red.
    world->Step(70);
    EXPECT_EQ(List().txt_time->text(), "<color=red>600:00</color>");

    ASSERT_TRUE(TapClear());
    EXPECT_FALSE(List().isTimeOver);
    EXPECT_TRUE(Slots().empty());
    EXPECT_EQ(List().txt_time->text(), "00:00");
    Kill(MakeMonster(1));
    EXPECT_EQ(KillText(), KillLine(1));
}

}  // namespace
