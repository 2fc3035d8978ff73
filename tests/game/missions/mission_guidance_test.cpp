/*
 * Calls MissionAutoMove on one in-progress item per kind of target and checks where the player
 * ends up, what the world map and the distance notice show, or which message appears. The fixture
 * swaps in its own mission tables, progress slots and spawn points, then gives the player a
 * navigation agent, so the item key passed to MissionAutoMove selects the situation. Time moves
 * when a test steps the world; the wait between walks and the life of the notice are measured in
 * those stepped seconds.
 */
#include <gtest/gtest.h>

#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_auto_move_alarm.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "tests/game/missions/mission_fixture.hpp"

namespace {

using namespace game;
using mission_test::MissionTest;

// Missions of every automatic-move type on the open world's stage map, whose ground is the flat test mesh.
class MissionGuidance : public MissionTest {
protected:
    // Item keys 1 to 5 are a kill target, a talk target, a compass-only point, an item without
    // automatic move and a point off the map. Each gets a progress slot at 0, since a key without
    // one, such as 99, is refused as not in progress.
    MissionGuidance() {
        mission_test::Install();
        mission_test::AddMain(1, {1});
        auto kill = mission_test::Make<KillMonsterMissionItemInfo>(1, 1, 3);
        kill.customMonsterIntKey = 7;
        mission_test::Add(mission_test::Items().killMonsterMissionItemInfos, kill);
        auto talk = mission_test::Make<TalkMissionItemInfo>(2, 2, 1);
        talk.npcIntKey = 2;
        mission_test::Add(mission_test::Items().talkMissionItemInfos, talk);
        auto compass = mission_test::Make<KillMonsterMissionItemInfo>(3, 3, 1);
        compass.autoMoveType = AutoMoveType::position_compassOnly;
        compass.autoMoveValue = {12.7f, 0};
        mission_test::Add(mission_test::Items().killMonsterMissionItemInfos, compass);
        auto none = mission_test::Make<KillMonsterMissionItemInfo>(4, 4, 1);
        none.autoMoveType = AutoMoveType::disableMove;
        mission_test::Add(mission_test::Items().killMonsterMissionItemInfos, none);
        auto far = mission_test::Make<KillMonsterMissionItemInfo>(5, 5, 1);
        far.autoMoveType = AutoMoveType::positionMove;
        far.autoMoveValue = {200, 200};
        mission_test::Add(mission_test::Items().killMonsterMissionItemInfos, far);
        player->progressMissions = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
        auto& maps = MapCustomColliderController::Instance();
        // Measured from the origin, the spawns of monster 7 are 20, 7.21, 7.21 and 42.4 away. The
        // nearest is neither first in the list nor unique, so both the distance comparison and the
        // tie rule matter.
        maps.monsterSpawnPointInfoList = {{7, {{20, 0, 0}, {-6, 4, 0}, {6, -4, 0}, {30, 30, 0}}}};
        maps.npcSpawnPointInfoList = {{2, {-15, 10, 0}}};
        StageManager().currentStageType = StageType::stage;
        player->agent = player->gameObject()->AddComponent<NavMeshAgent2D>();
        world->Step();
    }
    // The tables are shared instances that outlive the fixture, so they are dropped before another
    // suite reads them.
    ~MissionGuidance() override { mission_test::Reset(); }

    engine::Vector2 At() const { return engine::Vector2(player->transform()->position()); }
    void WalkFor(double seconds) { world->StepSeconds(seconds); }
};

TEST_F(MissionGuidance, AKillTargetIsReachedAtItsNearestSpawnOfTwoAtTheSameDistanceTheFirst) {
    ASSERT_TRUE(player->MissionAutoMove(1));
    // The world map marks the cell of the target; (-6, 4) and (6, -4) lie in different cells.
    engine::Vector2 mark;
    ASSERT_TRUE(UIWorldMap::TryGetAnchoredPosition({-6, 4}, mark));
    EXPECT_TRUE(StageScreens::Of(*manager).worldMap->hasLastAutoMove);
    EXPECT_EQ(StageScreens::Of(*manager).worldMap->lastAutoMovePos, mark)
        << "(-6, 4) and (6, -4) are as near; the first wins";
    EXPECT_TRUE(MissionScreens::Get().autoMoveAlarm->panel->activeSelf());
    // The square root of 36 + 16 is about 7.21, shown without its fraction.
    EXPECT_EQ(MissionScreens::Get().autoMoveAlarm->txt_distance->text(), "7M");
    WalkFor(6);
    EXPECT_LT(engine::Vector2::Distance(At(), {-6, 4}), 2.5f) << "the walk ends within the random offset";
}

TEST_F(MissionGuidance, TheDistanceNoticeOfAWalkGoesAwayOnItsOwnAfterAFewSeconds) {
    ASSERT_TRUE(player->MissionAutoMove(1));
    ASSERT_TRUE(MissionScreens::Get().autoMoveAlarm->panel->activeSelf());
    // The two waits end half a second before and half a second after ShownSeconds.
    WalkFor(UIAutoMoveAlarm::ShownSeconds - 0.5);
    EXPECT_TRUE(MissionScreens::Get().autoMoveAlarm->panel->activeSelf()) << "it stays while it is read";
    WalkFor(1);
    EXPECT_FALSE(MissionScreens::Get().autoMoveAlarm->panel->activeSelf())
        << "the tamer has long arrived; the notice is gone";
    // A new walk brings it back for as long again.
    WalkFor(2);
    // ShownSeconds + 2.5 seconds have passed since the first walk, so the two-second wait between
    // walks does not refuse this one.
    ASSERT_TRUE(player->MissionAutoMove(2));
    EXPECT_TRUE(MissionScreens::Get().autoMoveAlarm->panel->activeSelf());
}

TEST_F(MissionGuidance, ATalkTargetIsWalkedToAtItsNpcsSpawnPoint) {
    ASSERT_TRUE(player->MissionAutoMove(2));
    WalkFor(10);
    EXPECT_LT(engine::Vector2::Distance(At(), {-15, 10}), 2.5f);
}

TEST_F(MissionGuidance, ASecondWalkWithinTwoSecondsIsRefused) {
    ASSERT_TRUE(player->MissionAutoMove(1));
    WalkFor(1.9);
    EXPECT_FALSE(player->MissionAutoMove(2));
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_Common_2"));
    // This makes 2.1 seconds since the first walk but 0.2 since the refusal, so a refused try does
    // not start a new wait.
    WalkFor(0.2);
    EXPECT_TRUE(player->MissionAutoMove(2));
}

TEST_F(MissionGuidance, ACompassOnlyTargetShowsThePointerWithoutWalkingOrWaiting) {
    const engine::Vector2 start = At();
    ASSERT_TRUE(player->MissionAutoMove(3));
    EXPECT_TRUE(player->missionPointBubbleShown);
    EXPECT_TRUE(player->MissionAutoMove(3)) << "the pointer leaves the two-second wait alone";
    WalkFor(1);
    // Exact equality, not a tolerance: the player must not have moved at all.
    EXPECT_EQ(At(), start);
}

TEST_F(MissionGuidance, RefusalsNameTheirReason) {
    struct Case {
        const char* what;
        int32_t key;
        StageType stage;
        // An off-map target returns true and still leaves a message, so the result and the message
        // are checked separately.
        bool result;
        const char* term;
    };
    const std::vector<Case> cases = {
        {"not in progress", 99, StageType::stage, false, "UIConst_MissionPopup_15"},
        {"no automatic move", 4, StageType::stage, false, "UIConst_MissionPopup_19"},
        {"not on the stage map", 5, StageType::stage, true, "UIConst_MissionPopup_21"},
        {"outside the stage mode", 1, StageType::field, false, "UIConst_MissionPopup_20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the wait between walks, whose own message would otherwise replace the expected
        // one.
        player->nextAutoMoveTime = 0;
        StageManager().currentStageType = c.stage;
        EXPECT_EQ(player->MissionAutoMove(c.key), c.result);
        EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText(c.term));
    }
}

}  // namespace
