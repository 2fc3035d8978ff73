/*
 * Tests navigation from building a mesh and asking it for points up to agents walking on it. Most
 * tests use Rooms, whose door forces a detour and whose island can't be reached on foot.
 * SetDestination takes a request and a following step plans it, so tests step the world before
 * they look at the path. Agents that the frame steps pass over, asleep or held, are checked for
 * waking or catching up when something concerns them, and held ones are compared with a twin that
 * is stepped every frame.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_mesh_world.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

namespace {

// Two rooms joined by a door in a wall at x = 10, and a separate island at x 30..36.
struct Rooms {
    HeadlessWorld w;
    NavMeshWorld* nav;
    Rooms() {
        nav = NavMeshWorld::Get(w.scene());
        NavMeshSources src;
        src.walkable.push_back({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
        src.walkable.push_back({{30, 0}, {36, 0}, {36, 6}, {30, 6}});
        // The wall starts at y = -1, below the floor's edge, so that no gap is left at that end
        // and the door is the one way through.
        src.obstacles.push_back({{9.5f, -1}, {10.5f, -1}, {10.5f, 7}, {9.5f, 7}});  // door at y 7..10
        std::string error;
        auto data = NavMeshData::Build(src, {}, &error);
        // ASSERT_TRUE returns from the function and can't be used in a constructor, so this is an
        // EXPECT.
        EXPECT_TRUE(data) << error;
        nav->AddNavMesh(std::move(data));
    }
    NavMeshAgent* Agent(Vector3 at) {
        GameObject* go = w.Create("agent");
        // Placed before the agent is added, so that it finds its spot on the mesh at once; one
        // test asks isOnNavMesh() without having stepped the world.
        go->transform()->SetPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
};

// Turns a point of the floor plan into a world position: the plan's y becomes z, and the height is
// 0.
Vector3 P(float x, float y) { return {x, 0, y}; }

}  // namespace

TEST(NavMeshBuild, EmptyOrBadSourcesFailWithAReason) {
    std::string error;
    EXPECT_FALSE(NavMeshData::Build({}, {}, &error));
    EXPECT_NE(error.find("walkable"), std::string::npos);
    NavMeshSources tiny;
    // The mesh is kept an agent's radius away from the floor's edges, which leaves nothing of a
    // triangle with sides of 0.5.
    tiny.walkable.push_back({{0, 0}, {0.5f, 0}, {0.5f, 0.5f}});
    EXPECT_FALSE(NavMeshData::Build(tiny, {}, &error)) << "no room for an agent";
}

TEST(NavMeshBuild, TriangulatesConcavePolygonsInEitherWinding) {
    std::vector<Vector2> ell{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    // Six corners make 6 - 2 = 4 triangles, and with three indices each that is 12.
    EXPECT_EQ(TriangulatePolygon(ell).size(), 12u);
    std::reverse(ell.begin(), ell.end());
    EXPECT_EQ(TriangulatePolygon(ell).size(), 12u);
    // Three points on one line enclose no area, so there is no triangle to give.
    EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 1}, {2, 2}}).empty());
}

TEST(NavMeshQuery, FindClosestPointWithinDistance) {
    Rooms r;
    struct Case {
        const char* what;
        Vector3 point;
        float maxDistance;
        bool found;
    };
    // The wall runs from x 9.5 to 10.5 and the mesh ends about 0.4 before it, near 9.1. From the
    // wall's middle that is about 0.9 away, which is within 1.0 but not within 0.5. The island's
    // mesh starts near 30.4, so it is 2.4 from x = 28.
    const Case cases[] = {
        {"on the mesh", P(5, 5), 0.5f, true},
        {"inside the wall, near the mesh", P(10, 3), 1.0f, true},
        {"inside the wall, too far", P(10, 3), 0.5f, false},
        {"outside everything", P(25, 5), 2.0f, false},
        {"beside the island", P(28, 3), 3.0f, true},
    };
    for (const auto& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(r.nav->FindClosestPoint(c.point, hit, c.maxDistance), c.found) << c.what;
        EXPECT_EQ(hit.hit, c.found) << c.what;
        if (c.found) {
            EXPECT_LE(hit.distance, c.maxDistance) << c.what;
            EXPECT_EQ(hit.mask, 1) << c.what;
        } else {
            // A miss leaves the position at zero, so it can't be taken for a found point.
            EXPECT_EQ(hit.position, Vector3{}) << c.what;
        }
    }
    NavMeshHit hit;
    ASSERT_TRUE(r.nav->FindClosestPoint(P(28, 3), hit, 3));
    EXPECT_NEAR(hit.position.x, 30.4f, 0.21f) << "the island's edge, kept clear of the agent radius";
}

TEST(NavMeshQuery, RaycastIsBlockedByTheWall) {
    Rooms r;
    NavMeshHit hit;
    // True means the ray was stopped. At y = 3 it meets the wall's near side and ends where the
    // mesh does, at about 9.5 - 0.4 = 9.1.
    EXPECT_TRUE(r.nav->Raycast(P(5, 3), P(15, 3), hit));
    EXPECT_NEAR(hit.position.x, 9.1f, 0.25f);
    // The normal points back towards where the ray came from.
    EXPECT_NEAR(hit.normal.x, -1, 0.01f);
    EXPECT_FALSE(r.nav->Raycast(P(5, 8.5f), P(15, 8.5f), hit)) << "through the door";
    // The record still held the first ray's hit, so a clear ray has to reset it.
    EXPECT_FALSE(hit.hit);
}

TEST(NavMeshPathing, CompletePartialAndInvalidPaths) {
    Rooms r;
    NavMeshAgent* a = r.Agent(P(2, 2));
    ASSERT_TRUE(a->isOnNavMesh());
    NavMeshPath path;
    ASSERT_TRUE(a->CalculatePath(P(18, 2), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight walk would have just a start and an end; going round the wall adds at least one
    // turn at the door.
    ASSERT_GE(path.corners.size(), 3u) << "around the wall through the door";
    for (const auto& c : path.corners) EXPECT_EQ(c.y, 0);
    EXPECT_NEAR(path.corners.back().x, 18, 1e-3f);

    ASSERT_TRUE(a->CalculatePath(P(33, 3), path)) << "the island is on the mesh but cannot be reached";
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    // The partial path ends inside the rooms, whose floor stops at x = 20.
    EXPECT_LT(path.corners.back().x, 20.1f);

    NavMeshPath untouched = path;
    EXPECT_FALSE(a->CalculatePath(P(25, 50), path)) << "far from every mesh";
    EXPECT_EQ(path.corners, untouched.corners) << "a failed plan leaves the record alone";

    // True says that the request was taken, not that the place can be reached. The plan is made in
    // the next step, and its failure shows in pathStatus().
    EXPECT_TRUE(a->SetDestination(P(25, 50)));
    EXPECT_TRUE(a->pathPending());
    r.w.Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
}

TEST(NavMeshPathing, AgentWalksThroughTheDoorAndStopsAtTheStoppingDistance) {
    Rooms r;
    NavMeshAgent* a = r.Agent(P(2, 2));
    a->speed = 4;
    a->stoppingDistance = 1;
    ASSERT_TRUE(a->SetDestination(P(18, 2)));
    r.w.Step();
    EXPECT_TRUE(a->hasPath());
    // The straight line is 16 long, so a greater value shows that the distance is measured along
    // the path through the door.
    EXPECT_GT(a->remainingDistance(), 16);
    float startRemaining = a->remainingDistance();
    r.w.StepSeconds(1);
    EXPECT_LT(a->remainingDistance(), startRemaining);
    EXPECT_GT(a->velocity().x * a->velocity().x + a->velocity().z * a->velocity().z, 0);
    EXPECT_LE(std::hypot(a->velocity().x, a->velocity().z), 4.001f);
    // The way round is about 20 units long, so at 4 units a second this leaves ample time to
    // arrive and brake.
    r.w.StepSeconds(15);
    Vector3 p = a->transform()->position();
    // The agent halts on the circle of radius 1 around the target, not on the target itself.
    EXPECT_NEAR(std::hypot(p.x - 18, p.z - 2), 1, 0.1f);
    EXPECT_LE(a->remainingDistance(), 1.01f);
    EXPECT_EQ(a->velocity(), Vector3{});
    EXPECT_FALSE(a->pathPending());
    EXPECT_GT(p.x, 10.5f) << "went round through the door";
}

TEST(NavMeshPathing, IsStoppedHaltsAndResetPathForgets) {
    Rooms r;
    NavMeshAgent* a = r.Agent(P(2, 2));
    a->SetDestination(P(8, 2));
    r.w.StepSeconds(0.5);
    a->isStopped = true;
    // Leaves time to come to rest before the position is noted.
    r.w.StepSeconds(2);
    Vector3 held = a->transform()->position();
    EXPECT_EQ(a->velocity(), Vector3{});
    r.w.StepSeconds(0.5);
    EXPECT_EQ(a->transform()->position(), held);
    // Stopping keeps the path, so the agent could go on later; ResetPath is what drops it.
    EXPECT_TRUE(a->hasPath());
    a->isStopped = false;
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_EQ(a->remainingDistance(), 0);
}

TEST(NavMeshPathing, WarpIsRefusedOffTheMesh) {
    Rooms r;
    NavMeshAgent* a = r.Agent(P(2, 2));
    EXPECT_FALSE(a->Warp(P(25, 5)));
    EXPECT_EQ(a->transform()->position(), P(2, 2));
    // The middle of the wall is about 0.9 from the mesh, too far for Warp to accept, though
    // FindClosestPoint finds the mesh from there when given a distance of 1.
    EXPECT_FALSE(a->Warp(P(10, 3))) << "deep in the wall";
    EXPECT_TRUE(a->Warp(P(33, 3)));
    EXPECT_EQ(a->transform()->position(), P(33, 3));
    NavMeshPath path;
    ASSERT_TRUE(a->CalculatePath(P(35, 5), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete) << "planned from the new place";
}

TEST(NavMeshPathing, AgentOffTheMeshRefusesDestinationsAndWarnsOnce) {
    Rooms r;
    LogCapture log;
    NavMeshAgent* a = r.Agent(P(50, 50));
    EXPECT_FALSE(a->isOnNavMesh());
    // The agent itself has no place on a mesh, so the request is refused at once, unlike a far
    // target asked for by an agent that stands on one.
    EXPECT_FALSE(a->SetDestination(P(5, 5)));
    // Several steps pass and the warning must still appear just once.
    r.w.Step(3);
    EXPECT_EQ(log.Count("not on a navigation mesh"), 1);
    a->transform()->SetPosition(P(5, 5));
    r.w.Step();
    EXPECT_TRUE(a->isOnNavMesh()) << "moved onto the mesh by hand";
}

TEST(NavMeshPathing, AgentMadeOffTheMeshAndThenPutInPlaceLogsNothing) {
    Rooms r;
    LogCapture log;
    NavMeshAgent* a = r.Agent(P(50, 50));
    // A step passes while the agent is off the mesh, but nobody has asked it to go anywhere, so
    // there is nothing to warn about.
    r.w.Step();
    EXPECT_FALSE(a->isOnNavMesh());
    a->transform()->SetPosition(P(5, 5));
    r.w.Step();
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination(P(8, 5)));
    r.w.Step(3);
    EXPECT_EQ(log.Lines().size(), 0u) << "an actor is made first and put in its place afterwards";
}

TEST(NavMeshPathing, SameInputsGiveTheSameWalk) {
    std::vector<Vector3> runs[2];
    // Both runs build their own world, so nothing carries over from the first to the second.
    for (auto& out : runs) {
        Rooms r;
        NavMeshAgent* a = r.Agent(P(2, 9));
        a->acceleration = 3;
        // Slow acceleration and no braking keep the speed changing for many frames, where a
        // difference between the runs would add up.
        a->autoBraking = false;
        a->SetDestination(P(18, 9));
        for (int i = 0; i < 60; ++i) {
            r.w.Step();
            out.push_back(a->transform()->position());
        }
    }
    // Compared position by position with no tolerance added by the test.
    EXPECT_EQ(runs[0], runs[1]);
}

// An agent standing with nothing to do is skipped by the steps, yet notices being moved by other code, a velocity,
// a new destination and a changed mesh as before.
TEST(NavMeshPathing, AStandingAgentStillAnswersToMovesVelocitiesAndDestinations) {
    Rooms r;
    NavMeshAgent* a = r.Agent(P(2, 2));
    r.w.StepSeconds(1);
    ASSERT_TRUE(a->isOnNavMesh());

    // Placed by other code onto the island: the next step finds its new place, so a path plans from there.
    a->transform()->SetPosition(P(32, 2));
    r.w.Step();
    // No path leads from the rooms to the island, so arriving there shows that the plan started
    // from the new place and not from the old one.
    ASSERT_TRUE(a->SetDestination(P(35, 4)));
    r.w.StepSeconds(3);
    EXPECT_NEAR(a->transform()->position().x, 35, 0.05f);
    EXPECT_NEAR(a->transform()->position().z, 4, 0.05f);

    // A velocity set while it stands (its path dropped) moves it.
    a->ResetPath();
    // Lets the agent stand idle again, so that the velocity meets one which the steps are
    // skipping.
    r.w.StepSeconds(1);
    a->SetVelocity({-1, 0, 0});
    r.w.Step();
    EXPECT_LT(a->transform()->position().x, 35);

    // Moved off every mesh, it loses its place.
    a->transform()->SetPosition(P(50, 50));
    r.w.Step();
    EXPECT_FALSE(a->isOnNavMesh());
}

// Out of the crowd, a standing agent leaves the steps altogether; being moved, a velocity, a destination, a warp,
// rejoining the crowd and a changed mesh each bring it back, and it answers them as an awake one would.
TEST(NavMeshPathing, AnAgentOutOfTheCrowdSleepsWhileItStandsAndWakesToWhatConcernsIt) {
    Rooms r;
    NavMeshAgent* a = r.Agent(P(2, 2));
    NavMeshAgent* b = r.Agent(P(4, 2));
    a->SetInCrowd(false);
    r.w.StepSeconds(0.5);
    EXPECT_TRUE(a->isAsleep());
    EXPECT_FALSE(b->isAsleep()) << "an agent in the crowd stays in the steps";
    // Just b is counted, as a sleeping agent is out of the list that gets stepped.
    EXPECT_EQ(r.nav->awakeAgentCount(), 1u);

    a->transform()->SetPosition(P(32, 2));
    // Being moved wakes the agent right away, before the next step.
    EXPECT_FALSE(a->isAsleep());
    r.w.Step();
    ASSERT_TRUE(a->SetDestination(P(35, 4)));
    r.w.StepSeconds(3);
    EXPECT_NEAR(a->transform()->position().x, 35, 0.05f);
    EXPECT_NEAR(a->transform()->position().z, 4, 0.05f);
    r.w.StepSeconds(0.5);
    ASSERT_TRUE(a->isAsleep()) << "arrived and standing again";

    // A velocity set while it stands (its path dropped) moves it.
    a->ResetPath();
    a->SetVelocity({-1, 0, 0});
    EXPECT_FALSE(a->isAsleep());
    r.w.Step();
    EXPECT_LT(a->transform()->position().x, 35);
    // With the velocity taken back to zero the agent comes to rest and can fall asleep again.
    a->SetVelocity({});
    r.w.StepSeconds(0.5);

    ASSERT_TRUE(a->isAsleep());
    ASSERT_TRUE(a->Warp(P(5, 5)));
    EXPECT_FALSE(a->isAsleep());
    r.w.StepSeconds(0.5);

    ASSERT_TRUE(a->isAsleep());
    a->SetInCrowd(true);
    EXPECT_FALSE(a->isAsleep());
    r.w.StepSeconds(0.5);
    EXPECT_FALSE(a->isAsleep()) << "in the crowd it is stepped while it stands";

    a->SetInCrowd(false);
    r.w.StepSeconds(0.5);
    ASSERT_TRUE(a->isAsleep());
    // Rooms adds a single mesh, so removing the front one leaves no floor at all. The agent is
    // woken and loses its place at once, without a step.
    r.nav->RemoveNavMesh(r.nav->meshes().front().get());
    EXPECT_FALSE(a->isAsleep());
    EXPECT_FALSE(a->isOnNavMesh());
    // Both count now: a has been woken and b, being in the crowd, was awake all along.
    EXPECT_EQ(r.nav->awakeAgentCount(), 2u);
}

namespace {

// Distance in the floor plane; height is left out.
float PlaneGap(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The path has to be checked as well: an agent without one stands still with a remaining distance
// of 0 and would otherwise pass as arrived.
bool Arrived(const NavMeshAgent* a) {
    return a->hasPath() && a->velocity() == Vector3{} && a->remainingDistance() <= a->stoppingDistance + 0.01f;
}

}  // namespace

// A held agent is caught up now and then (as a far actor's check does); each time it must stand where the frame
// steps would have put it, and arrive on the same catch-up, whatever the time between catch-ups.
TEST(NavMeshPathing, AHeldAgentCaughtUpWalksWhereTheFrameStepsWouldHaveTakenIt) {
    struct Case {
        int framesBetween;
        float stoppingDistance;
        bool autoBraking;
    };
    // The gaps between catch-ups are short, uneven and long, and the last case turns braking off,
    // so that arrival falls at different points between two catch-ups.
    for (const Case& c : {Case{60, 0, true}, Case{42, 0, true}, Case{150, 1, true}, Case{60, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "every " << c.framesBetween << " frames, stopping " << c.stoppingDistance
                                        << (c.autoBraking ? ", braking" : ""));
        Rooms r;
        NavMeshAgent* stepped = r.Agent(P(2, 2));
        NavMeshAgent* held = r.Agent(P(2, 2));
        for (NavMeshAgent* a : {stepped, held}) {
            a->speed = 1.5f;
            a->stoppingDistance = c.stoppingDistance;
            a->autoBraking = c.autoBraking;
        }
        held->SetStepsOnRequest(true);
        ASSERT_TRUE(stepped->SetDestination(P(18, 2)));
        ASSERT_TRUE(held->SetDestination(P(18, 2)));
        // The plan still needs one ordinary step; after it the held agent leaves the steps and the
        // other one stays as the measure.
        r.w.Step();
        ASSERT_TRUE(held->isHeld()) << "planned, then out of the frame steps";
        EXPECT_EQ(r.nav->awakeAgentCount(), 1u);
        int steppedArrival = -1;
        int heldArrival = -1;
        // Covers just under 1200 frames whatever the gap: 19 catch-ups of 60 frames, 28 of 42 or 7
        // of 150.
        for (int check = 1; check * c.framesBetween < 60 * 20; ++check) {
            const Vector3 before = held->transform()->position();
            r.w.Step(c.framesBetween);
            EXPECT_EQ(held->transform()->position(), before) << "not stepped between catch-ups";
            // Walks off the frames missed since the last catch-up, which should bring the agent
            // level with its twin.
            held->CatchUp();
            EXPECT_LT(PlaneGap(held->transform()->position(), stepped->transform()->position()), 0.1f)
                << "catch-up " << check;
            EXPECT_NEAR(held->remainingDistance(), stepped->remainingDistance(), 0.1f);
            // Notes the first check that finds the agent arrived; -1 stands for not yet.
            if (steppedArrival < 0 && Arrived(stepped)) steppedArrival = check;
            if (heldArrival < 0 && Arrived(held)) heldArrival = check;
        }
        // Needed beside the next check, since two agents that both failed to arrive would be equal
        // at -1.
        EXPECT_GT(steppedArrival, 0);
        EXPECT_EQ(heldArrival, steppedArrival);
        EXPECT_GT(held->transform()->position().x, 10.5f) << "went round through the door";
        EXPECT_EQ(held->velocity(), Vector3{});
    }
}

TEST(NavMeshPathing, WhatChangesAHeldAgentCatchesItUpFirst) {
    Rooms r;
    NavMeshAgent* stepped = r.Agent(P(2, 2));
    NavMeshAgent* held = r.Agent(P(2, 2));
    held->SetStepsOnRequest(true);
    for (NavMeshAgent* a : {stepped, held}) {
        a->speed = 1.5f;
        ASSERT_TRUE(a->SetDestination(P(5, 2)));
    }
    // At 1.5 units a second this covers about 1.1 of the 3 units, so the held agent is still under
    // way when its destination changes.
    r.w.StepSeconds(0.75);
    ASSERT_TRUE(held->isHeld());

    // A new destination: first the walk so far, then the new plan.
    for (NavMeshAgent* a : {stepped, held}) ASSERT_TRUE(a->SetDestination(P(8, 3)));
    // The new request puts it back into the frame steps until its plan is made.
    EXPECT_FALSE(held->isHeld());
    // No step has run since the request, so the agent must have been moved up to date by
    // SetDestination itself.
    EXPECT_LT(PlaneGap(held->transform()->position(), stepped->transform()->position()), 0.05f);
    r.w.StepSeconds(1.5);
    ASSERT_TRUE(held->isHeld());

    // Back into the frame steps: caught up, then stepped every frame.
    held->SetStepsOnRequest(false);
    EXPECT_FALSE(held->isHeld());
    EXPECT_LT(PlaneGap(held->transform()->position(), stepped->transform()->position()), 0.05f);
    const Vector3 before = held->transform()->position();
    r.w.Step();
    // It moves in an ordinary step now, without CatchUp().
    EXPECT_NE(held->transform()->position(), before);
    r.w.StepSeconds(5);
    EXPECT_LT(PlaneGap(held->transform()->position(), P(8, 3)), 0.01f);
    EXPECT_FALSE(held->isHeld());

    // A warp drops the walk; a held agent that was placed elsewhere by other code walks on from there.
    held->SetStepsOnRequest(true);
    ASSERT_TRUE(held->SetDestination(P(18, 8)));
    r.w.Step();
    ASSERT_TRUE(held->isHeld());
    ASSERT_TRUE(held->Warp(P(5, 5)));
    EXPECT_FALSE(held->hasPath());
    EXPECT_EQ(held->transform()->position(), P(5, 5));
    ASSERT_TRUE(held->SetDestination(P(5, 1)));
    r.w.Step();
    ASSERT_TRUE(held->isHeld());
    // Moved by hand in the middle of a walk: the destination stays, and the way to it is now about
    // 4.1 units, less than three seconds of the ten that follow.
    held->transform()->SetPosition(P(6, 5));
    r.w.StepSeconds(10);
    // Without this call the held agent would still be standing at (6, 5), since the frame steps
    // don't move it.
    held->CatchUp();
    EXPECT_LT(PlaneGap(held->transform()->position(), P(5, 1)), 0.01f);
}
