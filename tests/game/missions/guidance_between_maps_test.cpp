/*
 * Checks how automatic walking and the tracker line treat a mission whose target may be in another
 * map. OnMainItem puts an item key and a progress value into the player's main slot, then Guide
 * asks for the walk and reports whether it was accepted; a refusal is told apart by the last
 * message shown. A walk advances only while the world is stepped, so arrival is measured after
 * simulated seconds. The map the player stands in carries over from step to step, so the order of
 * portals, teleports and requests within a test matters.
 */
#include <gtest/gtest.h>

#include "game/data/game_util.hpp"
#include "game/missions/model/move_mission_point.hpp"
#include "game/missions/tables/scriptable_mission.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/props/prop_portal.hpp"
#include "game/stage/ui/stage_screens.hpp"
#include "game/stage/ui/ui_world_map.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

// Guidance on the game's real maps with the shipped missions: the elder and the guide stand in the meadow, the
// square's lamps and the merchant in the town, and the two are joined by portals.
class GuidanceBetweenMaps : public stage_test::StageTest {
protected:
    // The mission tables are reached through a shared Instance(), so they are reset on both sides
    // of a test. The base fixture is complete before this body runs, which is why manager can be
    // used here.
    GuidanceBetweenMaps() {
        ScriptableMission::ResetForTests();
        ScriptableMissionItem::ResetForTests();
        // Where the walk is marked for the world map.
        StageScreens::Of(*manager).worldMap = manager->gameObject()->AddComponent<UIWorldMap>();
    }
    ~GuidanceBetweenMaps() override {
        ScriptableMission::ResetForTests();
        ScriptableMissionItem::ResetForTests();
    }

    // The main mission at an item and its progress, as a loaded character holds it.
    void OnMainItem(int32_t itemKey, int32_t progress) {
        // Replaces the whole list, so slot 0 is the only one left and any sub missions are gone.
        player->progressMissions = {{itemKey, progress}};
        // The slot was written without going through MissionAccept, so the refresh for walk items
        // is called by hand.
        player->RefreshProgressMissionObject_moveMission();
    }
    // Walks into a portal of the meadow, as the tamer does on foot.
    void WalkInto(PropPortal* portal) {
        // A failed assertion here leaves only this helper, and the calling test goes on; the
        // caller therefore asserts the stage type afterwards.
        ASSERT_TRUE(portal);
        Teleport(engine::Vector2(portal->transform()->position()));
        // Teleport only places the player; the portal takes effect during the stepped time.
        world->StepSeconds(0.2);
    }
    bool Guide(int32_t itemKey) {
        // Clears the wait left by an earlier request, so that requests made back to back in a loop
        // are each judged on their target.
        player->nextAutoMoveTime = 0;
        return player->MissionAutoMove(itemKey);
    }
    // Calling back() on an empty list is undefined, so a test that has shown no message gets an
    // empty string.
    std::string LastMessage() { return messages().empty() ? std::string() : messages().back(); }
    // The slime jelly: gathered from the meadow's slimes, reported to the guide in the meadow.
    static constexpr int32_t jelly = 5;
    // Read from the table so that the expected texts follow the data; item 5 has to exist there.
    static int32_t JellyGoal() { return ScriptableMissionItem::Instance().Find(jelly)->goal; }
};

TEST_F(GuidanceBetweenMaps, TheLampWalkIsGuidedOnlyOnceTheTamerHasCrossedIntoTheTown) {
    const int32_t lamps = 9;
    OnMainItem(lamps, 0);
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    EXPECT_FALSE(Guide(lamps)) << "the meadow is a field: no automatic walk there";
    EXPECT_EQ(LastMessage(), GameUtil::GetLocalizedText("UIConst_MissionPopup_20"));

    WalkInto(Field(1)->mapEvent->fieldPortals[0].get());
    ASSERT_EQ(StageManager::Instance().currentStageType, StageType::stage) << "the west road leads to the town";
    ASSERT_TRUE(Guide(lamps));
    auto& maps = MapCustomColliderController::Instance();
    // Both lamps are still to be reached, so the walk has two candidates and the mark below proves
    // which one was picked.
    ASSERT_EQ(maps.moveMissionPoints.size(), 2u);
    const engine::Vector2 nearest(-186, 186);
    engine::Vector2 mark;
    // The world map stores the mark in its own coordinates, so the lamp's world position is
    // converted before the comparison.
    ASSERT_TRUE(UIWorldMap::TryGetAnchoredPosition(nearest, mark));
    EXPECT_EQ(StageScreens::Of(*manager).worldMap->lastAutoMovePos, mark) << "the nearer of the two lamps";
    world->StepSeconds(20);
    EXPECT_LT(engine::Vector2::Distance(PlayerAt(), nearest), 2.5f) << "the walk ends within its random offset";

    // Each point counts when the tamer steps on it; both end the walk and the next item starts.
    for (size_t guard = 0; guard < 4 && !maps.moveMissionPoints.empty(); ++guard) {
        // A reached point leaves the list, so the front is read anew on each pass; the guard ends
        // the loop if a point fails to count.
        Teleport(engine::Vector2(maps.moveMissionPoints.front()->transform()->position()));
        world->StepSeconds(0.2);
    }
    EXPECT_TRUE(maps.moveMissionPoints.empty());
    EXPECT_EQ(player->progressMissions.at(0).IntKey, 10) << "the lamps are seen: the moss slime is next";
}

TEST_F(GuidanceBetweenMaps, ATargetInTheOtherMapIsRefusedWithItsReasonAndOneInTheTownIsWalkedTo) {
    const int32_t jellyGoal = JellyGoal();
    struct Case {
        const char* what;
        int32_t item;
        int32_t progress;
        bool walks;
    };
    const std::vector<Case> cases = {
        {"the guide's request: the guide stands in the meadow", 3, 0, false},
        {"slime jelly: the slimes live in the meadow", jelly, 0, false},
        {"slime jelly gathered: the report is to the guide in the meadow", jelly, jellyGoal, false},
        {"the merchant's request: the merchant keeps his shop in the town", 7, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same spot. The case that walks has to stay last, because the
        // arrival check after the loop depends on the walk it started.
        Teleport({-160, 200});
        world->Step();
        OnMainItem(c.item, c.progress);
        EXPECT_EQ(Guide(c.item), c.walks);
        if (!c.walks) {
            // Text 19 is the refusal for a target in another map, whereas a request made in the
            // field gets text 20.
            EXPECT_EQ(LastMessage(), GameUtil::GetLocalizedText("UIConst_MissionPopup_19"));
        }
    }
    engine::Vector3 merchant;
    ASSERT_TRUE(MapCustomColliderController::Instance().TryGetNpcPosition(3, merchant));
    world->StepSeconds(20);
    EXPECT_LT(engine::Vector2::Distance(PlayerAt(), engine::Vector2(merchant)), 2.5f);
}

TEST_F(GuidanceBetweenMaps, TheTrackerLineCountsTheGoalAndNamesTheMapTheMissionLeadsTo) {
    const std::string meadow = GameUtil::GetLocalizedText("Map_FieldName_1");
    const std::string town = GameUtil::GetLocalizedText("MapName_45");
    const int32_t jellyGoal = JellyGoal();
    struct Case {
        const char* what;
        int32_t item;
        int32_t progress;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"the guide's request: the guide stands in the meadow", 3, 0, "0 / 1 · " + meadow},
        {"slime jelly half gathered: the slimes live in the meadow", jelly, 1,
         "1 / " + std::to_string(jellyGoal) + " · " + meadow},
        {"slime jelly gathered: the report is to the guide in the meadow", jelly, jellyGoal + 2,
         std::to_string(jellyGoal) + " / " + std::to_string(jellyGoal) + " · " + meadow},
        {"the merchant's request: the merchant keeps his shop in the town", 7, 0, "0 / 1 · " + town},
    };
    // The count shown is capped at the goal: with a goal of 3, a stored progress of 5 reads "3 /
    // 3".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OnMainItem(c.item, c.progress);
        EXPECT_EQ(UILeftMission::InfoLine(*player, 0), c.line);
    }
    // Only slot 0 exists, so index 1 is past the end and has to give an empty line.
    EXPECT_EQ(UILeftMission::InfoLine(*player, 1), "") << "no slot there";
}

}  // namespace
