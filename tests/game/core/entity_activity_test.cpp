/*
 * Steps a world around a local player and checks when actors do their per-frame work. A check that
 * comes round about once a second compares each actor's distance with a limit of 25 units and sets
 * isPlayerInside, which the tests read to tell an awake actor from an idle one. Control steps,
 * buff expiry, regeneration and crowd membership are then measured against that flag. Because the
 * flag changes at a check and not on movement, the tests step a little over a second after moving
 * the player before they look at the result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/skills/buff.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/skills/skill_slot.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace {

using namespace game;
using actors_test::TestActor;

class EntityActivityTest : public actors_test::ActorTest {
protected:
    EntityActivityTest() {
        expired._intKey = 500;
        expired.buffTime = {0, 0};
    }
    // A buff whose time is already over: only a buff step removes it.
    void GiveExpiredBuff(Entity* e) { e->buffs.emplace_back(expired, false, 1); }
    // Places the player directly, with no path or travel time, so the distance to an actor changes
    // at once while its isPlayerInside flag still holds the old answer.
    void MovePlayer(Player* p, engine::Vector2 to) { p->transform()->SetPosition({to.x, to.y, 0}); }

    BuffSkill expired;
};

TEST_F(EntityActivityTest, FarActorSkipsControlAndBuffsUntilThePlayerNears) {
    Player* player = MakeLocalPlayer({0, 0});
    auto* far = MakeActor({30, 0}, "Far");
    auto* agent = far->gameObject()->AddComponent<NavMeshAgent2D>();
    far->agent = agent;
    GiveExpiredBuff(far);

    // Three seconds cover at least two checks, and 30 units is beyond the limit of 25. The buff
    // ran out long before, so its survival shows that the buff step was skipped.
    world->StepSeconds(3);
    EXPECT_FALSE(far->isPlayerInside);
    EXPECT_EQ(far->controlSteps, 0);
    EXPECT_EQ(far->buffs.size(), 1u);
    // The agent's speed is kept up to date even far away.
    EXPECT_FLOAT_EQ(agent->speed(), 2.0f);

    // The gap is now 30 - 10 = 20 units. Stepping 1.2 seconds is 72 frames, more than the 62 that
    // can lie between two checks, so one is sure to happen.
    MovePlayer(player, {10, 0});
    world->StepSeconds(1.2);
    EXPECT_TRUE(far->isPlayerInside);
    EXPECT_GT(far->controlSteps, 0);
    EXPECT_TRUE(far->buffs.empty());

    // Leaving again stops the work at the next check.
    MovePlayer(player, {-20, 0});
    world->StepSeconds(1.2);
    EXPECT_FALSE(far->isPlayerInside);
    // The count is taken after the flag has dropped. Control steps made before that check are
    // allowed; from here on the number must stand still.
    const int steps = far->controlSteps;
    world->StepSeconds(2);
    EXPECT_EQ(far->controlSteps, steps);
}

// Out of view an actor's agent leaves crowd separation (nobody sees it, and it would cost every frame); it comes
// back at the check that finds the player near.
TEST_F(EntityActivityTest, AFarActorsAgentLeavesTheCrowdUntilThePlayerNears) {
    Player* player = MakeLocalPlayer({0, 0});
    auto* actor = MakeActor({30, 0}, "Far");
    auto* agent = actor->gameObject()->AddComponent<NavMeshAgent2D>();
    actor->agent = agent;
    world->StepSeconds(1.5);
    EXPECT_FALSE(agent->inCrowd());

    MovePlayer(player, {10, 0});
    world->StepSeconds(1.2);
    EXPECT_TRUE(actor->isPlayerInside);
    EXPECT_TRUE(agent->inCrowd());
}

TEST_F(EntityActivityTest, TheDistanceIsTestedOnceASecondNotEveryFrame) {
    Player* player = MakeLocalPlayer({0, 0});
    auto* actor = MakeActor({24, 0});
    world->StepSeconds(1.5);
    // The loop below needs an actor that is awake, so the test stops here if it is not. At 24
    // units the actor is just inside the limit.
    ASSERT_TRUE(actor->isPlayerInside);

    // Stepping out does not take effect before the next check frame.
    MovePlayer(player, {-10, 0});
    // The gap is now 34 units. The cap of 200 frames keeps the loop from running forever if the
    // flag never drops.
    int framesUntilAsleep = 0;
    while (actor->isPlayerInside && framesUntilAsleep < 200) {
        world->Step();
        ++framesUntilAsleep;
    }
    EXPECT_FALSE(actor->isPlayerInside);
    EXPECT_GT(framesUntilAsleep, 0);
    // One second is 60 frames; two more are allowed for the frame on which the timer runs over.
    EXPECT_LE(framesUntilAsleep, 62);

    // Exactly 25 units is outside.
    EXPECT_FALSE(Entity::CheckPlayerInsideDistance(player, {15, 0, 0}));
    // The player stands at x = -10, so 14.99 gives a gap of 24.99. The next case is 24.9 away in y
    // with z at 50, which shows that depth does not count.
    EXPECT_TRUE(Entity::CheckPlayerInsideDistance(player, {14.99f, 0, 0}));
    EXPECT_TRUE(Entity::CheckPlayerInsideDistance(player, {-10, 24.9f, 50}));
}

TEST_F(EntityActivityTest, ANewActorWaitsForTheNextCheck) {
    MakeLocalPlayer({0, 0});
    world->Step();
    auto* actor = MakeActor({1, 0});
    // At one unit the actor is well within range, so only the lack of a check keeps it idle during
    // these five frames.
    world->Step(5);
    EXPECT_FALSE(actor->isPlayerInside);
    EXPECT_EQ(actor->controlSteps, 0);
    world->StepSeconds(1.1);
    EXPECT_GT(actor->controlSteps, 0);
}

TEST_F(EntityActivityTest, WithoutALocalPlayerNothingWakes) {
    auto* actor = MakeActor({0, 0});
    world->StepSeconds(3);
    EXPECT_FALSE(actor->isPlayerInside);
    EXPECT_EQ(actor->controlSteps, 0);
}

TEST_F(EntityActivityTest, CheckFlagIsRaisedForOneFrameAboutEverySecond) {
    Player* player = MakeLocalPlayer();
    std::vector<int> raised;
    // 600 frames are ten seconds. With gaps of 60 to 62 frames that leaves room for nine or ten
    // raised flags. A flag that stayed up for a second frame would show as a gap of 1 and fail the
    // lower bound.
    for (int frame = 0; frame < 600; ++frame) {
        world->Step();
        if (player->isCheckPlayerInsideFrame) raised.push_back(frame);
    }
    ASSERT_GE(raised.size(), 9u);
    ASSERT_LE(raised.size(), 10u);
    for (size_t i = 1; i < raised.size(); ++i) {
        EXPECT_GE(raised[i] - raised[i - 1], 60);
        EXPECT_LE(raised[i] - raised[i - 1], 62);
    }
}

class RegeneratingActor : public TestActor {
public:
    double HealthRecovery() const override { return 5; }
};

TEST_F(EntityActivityTest, RegenerationTicksAboutOnceASecond) {
    MakeLocalPlayer({0, 0});
    auto* actor = MakeActor<RegeneratingActor>({3, 0});
    world->StepSeconds(1.1);
    // Regeneration is part of the work an idle actor skips, so the actor has to be awake before
    // its ticks are timed.
    ASSERT_TRUE(actor->isPlayerInside);
    actor->Health = 10;
    std::vector<double> tickTimes;
    double last = actor->Health;
    for (int frame = 0; frame < 600; ++frame) {
        world->Step();
        if (actor->Health != last) {
            EXPECT_DOUBLE_EQ(actor->Health - last, 5);
            tickTimes.push_back(frame / 60.0);
            last = actor->Health;
        }
    }
    ASSERT_GE(tickTimes.size(), 9u);
    ASSERT_LE(tickTimes.size(), 10u);
    for (size_t i = 1; i < tickTimes.size(); ++i) EXPECT_NEAR(tickTimes[i] - tickTimes[i - 1], 1.0, 0.05);
}

TEST_F(EntityActivityTest, RegenerationStopsAtTheMaximumAndForTheDead) {
    MakeLocalPlayer({0, 0});
    auto* actor = MakeActor<RegeneratingActor>({3, 0});
    world->StepSeconds(1.1);
    // One tick of 5 would give 103, so reaching exactly 100 shows the cap.
    actor->Health = 98;
    world->StepSeconds(1.2);
    EXPECT_DOUBLE_EQ(actor->Health, 100);

    actor->Health = 50;
    // Health stays at 50, above zero, so it is the DEAD state and not empty health that has to
    // stop the ticks.
    actor->nextState = EntityState::DEAD;
    world->StepSeconds(3);
    EXPECT_DOUBLE_EQ(actor->Health, 50);
}

TEST_F(EntityActivityTest, LocalPlayerRegenerationIsAnnounced) {
    Player* player = MakeLocalPlayer();
    int messages = 0;
    struct Counter {
        int* n;
        void On(const PlayerHealthMessage&) { ++*n; }
    } counter{&messages};
    // This frame runs before the observer is added, so messages sent during it are not counted.
    world->Step();
    ObserverManager::Instance().AddObserver<PlayerHealthMessage>(ObserverCallback(&counter, &Counter::On));
    player->Health = 10;
    world->StepSeconds(2.1);
    EXPECT_GE(messages, 1);
    EXPECT_GT(player->Health, 10);
}

TEST_F(EntityActivityTest, FacingFollowsVelocityThenTarget) {
    MakeLocalPlayer({0, 0});
    auto* actor = MakeActor({0, 0});
    auto* agent = actor->gameObject()->AddComponent<NavMeshAgent2D>();
    actor->agent = agent;
    world->StepSeconds(1.1);
    EXPECT_EQ(actor->lookDirection, engine::Vector2::left());

    // The upward part is larger than the sideways part, yet the sign of x alone decides the
    // facing.
    agent->SetVelocity({2, 5});
    world->Step();
    EXPECT_EQ(actor->lookDirection, engine::Vector2::right());
    agent->SetVelocity({0, 5});  // straight up keeps the facing
    world->Step();
    EXPECT_EQ(actor->lookDirection, engine::Vector2::right());

    // With the agent at rest the target decides. The foe is at x = -4, and the actor still faces
    // right from before, so the turn to the left can only come from the target.
    agent->SetVelocity({});
    auto* foe = MakeActor({-4, 1}, "Foe");
    actor->CmdSetTarget(foe);
    world->Step();
    EXPECT_EQ(actor->lookDirection, engine::Vector2::left());
}

}  // namespace
