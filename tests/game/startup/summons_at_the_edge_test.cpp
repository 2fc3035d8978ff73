/*
 * Takes a tamer to the west and then the east edge of the current field map, walks it back in and
 * measures how far off the farthest summon is. The edge points come from the bounds of the live
 * map event, so they move with the map. One helper reduces the summons to a single distance, which
 * the test holds against the follow distance plus a margin of 3.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/transform.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

class SummonsAtTheEdgeTest : public road_test::MainRoadTest {};

// Null entries are passed over. With no summon out the result is 0, which the follow check would
// accept, so the test waits for two entries first.
float FarthestSummon(const game::Player& tamer) {
    float farthest = 0;
    const engine::Vector2 at(tamer.transform()->position());
    for (const auto& summon : tamer.spawnSummons)
        if (summon)
            farthest =
                std::max(farthest, engine::Vector2::Distance(at, engine::Vector2(summon->transform()->position())));
    return farthest;
}

// Summons that stood with their tamer at the meadow's west or east edge (where the road leaves it) come along when
// the tamer walks back in.
TEST_F(SummonsAtTheEdgeTest, SummonsLeftAtTheMeadowsEdgesFollowTheirTamerBackIn) {
    StartService();
    game::Player* tamer = EnterPlay("Edge1");
    ASSERT_TRUE(tamer && tamer->agent);
    ASSERT_TRUE(StepUntil([&] { return tamer->spawnSummons.size() >= 2; }, 5)) << "the first summons came out";
    const game::MapInfo* map = game::MapCustomColliderController::Instance().currentFieldMapInfo;
    ASSERT_TRUE(map && map->mapEvent);
    const engine::Rect b = map->mapEvent->mapBounds;
    struct Edge {
        const char* name;
        engine::Vector2 at, back;
    };
    const engine::Vector2 centre(b.x + b.width * 0.5f, b.y + b.height * 0.5f);
    for (const Edge& edge : {Edge{"west", {b.xMin() + 0.5f, centre.y}, {b.xMin() + 14, centre.y}},
                             Edge{"east", {b.xMax() - 0.5f, centre.y}, {b.xMax() - 14, centre.y}}}) {
        SCOPED_TRACE(edge.name);
        tamer->WarpPosition(edge.at);
        // The condition is never true, so this runs for the whole time limit and the summons can
        // settle at the edge. The walk back then covers 13.5 units, from 0.5 to 14 inside the
        // bounds.
        StepUntil([] { return false; }, 4);
        tamer->agent->SetDestination(edge.back);
        StepUntil([] { return false; }, 10);
        EXPECT_LT(engine::Vector2::Distance(engine::Vector2(tamer->transform()->position()), edge.back), 1.5f)
            << "the tamer walked back in";
        EXPECT_LT(FarthestSummon(*tamer), game::Summon::followDistance + 3) << "a summon stayed behind";
    }
}

}  // namespace
