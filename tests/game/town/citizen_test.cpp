#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/town/citizen_spawner.hpp"
#include "tests/game/town/town_fixture.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace {

using namespace game;

class Citizens : public town_test::TownTest {
protected:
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
            framesOff += citizen->isResting();
            const bool resting = !citizen->isWalking && citizen->isFinalLeg;
            if (resting && !wasResting) {
                ++arrivals;
                // With a scatter of 0 each trip ends on its goal: home, the square, or a random point of the area.
                EXPECT_LT(DistanceTo(citizen, engine::Vector2(citizen->movePoint)), 0.05f);
                EXPECT_LE(std::abs(citizen->movePoint.x), 10.0f);
                EXPECT_LE(std::abs(citizen->movePoint.y), 5.0f);
                home += DistanceTo(citizen, spawner->homePos()) < 0.05f;
                square += DistanceTo(citizen, spawner->squarePos()) < 0.05f;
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
            EXPECT_GT(framesOff, 60 * 240 * 9 / 10);
        }
        citizen->DestroyObject();
    }
}

TEST_F(Citizens, ALegEndsWhenTheAgentStopsAHairShortOfItsGoal) {
    CitizenInfo info = InfoFor();
    info.moveInfos = {{false, {3, 0}, 0, 1}};
    info.moveTotalProb = 1;
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
    world->StepSeconds(1.1);
    ASSERT_TRUE(citizen->isWalking);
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
    for (CitizenMoveInfo& m : info.moveInfos) m.prob = 0;
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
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
    SetRoutes({{0, 10, 0}, {10, -5, 0}, {10, 0, 0}, {-5, 0, 0}});
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
    world->StepSeconds(1.1);
    ASSERT_TRUE(citizen->isWalking);
    EXPECT_FALSE(citizen->isFinalLeg);
    ASSERT_EQ(citizen->visitedRoutePoints.size(), 1u);
    EXPECT_EQ(citizen->visitedRoutePoints[0], engine::Vector3(10, 0, 0))
        << "straight ahead and nearest; the point counter-clockwise and the one behind do not qualify";
    world->StepSeconds(12);
    for (size_t i = 0; i < citizen->visitedRoutePoints.size(); ++i)
        for (size_t j = i + 1; j < citizen->visitedRoutePoints.size(); ++j)
            EXPECT_NE(citizen->visitedRoutePoints[i], citizen->visitedRoutePoints[j]);
}

TEST_F(Citizens, ANearGoalIsWalkedToDirectly) {
    CitizenInfo info = InfoFor();
    info.moveInfos = {{false, {5, 0}, 0, 1}};
    info.moveTotalProb = 1;
    SetRoutes({{2, 0, 0}});
    Citizen* citizen = SpawnCitizen(info, {0, 0}, spawner);
    world->StepSeconds(1.1);
    EXPECT_TRUE(citizen->isFinalLeg);
    EXPECT_TRUE(citizen->visitedRoutePoints.empty());
}

TEST_F(Citizens, ABrokenPathPutsTheCitizenAtItsGoalInViewOrNot) {
    // A goal on ground the citizen cannot walk to gives only part of the way.
    tamer_test::AddFlatNavMesh(world->scene(), {60, -5, 10, 10});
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
        EXPECT_FALSE(citizen->agent->hasPath());
        citizen->DestroyObject();
        world->Step();
    }
}

TEST_F(Citizens, OutOfViewTheyKeepWalkingButNeitherAnimateNorSpeak) {
    Citizen* citizen = SpawnCitizen(InfoFor(), {0, 0}, spawner);
    player->transform()->SetPosition({200, 0, 0});
    world->StepSeconds(1.5);
    ASSERT_FALSE(citizen->isPlayerInside);
    const float timer = citizen->speechBubbleTimer;
    const engine::Vector3 before = citizen->transform()->position();
    world->StepSeconds(3);
    EXPECT_EQ(citizen->speechBubbleTimer, timer);
    EXPECT_NE(citizen->transform()->position(), before) << "the agent carries it along";
}

}  // namespace
