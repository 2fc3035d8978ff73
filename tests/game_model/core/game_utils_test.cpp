/*
 * Checks three helpers: binding a single click action, finding a destination an agent can reach,
 * and stopping an agent. The navigation part uses a flat square mesh from -10 to 10 with the agent
 * standing at (1, 1).
 */
#include "game/core/game_utils.hpp"

#include <gtest/gtest.h>

#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "tests/support/flat_nav_mesh.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::GameUtils;

TEST(GameUtils, OnlyTheLastBoundActionRunsOncePerClick) {
    engine::AuthoredEvent click;
    int first = 0, second = 0;
    GameUtils::SetOnlyListener(click, [&] { ++first; });
    GameUtils::SetOnlyListener(click, [&] { ++second; });
    click.Invoke();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Binding replaces the earlier action instead of adding to it, so rebinding a reused button
    // does not pile up listeners.
    EXPECT_EQ(click.listenerCount(), 1u);
}

TEST(GameUtils, ReachableDestinationKeepsPointsOnTheMeshAndStaysForFarOnes) {
    tamer_test::HeadlessWorld world;
    tamer_test::AddFlatNavMesh(world.scene(), {-10, -10, 20, 20});
    engine::GameObject* body = world.Create("Walker");
    body->transform()->SetPosition({1, 1, 0});
    auto* agent = body->AddComponent<game::NavMeshAgent2D>();
    agent->SetSpeed(2);
    world.Step();
    struct Case {
        const char* what;
        engine::Vector2 destination;
        engine::Vector2 expected;
        float tolerance;
    };
    const Case cases[] = {
        {"on the mesh", {4, -3}, {4, -3}, 0.05f},
        // The mesh's walkable edge lies an agent's radius inside the square.
        {"just off the edge, within twice the speed", {12, 0}, {10, 0}, 0.5f},
        {"far off the mesh", {40, 40}, {1, 1}, 0.05f},
    };
    // With speed 2 the search reaches 4 units. (12, 0) is 2 units off the mesh and snaps to its
    // edge, while (40, 40) is too far and gives the agent's own position. The world is not stepped
    // between cases, so the agent is still at (1, 1) for the last one.
    for (const Case& c : cases) {
        engine::Vector2 got = GameUtils::ReachableDestination(*agent, c.destination);
        EXPECT_NEAR(got.x, c.expected.x, c.tolerance) << c.what;
        EXPECT_NEAR(got.y, c.expected.y, c.tolerance) << c.what;
    }
    agent->SetDestination({5, 5});
    GameUtils::StopAgent(*agent);
    // The path and velocity are gone as soon as the call returns, with no step of the world
    // needed.
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FLOAT_EQ(agent->velocity().x, 0);
    EXPECT_FLOAT_EQ(agent->velocity().y, 0);
}

}  // namespace
