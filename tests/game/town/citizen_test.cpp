/*
 * Checks how a citizen spawner turns an area, a home and a square into weighted goals, and how a
 * citizen walks to a goal, rests there and chooses the next one. The fixture builds one spawner
 * and one local player, and moving that player near or far decides whether a citizen is in view.
 * Several tests swap the move records for a single goal so that the walk is predictable. Citizens
 * notice things at checks about once a second, so tests step a little longer than that before they
 * look.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/game_util.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/town/citizen_spawner.hpp"
#include "tests/game/town/town_fixture.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using namespace game;

class Citizens : public town_test::TownTest {
protected:
    // The square and both weights are in place before Prepare runs. The tests count on the numbers
    // used here: weights 1 and 2 add up to 3, and a box of 20 by 10 centred on the origin gives
    // half sizes of 10 and 5.
    Citizens() {
        player = MakeLocalPlayer({0, 0});
        engine::GameObject* area = world->Create("Area");
        area->transform()->SetPosition({0, 0, 0});
        auto* box = area->AddComponent<engine::BoxCollider2D>();
        box->SetSize({20, 10});
        engine::GameObject* home = world->Create("Spawner", area->transform());
        home->transform()->SetPosition({-6, 0, 0});
        spawner = home->AddComponent<CitizenSpawner>();
        engine::GameObject* square = world->Create("Square");
        square->transform()->SetPosition({6, 2, 0});
        spawner->squarePoint = square->transform();
        spawner->homeMoveProb = 1;
        spawner->squareMoveProb = 2;
        spawner->Prepare(*box);
        world->Step();
    }

    // The record the town's spawner builds for a citizen of this spawner.
    CitizenInfo InfoFor(float speed = 1.2f) const {
        return spawner->BuildCitizenInfo(ScriptableNpc::Instance().citizenSpawnInfos[0], speed);
    }

    float DistanceTo(const Citizen* c, engine::Vector2 p) const {
        return engine::Vector2::Distance(engine::Vector2(c->transform()->position()), p);
    }

    Player* player = nullptr;
    CitizenSpawner* spawner = nullptr;
};

TEST_F(Citizens, PreparationTakesTheAreaAndTheWeights) {
    EXPECT_EQ(spawner->TotalProb(), 3);
    EXPECT_FALSE(spawner->isParentCircle);
    EXPECT_FLOAT_EQ(spawner->parentWidth, 10);
    EXPECT_FLOAT_EQ(spawner->parentHeight, 5);
    EXPECT_EQ(spawner->homePos(), engine::Vector2(-6, 0));
    EXPECT_EQ(spawner->squarePos(), engine::Vector2(6, 2));
    // Half of the 400 points, about 200, should fall left of the centre. The spread of such a
    // count is about 10, so the limits 140 and 260 lie six spreads out and an even draw
    // practically never crosses them.
    int negativeX = 0;
    for (int i = 0; i < 400; ++i) {
        engine::Vector2 p = spawner->GetRandomPoint();
        EXPECT_LE(std::abs(p.x), 10.0f);
        EXPECT_LE(std::abs(p.y), 5.0f);
        negativeX += p.x < 0;
    }
    EXPECT_GT(negativeX, 140);
    EXPECT_LT(negativeX, 260);

    engine::GameObject* round = world->Create("Round");
    round->transform()->SetPosition({30, 30, 0});
    auto* circle = round->AddComponent<engine::CircleCollider2D>();
    circle->SetRadius(3);
    // The same spawner changes over from the rectangle to the circle, so points must now lie
    // around (30, 30) instead of the origin. The extra 0.0001 in the check below allows for float
    // rounding at the rim.
    spawner->SetParentSpawn(*circle);
    EXPECT_TRUE(spawner->isParentCircle);
    EXPECT_FLOAT_EQ(spawner->parentRadius, 3);
    for (int i = 0; i < 100; ++i) EXPECT_LE(engine::Vector2::Distance(spawner->GetRandomPoint(), {30, 30}), 3.0001f);
}

// Far from the player (out of view) a citizen walks the same plan, though it is off the frame lists from one
// check frame to the next.
TEST_F(Citizens, WalkTheirMoveRecordsBetweenHomeAndTheSquareAndRestOnArrivalInViewOrNot) {
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in view" : "out of view");
        player->transform()->SetPosition({inView ? 0.0f : 200.0f, 0, 0});
        Citizen* citizen = SpawnCitizen(InfoFor(), {0, 0}, spawner);
        EXPECT_EQ(citizen->speechKeys, ScriptableNpc::GetSpeechKeys(citizen->citizenInfo.speechType));
        int arrivals = 0;
        int home = 0;
        int square = 0;
        int framesOff = 0;
        bool wasResting = false;
        for (int i = 0; i < 60 * 240; ++i) {
            world->Step();
            // This counts frames spent off the frame lists, which is something else than the pause
            // at a goal worked out on the next line.
            framesOff += citizen->isResting();
            // Standing still counts as an arrival only on the final leg, since a stop at a route
            // point on the way is not the end of a trip. Comparing with the previous frame counts
            // each pause once, however many frames it lasts.
            const bool resting = !citizen->isWalking && citizen->isFinalLeg;
            if (resting && !wasResting) {
                ++arrivals;
                // With a scatter of 0 each trip ends on its goal: home, the square, or a random point of the area.
                EXPECT_LT(DistanceTo(citizen, engine::Vector2(citizen->movePoint)), 0.05f);
                EXPECT_LE(std::abs(citizen->movePoint.x), 10.0f);
                EXPECT_LE(std::abs(citizen->movePoint.y), 5.0f);
                home += DistanceTo(citizen, spawner->homePos()) < 0.05f;
                square += DistanceTo(citizen, spawner->squarePos()) < 0.05f;
                // nextMoveTime is a point in time, so the pause still to come is its distance from
                // now. Between 3 and 15 seconds are accepted.
                const double rest = citizen->nextMoveTime - GameUtil::GetElapsedSeconds();
                EXPECT_GE(rest, 4.0 - 1.0);
                EXPECT_LE(rest, 15.0);
            }
            wasResting = resting;
        }
        EXPECT_EQ(citizen->isPlayerInside, inView);
        EXPECT_GE(arrivals, 5);
        EXPECT_GE(home, 1);
        EXPECT_GE(square, 1);
        if (inView) {
            EXPECT_EQ(framesOff, 0);
        } else {
            // Out of view the citizen must be off the lists for more than 12960 of the 14400
            // frames; in view it may not miss a single one.
            EXPECT_GT(framesOff, 60 * 240 * 9 / 10);
        }
        citizen->DestroyObject();
    }
}

TEST_F(Citizens, ALegEndsWhenTheAgentStopsAHairShortOfItsGoal) {
    CitizenInfo info = InfoFor();
    // One record with a scatter of 0, and a total equal to its weight of 1, leaves (3, 0) as the
    // only goal that can be chosen.
    info.moveInfos = {{false, {3, 0}, 0, 1}};
    info.moveTotalProb = 1;
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
    world->StepSeconds(1.1);
    ASSERT_TRUE(citizen->isWalking);
    // The path and the velocity are cleared before the citizen is placed, so the agent does not
    // carry it over the last 0.0001 units. The next check then has to accept the gap as an
    // arrival.
    citizen->agent->ResetPath();
    citizen->agent->SetVelocity({});
    citizen->transform()->SetPosition({3.0f - 1e-4f, 0, 0});
    world->StepSeconds(1.1);
    EXPECT_FALSE(citizen->isWalking) << "a stopping distance of 0 is met within a float's reach";
    EXPECT_GT(citizen->nextMoveTime, GameUtil::GetElapsedSeconds());
}

TEST_F(Citizens, ATotalWeightOfZeroTakesTheFirstChoice) {
    CitizenInfo info = InfoFor();
    info.moveTotalProb = 0;
    // The single weights go to 0 together with the total, so that the records and their sum still
    // agree.
    for (CitizenMoveInfo& m : info.moveInfos) m.prob = 0;
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
    // Calling the choice directly repeats it twenty times without waiting for walks and rests in
    // between.
    for (int i = 0; i < 20; ++i) {
        citizen->ChooseMovePoint();
        EXPECT_LE(std::abs(citizen->movePoint.x), 10.0f) << "a random point of the area";
        EXPECT_FLOAT_EQ(citizen->movePointRange, 0);
    }
}

TEST_F(Citizens, AFarGoalGoesThroughTheRoutePointAheadAndNeverTwice) {
    CitizenInfo info = InfoFor();
    info.moveInfos = {{false, {40, 0}, 0, 1}};
    info.moveTotalProb = 1;
    // Seen from the origin with the goal to the east, (10, 0) is 10 away and (10, -5) about 11.2.
    // The point at (-5, 0) is the nearest of all at 5, but it lies behind.
    SetRoutes({{0, 10, 0}, {10, -5, 0}, {10, 0, 0}, {-5, 0, 0}});
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
    world->StepSeconds(1.1);
    ASSERT_TRUE(citizen->isWalking);
    EXPECT_FALSE(citizen->isFinalLeg);
    ASSERT_EQ(citizen->visitedRoutePoints.size(), 1u);
    EXPECT_EQ(citizen->visitedRoutePoints[0], engine::Vector3(10, 0, 0))
        << "straight ahead and nearest; the point counter-clockwise and the one behind do not qualify";
    // At a speed of 1.2, twelve seconds cover up to 14.4 units. That is past the first route point
    // 10 units out, so the citizen has had to choose its way again by the time the visited points
    // are compared pair by pair.
    world->StepSeconds(12);
    for (size_t i = 0; i < citizen->visitedRoutePoints.size(); ++i)
        for (size_t j = i + 1; j < citizen->visitedRoutePoints.size(); ++j)
            EXPECT_NE(citizen->visitedRoutePoints[i], citizen->visitedRoutePoints[j]);
}

TEST_F(Citizens, ANearGoalIsWalkedToDirectly) {
    CitizenInfo info = InfoFor();
    info.moveInfos = {{false, {5, 0}, 0, 1}};
    info.moveTotalProb = 1;
    // The route point lies right on the way to the goal, so an empty visited list shows that it
    // was left out because the goal is near, not because it was badly placed.
    SetRoutes({{2, 0, 0}});
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
    world->StepSeconds(1.1);
    EXPECT_TRUE(citizen->isFinalLeg);
    EXPECT_TRUE(citizen->visitedRoutePoints.empty());
}

TEST_F(Citizens, ABrokenPathPutsTheCitizenAtItsGoalInViewOrNot) {
    // A goal on ground the citizen cannot walk to gives only part of the way.
    tamer_test::AddFlatNavMesh(world->scene(), {60, -5, 10, 10});
    // The patch added above spans x 60 to 70 and y -5 to 5. The goal (65, 1) is therefore on
    // walkable ground, but on a piece that does not join the one the citizen starts from.
    CitizenInfo info = InfoFor();
    info.moveInfos = {{false, {65, 1}, 0, 1}};
    info.moveTotalProb = 1;
    for (bool inView : {true, false}) {
        SCOPED_TRACE(inView ? "in view" : "out of view");
        player->transform()->SetPosition({inView ? 0.0f : -200.0f, 0, 0});
        Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
        world->StepSeconds(1.1);
        world->Step();
        EXPECT_EQ(engine::Vector2(citizen->transform()->position()), engine::Vector2(65, 1));
        // The path must be gone as well, or the agent would go on along the part of the way it was
        // given.
        EXPECT_FALSE(citizen->agent->hasPath());
        citizen->DestroyObject();
        world->Step();
    }
}

TEST_F(Citizens, OutOfViewTheyKeepWalkingButNeitherAnimateNorSpeak) {
    Citizen* citizen = SpawnCitizen(InfoFor(), {0, 0}, spawner);
    player->transform()->SetPosition({200, 0, 0});
    // The citizen is spawned in view and needs a check to notice that the player has left. The
    // timer and the position are sampled only after that, as the timer may run on until then.
    world->StepSeconds(1.5);
    ASSERT_FALSE(citizen->isPlayerInside);
    const float timer = citizen->speechBubbleTimer;
    const engine::Vector3 before = citizen->transform()->position();
    world->StepSeconds(3);
    EXPECT_EQ(citizen->speechBubbleTimer, timer);
    EXPECT_NE(citizen->transform()->position(), before) << "the agent carries it along";
}

}  // namespace

namespace {

// One citizen's walk, frame by frame: where it stood, and when and where it arrived at each goal.
struct Walk {
    // One entry is added per step, so the same index in two walks means the same moment. The
    // frames of arrival are indexes into this list, and the goals run parallel to them.
    std::vector<engine::Vector2> at;
    std::vector<int> arrivalFrames;
    std::vector<engine::Vector3> goals;
};

}  // namespace

// Out of view a citizen's agent walks out of the frame steps and is caught up at each check: it keeps the
// timetable and the places of a citizen in view, and once the player comes near it stands where its walk put it
// and is stepped, animated and faced every frame again.
TEST_F(Citizens, FarAwayTheyKeepTheWalkOfOnesInViewAndPickUpEveryFrameOnceNear) {
    // This is 5400 steps, or 90 seconds at 60 steps a second.
    constexpr int kFrames = 60 * 90;
    auto walk = [&](bool inView, Walk& w) -> Citizen* {
        player->transform()->SetPosition({inView ? 0.0f : 200.0f, 0, 0});
        // Both walks start at the same point of the once-a-second checks.
        do world->Step();
        while (!player->isCheckPlayerInsideFrame);
        // Seeding comes after the wait for the check, whose length differs from walk to walk, and
        // right before the spawn. Both citizens then draw the same numbers in the same order,
        // which makes their goals comparable one by one.
        engine::Random::InitState(777);
        Citizen* citizen = SpawnCitizen(InfoFor(), {0, 0}, spawner);
        citizen->speechKeys = nullptr;  // speech draws from the shared random source only in view
        bool wasResting = false;
        for (int i = 0; i < kFrames; ++i) {
            world->Step();
            w.at.emplace_back(citizen->transform()->position());
            const bool resting = !citizen->isWalking && citizen->isFinalLeg;
            if (resting && !wasResting) {
                w.arrivalFrames.push_back(i);
                w.goals.push_back(citizen->movePoint);
            }
            wasResting = resting;
        }
        return citizen;
    };
    Walk near;
    // The first citizen goes before the second is spawned; the second is kept, because the last
    // part of the test brings the player up to it.
    walk(true, near)->DestroyObject();
    world->Step();
    Walk far;
    Citizen* citizen = walk(false, far);
    ASSERT_FALSE(citizen->isPlayerInside);
    EXPECT_TRUE(citizen->agent->stepsOnRequest());

    ASSERT_GE(near.arrivalFrames.size(), 4u);
    EXPECT_EQ(far.goals, near.goals);
    ASSERT_EQ(far.arrivalFrames.size(), near.arrivalFrames.size());
    for (size_t i = 0; i < near.arrivalFrames.size(); ++i) {
        EXPECT_EQ(far.arrivalFrames[i], near.arrivalFrames[i]) << "arrival " << i << ", noticed on the same check";
        const auto f = static_cast<size_t>(far.arrivalFrames[i]);
        EXPECT_LT(engine::Vector2::Distance(far.at[f], near.at[f]), 0.1f);
    }
    // Between checks it stands still in the frame lists' eyes; at each check it is where the walk in view was.
    int caughtUp = 0;
    // A change of place from one frame to the next marks a catch-up, so only those frames are held
    // against the walk in view. In between, the far citizen lags behind on purpose.
    for (size_t f = 1; f < far.at.size(); ++f) {
        if (far.at[f] == far.at[f - 1]) continue;
        ++caughtUp;
        EXPECT_LT(engine::Vector2::Distance(far.at[f], near.at[f]), 0.1f) << "frame " << f;
    }
    // With a check a second, 90 seconds bring about 90 catch-ups, well under the limit of 270.
    // Stepping in every walking frame would go far beyond it.
    EXPECT_LT(caughtUp, kFrames / 20);

    // The player comes near while it walks: on the check that sees it near, it stands where its walk put it.
    while (!citizen->isWalking || citizen->agent->remainingDistance() < 4) world->Step();
    // Twenty steps on, the shown place can lag up to 0.4 units behind at a speed of 1.2. The 4
    // units left at the loop above outlast these steps and the 90 frames allowed below, about 2.2
    // units together, so the citizen is still walking when it is seen.
    world->Step(20);
    ASSERT_TRUE(citizen->isWalking);
    const engine::Vector2 stale(citizen->transform()->position());
    player->transform()->SetPosition({citizen->transform()->position().x + 3, citizen->transform()->position().y, 0});
    int frames = 0;
    // A check comes round within about 60 frames; the limit of 90 keeps the loop from running
    // forever if none notices the player.
    while (!citizen->isPlayerInside && frames < 90) {
        world->Step();
        ++frames;
    }
    ASSERT_TRUE(citizen->isPlayerInside);
    const engine::Vector2 here(citizen->transform()->position());
    EXPECT_GT(engine::Vector2::Distance(here, stale), 0.3f) << "it walked on while far";
    EXPECT_FALSE(citizen->agent->stepsOnRequest());
    EXPECT_TRUE(citizen->agent->isOnNavMesh());
    EXPECT_LT(engine::Vector2::Distance(here, citizen->agent->truePosition()), 1e-3f);
    const AnimationController* ac = citizen->animationController.get();
    ASSERT_NE(ac, nullptr);
    EXPECT_EQ(ac->States[static_cast<int>(AnimationType::move)], citizen->IsMoving());
    EXPECT_TRUE(citizen->IsMoving());
    world->Step();
    EXPECT_NE(engine::Vector2(citizen->transform()->position()), here) << "stepped every frame again";
    const engine::Vector2 v = citizen->agent->velocity();
    // A walk straight up or down has no left or right to face, so the facing is checked only when
    // there is sideways speed.
    if (v.x != 0) {
        EXPECT_EQ(citizen->lookDirection, v.x > 0 ? engine::Vector2::right() : engine::Vector2::left());
    }
}
