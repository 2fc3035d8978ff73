/*
 * Checks that crowding bodies are pushed apart, first on CrowdSeparation by itself and then
 * through agents walking on a navigation mesh. By itself, bodies are added with a position, a
 * radius and whether they are moving, and repeated Resolve() calls spread them out. In a world,
 * the mesh is built and added first, the agents are placed and stepped once, and after some
 * seconds of walking to a shared point the gaps between them are measured.
 */
#include "engine/nav/crowd_separation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_data.hpp"
#include "engine/nav/nav_mesh_world.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using namespace engine;

// Compares each pair once. With fewer than two points there is no pair and the starting 1e9 comes
// back, which would pass a greater-than check.
float SmallestGap(const std::vector<Vector2>& points) {
    float best = 1e9f;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j) best = std::min(best, Vector2::Distance(points[i], points[j]));
    return best;
}

TEST(CrowdSeparation, BodiesOnOnePointPartAndStillOnesOnlyGiveWayToMovers) {
    CrowdSeparation crowd;
    // All five share one exact point, where the line between two bodies gives no direction to push
    // them in.
    for (int i = 0; i < 5; ++i) crowd.Add({1, 1}, 0.5f, true);
    // Add returns the body's index, 5 here, so the next body added is at still + 1.
    const size_t still = crowd.Add({3, 1}, 0.5f, false);
    crowd.Add({3.2f, 1}, 0.5f, false);
    for (int i = 0; i < 30; ++i) crowd.Resolve();
    std::vector<Vector2> movers;
    for (size_t i = 0; i < 5; ++i) movers.push_back(crowd.bodies[i].position);
    // Two radii of 0.5 make a full gap of 1; 0.9 allows for a little overlap left after 30 rounds.
    EXPECT_GT(SmallestGap(movers), 0.9f);
    // Two bodies that stand still are left as they are, even overlapping.
    EXPECT_EQ(crowd.bodies[still].position, Vector2(3, 1));
    EXPECT_EQ(crowd.bodies[still + 1].position, Vector2(3.2f, 1));
}

// Thirty agents sent to one point of an open floor end up side by side, not on top of each other.
TEST(CrowdSeparation, AgentsCrowdingOneTargetDoNotStack) {
    tamer_test::HeadlessWorld w;
    NavMeshWorld* nav = NavMeshWorld::Get(w.scene());
    NavMeshSources src;
    src.walkable.push_back({{0, 0}, {40, 0}, {40, 40}, {0, 40}});
    std::string error;
    auto data = NavMeshData::Build(src, {}, &error);
    ASSERT_TRUE(data) << error;
    nav->AddNavMesh(std::move(data));
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 30; ++i) {
        GameObject* go = w.Create("agent");
        // Thirty steps of 0.21 end at 6.09, just short of a full turn of 6.28, so the agents start
        // on a ring about 2.5 apart and overlap only once they gather.
        const float angle = static_cast<float>(i) * 0.21f;
        go->transform()->SetPosition({20 + 12 * std::cos(angle), 0, 20 + 12 * std::sin(angle)});
        auto* a = go->AddComponent<NavMeshAgent>();
        a->radius = 0.4f;
        a->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
        agents.push_back(a);
    }
    w.Step();
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination({20, 0, 20}));
    w.StepSeconds(10);
    std::vector<Vector2> at;
    for (NavMeshAgent* a : agents) at.emplace_back(a->transform()->position().x, a->transform()->position().z);
    // Touching agents are 0.4 + 0.4 = 0.8 apart; pressed together in a crowd they may come
    // somewhat closer.
    EXPECT_GT(SmallestGap(at), 0.6f);
    // They gathered around the target rather than being scattered.
    for (const Vector2& p : at) EXPECT_LT(Vector2::Distance(p, {20, 20}), 5.0f);
}

// An agent out of the crowd (its actor out of view) walks onto the point of one standing there; in the crowd it
// stops beside it.
TEST(CrowdSeparation, AnAgentOutOfTheCrowdNeitherPushesNorGivesWay) {
    for (const bool inCrowd : {true, false}) {
        tamer_test::HeadlessWorld w;
        NavMeshWorld* nav = NavMeshWorld::Get(w.scene());
        NavMeshSources src;
        src.walkable.push_back({{0, 0}, {20, 0}, {20, 20}, {0, 20}});
        std::string error;
        auto data = NavMeshData::Build(src, {}, &error);
        ASSERT_TRUE(data) << error;
        nav->AddNavMesh(std::move(data));
        auto make = [&](Vector3 at) {
            GameObject* go = w.Create("agent");
            go->transform()->SetPosition(at);
            auto* a = go->AddComponent<NavMeshAgent>();
            a->radius = 0.5f;
            a->obstacleAvoidanceType = ObstacleAvoidanceType::LowQualityObstacleAvoidance;
            return a;
        };
        NavMeshAgent* standing = make({10, 0, 10});
        NavMeshAgent* walker = make({5, 0, 10});
        walker->SetInCrowd(inCrowd);
        w.Step();
        ASSERT_TRUE(walker->SetDestination({10, 0, 10}));
        w.StepSeconds(5);
        const float gap = Vector3::Distance(walker->transform()->position(), standing->transform()->position());
        if (inCrowd) {
            // Side by side the two would be 0.5 + 0.5 = 1 apart.
            EXPECT_GT(gap, 0.9f);
        } else {
            EXPECT_LT(gap, 0.05f);
        }
        // Holds in both runs: the standing agent isn't shoved off its point even when the walker
        // presses against it.
        EXPECT_EQ(standing->transform()->position(), Vector3(10, 0, 10));
    }
}

}  // namespace
