/*
 * Checks that mission rows make room for the opened bottom panel and return once it closes. The
 * test accepts missions until five rows show, opens the panel through its stat tab, and compares
 * the rows' world-space edges with those of the panel and its raised strip. The helpers look the
 * screens up anew at each call and dereference them directly, so play must have been entered
 * first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/core/player/player.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/bottom/ui_bottom_menu_tab.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

// The mission tracker beside the opened bottom panel.
class BottomPanelTrackerTest : public startup_test::PlayScreenFlowTest {
protected:
    static GameUIManager& UI() { return *GameUIManager::Instance(); }
    static UILeftMission& Tracker() { return *HudScreens::Of(UI()).leftWindow->leftMission; }
    static float Bottom(const engine::GameObject* o) {
        return engine::ui::RectTransform::Of(o)->GetWorldCorners()[0].y;
    }
    static float Top(const engine::GameObject* o) { return engine::ui::RectTransform::Of(o)->GetWorldCorners()[1].y; }
    // The lowest edge of the tracker's rows that show, and how many show.
    static std::pair<float, int> ShownRows() {
        // Starts above any real edge so that the first shown row replaces it. With no row showing
        // it stays at 1e9 and passes every edge comparison, so those checks mean something only
        // together with the one on the count.
        float lowest = 1e9f;
        int shown = 0;
        engine::Transform* content = Tracker().content.get();
        for (int i = 0; i < content->childCount(); ++i) {
            engine::GameObject* row = content->GetChild(i)->gameObject();
            // A row under a hidden parent is skipped too, not only one switched off itself.
            if (!row->activeInHierarchy()) continue;
            ++shown;
            lowest = std::min(lowest, Bottom(row));
        }
        return {lowest, shown};
    }
};

TEST_F(BottomPanelTrackerTest, TheOpenedPanelAndItsRaisedStripAreNotCoveredByMissionRowsThatComeBackOnceItCloses) {
    StartService();
    Player* tamer = EnterPlay("Rows1");
    ASSERT_TRUE(tamer);
    // The main mission and four sub missions: five rows.
    for (int32_t key : {201, 202, 203, 204}) ASSERT_TRUE(tamer->MissionAccept(key, nullptr)) << key;
    // The condition never holds, so this only lets the game run on before the rows are counted.
    StepUntil([] { return false; }, 0.5);
    ASSERT_TRUE(Tracker().IsShow());
    ASSERT_EQ(ShownRows().second, 5);

    UIBottom& bottom = *PanelScreens::Of(UI()).bottom;
    ASSERT_TRUE(Tap(bottom.menuTab->tabButtons[static_cast<size_t>(BottomTabType::stat)]->gameObject()));
    ASSERT_TRUE(bottom.IsShow());
    const UIChatting_Simple& strip = *UIChatting::instance()->simpleChatting;
    const auto [lowest, shown] = ShownRows();
    EXPECT_GE(shown, 1) << "the rows that fit still show";
    EXPECT_GE(lowest, Top(strip.slider_hp->gameObject())) << "no row over the raised strip";
    EXPECT_GE(lowest, Top(bottom.panel.get())) << "no row over the panel";

    // A mission accepted while the panel is open keeps to the same room.
    ASSERT_TRUE(tamer->MissionAccept(205, nullptr));
    // Six missions are now held, yet the count stays as it was before the sixth was accepted.
    EXPECT_EQ(ShownRows().second, shown);

    ASSERT_TRUE(Tap(ButtonIn(bottom.panel.get(), "btn_close")));
    ASSERT_FALSE(bottom.IsShow());
    // The main mission, 201 to 204 and 205 make six.
    EXPECT_EQ(ShownRows().second, 6) << "every mission shows again";
}

}  // namespace
