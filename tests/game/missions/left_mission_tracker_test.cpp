#include <gtest/gtest.h>

#include "engine/text/localization.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "tests/game/missions/mission_fixture.hpp"

namespace {

using namespace game;

class LeftMissionTracker : public mission_test::MissionTest {
protected:
    LeftMissionTracker() {
        engine::Transform* canvas = engine::GameObject::Find("Canvas")->transform();
        window = UILeftWindow::Create(canvas);
        HudScreens::Of(*manager).leftWindow = window;
        window->Initialize();
        window->InitializeObserver();
        player->progressMissions.clear();
        SkipGuideItems();
    }
    UILeftMission& Tracker() { return *window->leftMission; }
    // The rows as shown: objective line, bar value and completion mark.
    struct Row {
        std::string line;
        float bar = 0;
        bool complete = false;
        int32_t index = 0;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> Rows() {
        std::vector<Row> out;
        engine::Transform* content = Tracker().content.get();
        for (int i = 0; i < content->childCount(); ++i) {
            auto* slot = content->GetChild(i)->gameObject()->GetComponent<UILeftMissionSlot>();
            if (!slot->gameObject()->activeSelf()) continue;
            out.push_back({slot->txt_missionName->text(), slot->slider_progress->value(),
                           slot->obj_complete->activeSelf(), slot->missionIndex});
        }
        return out;
    }
    static std::string Line(int32_t itemKey, bool report) {
        const BaseMissionItemInfo* item = ScriptableMissionItem::Instance().Find(itemKey);
        return UILeftMission::ShortLine(report ? item->GetReportText() : item->GetDescription());
    }
    bool TapTab(LeftWindowTab tab) { return Tap(window->btn_tabs[static_cast<size_t>(tab)]->gameObject()); }

    UILeftWindow* window = nullptr;
};

TEST_F(LeftMissionTracker, TheMissionTabListsTheMainMissionFirstThenSubMissionsMostAdvancedFirst) {
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    EXPECT_TRUE(window->IsOpenMissionTab());
    EXPECT_TRUE(Tracker().IsShow());
    EXPECT_EQ(Rows(), (std::vector<Row>{{Line(1, false), 0, false, 0}})) << "one row: the main mission";

    // Three sub missions accepted: the kill (goal 4), the letter (goal 1) and the walk (goal 1).
    ASSERT_TRUE(player->MissionAccept(201, nullptr));
    ASSERT_TRUE(player->MissionAccept(202, nullptr));
    ASSERT_TRUE(player->MissionAccept(203, nullptr));
    player->progressMissions[1].Progress = 2;
    // The walk reaches its goal and waits for its report; the tracker follows the progress message.
    ASSERT_TRUE(player->MissionExcute(203, 1, false));
    EXPECT_EQ(Rows(), (std::vector<Row>{{Line(1, false), 0, false, 0},
                                        {Line(203, true), 1, true, 3},
                                        {Line(201, false), 0.5f, false, 1},
                                        {Line(202, false), 0, false, 2}}));
}

TEST_F(LeftMissionTracker, EachRowCountsItsGoalOnItsOwnLineSoRowsOfOneObjectiveReadApart) {
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    ASSERT_TRUE(player->MissionAccept(201, nullptr));
    player->progressMissions[1].Progress = 2;
    ASSERT_TRUE(player->MissionAccept(202, nullptr));
    Tracker().Refresh();
    std::vector<std::string> lines;
    engine::Transform* content = Tracker().content.get();
    for (int i = 0; i < content->childCount(); ++i)
        lines.push_back(content->GetChild(i)->gameObject()->GetComponent<UILeftMissionSlot>()->txt_missionInfo->text());
    EXPECT_EQ(lines, (std::vector<std::string>{"0 / 1", "2 / 4", "0 / 1"})) << "main, the kill at half, the letter";
}

TEST_F(LeftMissionTracker, AWalkCountsThePlacesReachedNotItsBitSet) {
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    // The meadow's walk: two places, its goal the bit set of both.
    player->progressMissions[0] = {4, 0};
    ASSERT_EQ(ScriptableMissionItem::Instance().Find(4)->goal, 3);
    Tracker().Refresh();
    auto info = [&] {
        return Tracker().content->GetChild(0)->gameObject()->GetComponent<UILeftMissionSlot>()->txt_missionInfo->text();
    };
    EXPECT_EQ(info().substr(0, 5), "0 / 2");
    // The second place first: one of two.
    ASSERT_TRUE(player->MissionExcute(4, 2, false));
    EXPECT_EQ(info().substr(0, 5), "1 / 2");
    EXPECT_EQ(Rows().front().bar, 0.5f);
}

TEST_F(LeftMissionTracker, TheTrackerFollowsTheMainMissionAsItAdvancesAndRestsWhileHidden) {
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    // The elder's talk completes the first main mission; the next one shows at once.
    player->MissionExcute(1, 1, false);
    ASSERT_EQ(player->progressMissions[0].IntKey, 2);
    EXPECT_EQ(Rows(), (std::vector<Row>{{Line(2, false), 0, false, 0}}));
    player->MissionExcute(2, 1, false);
    EXPECT_EQ(Rows(), (std::vector<Row>{{Line(2, false), 1.0f / 3, false, 0}}));

    // Tapping the open tab closes it; later progress rebuilds nothing until it opens again.
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    EXPECT_FALSE(window->IsOpenMissionTab());
    EXPECT_FALSE(Tracker().IsShow());
    EXPECT_FALSE(window->tabPanel->activeSelf());
    player->MissionExcute(2, 1, false);
    EXPECT_EQ(Rows(), (std::vector<Row>{{Line(2, false), 1.0f / 3, false, 0}}));
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    EXPECT_EQ(Rows(), (std::vector<Row>{{Line(2, false), 2.0f / 3, false, 0}}));
}

TEST_F(LeftMissionTracker, WithNothingToShowTheTrackerSaysSoAndCloses) {
    player->progressMissions[0].IntKey = -1;
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    EXPECT_FALSE(Tracker().IsShow());
    EXPECT_EQ(window->GetFirstMissionButton(), nullptr);
    // A sub mission accepted makes a row for it alone once the tab opens again; the main mission's place is not
    // listed.
    ASSERT_TRUE(player->MissionAccept(201, nullptr));
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    EXPECT_EQ(Rows(), (std::vector<Row>{{Line(201, false), 0, false, 1}}));
    EXPECT_NE(window->GetFirstMissionButton(), nullptr);
}

TEST(LeftMissionLine, LongObjectiveLinesAreCutToNineUnitsAndTwoDots) {
    struct Case {
        std::string line;
        std::string shown;
    } cases[] = {
        {"abcdefghij", "abcdefghij"},                      // ten units: whole
        {"abcdefghijk", "abcdefghi.."},                    // eleven: nine and the dots
        {"슬라임을 처치하세요 3", "슬라임을 처치하세.."},  // Hangul counts one unit each
        {"abcdefgh\xF0\x9F\x98\x80xy", "abcdefgh.."},      // an emoji across the cut is left out whole
    };
    for (const Case& c : cases) EXPECT_EQ(UILeftMission::ShortLine(c.line), c.shown) << c.line;
}

TEST_F(LeftMissionTracker, EveryObjectiveOfTheTablesStaysWithinItsRowInBothLanguages) {
    ASSERT_TRUE(TapTab(LeftWindowTab::Quest));
    for (const char* language : {"ko", "en"}) {
        ASSERT_TRUE(engine::Localization::SetLanguage(language, false));
        for (const auto& [key, item] : ScriptableMissionItem::Instance().dict) {
            // Each objective as a sub mission's, in the row after the main mission's.
            player->progressMissions.resize(1);
            player->progressMissions.push_back(ProgressMissionSlot{key, 0});
            Tracker().Refresh();
            ASSERT_EQ(Rows().size(), 2u) << key;
            auto* slot = Tracker().content->GetChild(1)->gameObject()->GetComponent<UILeftMissionSlot>();
            engine::ui::Text& line = *slot->txt_missionName;
            const std::string shown = UILeftMission::ShortLine(item->GetDescription());
            EXPECT_EQ(line.text(), shown) << language << " " << key;
            EXPECT_EQ(line.shownLineCount(), line.lineCount()) << language << " " << key << ": \"" << shown << "\"";
            EXPECT_LE(line.lineCount(), 2) << language << " " << key << ": \"" << shown << "\"";
        }
    }
    engine::Localization::SetLanguage("ko", false);
}

}  // namespace
