/*
 * Checks the town's NPCs, first as peaceful figures and then in a fight. The first group covers
 * set-up from a definition, wandering around home, idle speech and the subscription that comes and
 * goes with enabling. The second puts a guard and a foe near the local player and follows the
 * guard through chasing, striking, giving up and going home. Wandering and speech depend on the
 * local player being near, so those tests place one NPC close by and another far off. Long runs
 * count 60 steps to the second.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "tests/game/town/town_fixture.hpp"

namespace {

using namespace game;

constexpr int32_t kElder = 1;     // old man, wanders 1.5 around home
constexpr int32_t kGuide = 2;     // wanders 2 around home
constexpr int32_t kMerchant = 3;  // stands still
constexpr int32_t kGuard = 6;     // fights with a strike of reach 1.5

float DistanceFrom(const Entity* e, engine::Vector2 p) {
    return engine::Vector2::Distance(engine::Vector2(e->transform()->position()), p);
}

class NpcActor : public town_test::TownTest {};

TEST_F(NpcActor, InitalizeTwiceKeepsTheFirstFacing) {
    Npc* npc = SpawnNpc(kElder, {0, 0});
    // Eight rounds make it unlikely that a facing drawn afresh would match the earlier one by
    // chance each time.
    for (int i = 0; i < 8; ++i) {
        const engine::Vector2 facing = npc->lookDirection;
        npc->Initalize();
        EXPECT_EQ(npc->lookDirection, facing);
    }
}

TEST_F(NpcActor, SetUpFromItsDefinition) {
    Npc* npc = SpawnNpc(kElder, {2, 3});
    const NpcInfo& info = Info(kElder);
    EXPECT_EQ(npc->GetIntKey(), kElder);
    EXPECT_EQ(npc->homePosition, engine::Vector2(2, 3));
    EXPECT_FLOAT_EQ(npc->wanderRange, info.moveRange);
    EXPECT_FLOAT_EQ(npc->MoveSpeed(), info.moveSpeed);
    EXPECT_EQ(npc->speechLines, ScriptableNpc::GetSpeechKeys(NpcSpeechType::old_man));
    EXPECT_EQ(npc->GetName(), GameUtil::GetLocalizedText("NPC_Name_Elder"));
    EXPECT_EQ(npc->nameOverlay->text, npc->GetName());
    EXPECT_EQ(npc->nameOverlay->color, engine::Color::green());
    EXPECT_NEAR(npc->damageEffectControllerPos->localPosition().y, info.namePivotY + 0.5f, 1e-5);
    EXPECT_DOUBLE_EQ(npc->Damage(), 1.0);
    EXPECT_TRUE(npc->IsLocalPlayerTeam());
    EXPECT_TRUE(npc->skills.empty());
    EXPECT_EQ(npc->missionMark, Npc::NpcMarkState::none) << "nothing to say without missions or a job";

    Npc* guard = SpawnNpc(kGuard, {0, 0});
    EXPECT_EQ(guard->battleModeType, BattleModeType::AllSkill);
    ASSERT_EQ(guard->skills.size(), 1u);
    EXPECT_EQ(guard->skills[0].intKey, 1001);
}

TEST_F(NpcActor, WithoutADefinitionItAnswersNone) {
    engine::GameObject* go = world->Create("Bare");
    // The component is added without InitNpcInfo, so there is no definition behind it and the
    // getters must fall back to -1 and none.
    auto* npc = go->AddComponent<Npc>();
    EXPECT_EQ(npc->GetIntKey(), -1);
    EXPECT_EQ(npc->GetJobType(), NpcJobType::none);
}

TEST_F(NpcActor, WandersNearHomeOnlyWhileInView) {
    MakeLocalPlayer({0, 0});
    Npc* near = SpawnNpc(kGuide, {4, 0});
    Npc* far = SpawnNpc(kGuide, {60, 0});
    float widest = 0;
    bool walked = false;
    for (int i = 0; i < 60 * 90; ++i) {
        world->Step();
        widest = std::max(widest, DistanceFrom(near, near->homePosition));
        // Once true, the flag stays true, since the NPC may well be standing again when the loop
        // ends.
        walked = walked || near->state() == EntityState::MOVING;
    }
    EXPECT_TRUE(walked);
    // The lower limit shows that it really left home; without it, an NPC that never moved would
    // meet the range check below.
    EXPECT_GT(widest, 0.2f);
    EXPECT_LE(widest, Info(kGuide).moveRange + 1e-3f);
    EXPECT_EQ(far->transform()->position(), engine::Vector3(60, 0, 0)) << "out of view it takes no decisions";
    EXPECT_EQ(far->state(), EntityState::IDLE);

    // The merchant stands well within view, so its stillness comes from its speed and not from the
    // distance to the player.
    Npc* still = SpawnNpc(kMerchant, {2, 2});
    world->StepSeconds(60);
    EXPECT_EQ(still->transform()->position(), engine::Vector3(2, 2, 0)) << "speed 0 never wanders";
}

TEST_F(NpcActor, SaysItsIdleLinesInItsBubbleOnlyInView) {
    MakeLocalPlayer({0, 0});
    Npc* near = SpawnNpc(kElder, {3, 0});
    Npc* far = SpawnNpc(kElder, {80, 0});
    const auto& lines = *near->speechLines;
    std::vector<std::string> texts;
    for (const std::string& term : lines) texts.push_back(GameUtil::GetLocalizedText(term));
    int spoken = 0;
    bool wasShowing = false;
    for (int i = 0; i < 60 * 400; ++i) {
        world->Step();
        SpeechBubbleController* bubble = near->speechBubbleController.get();
        const bool showing = bubble && bubble->IsShowSpeechBubble();
        // Only the change from hidden to showing counts, so a line that stays up for many frames
        // is one line.
        if (showing && !wasShowing) ++spoken;
        // While a line is still being typed the bubble holds only part of it, which would match
        // none of the full texts.
        if (showing && bubble->isTypingDone) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), bubble->Message->text), texts.end())
                << bubble->Message->text;
        }
        wasShowing = showing;
    }
    // A roll every 25 to 35 seconds, one in three speaking: about four lines in 400 seconds.
    EXPECT_GE(spoken, 1);
    // At 25 seconds for the shortest interval, 400 seconds hold about 16 rolls, so the limit
    // leaves room for nearly every roll to speak.
    EXPECT_LE(spoken, 16);
    EXPECT_FALSE(far->speechBubbleController) << "an NPC out of view never speaks";
}

TEST_F(NpcActor, ReEnablingDrawsANewSpeechInterval) {
    Npc* npc = SpawnNpc(kElder, {0, 0});
    for (int i = 0; i < 20; ++i) {
        npc->gameObject()->SetActive(false);
        npc->gameObject()->SetActive(true);
        EXPECT_GE(npc->speechInterval, Npc::SpeechIntervalMin);
        EXPECT_LE(npc->speechInterval, Npc::SpeechIntervalMax);
        EXPECT_LE(npc->speechElapsed, npc->speechInterval);
    }
    // Spawning and twenty rounds make 21 enablings in all, yet only the latest subscription may
    // remain.
    EXPECT_EQ(ObserverManager::Instance().ObserverCount<MissionAcceptMessage>(), 1u)
        << "each enabling subscribes once and each disabling leaves";
}

TEST_F(NpcActor, FirstSpeechIntervalOfAFreshSetUpIsDrawnFromZeroToThirtyFive) {
    // Starting above the highest possible interval lets the first NPC set the value. Were the
    // first interval drawn from 25 to 35 like the later ones, none of the forty could fall below
    // 25.
    float lowest = 100;
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* go = world->Create("Npc");
        auto* npc = go->AddComponent<Npc>();
        npc->InitNpcInfo(Info(kElder), {});
        EXPECT_LE(npc->speechInterval, 35.0f);
        lowest = std::min(lowest, npc->speechInterval);
    }
    EXPECT_LT(lowest, 25.0f);
}

class BattleNpc : public town_test::TownTest {
protected:
    BattleNpc() {
        MakeLocalPlayer({0, -5});
        guard = SpawnNpc(kGuard, {0, 0});
        foe = MakeActor<actors_test::TestActor>({4, 0}, "Foe");
        foe->baseHealthMax = 1000;
        // Past the first once-a-second check, so both stand in the local player's view.
        world->StepSeconds(1.1);
        // Health is filled only after the raised maximum is in place and the steps have run, so
        // each fight starts from a known 1000.
        foe->Health = 1000;
        EXPECT_TRUE(guard->IsPlayerInsideRange());
    }
    Npc* guard = nullptr;
    actors_test::TestActor* foe = nullptr;
};

TEST_F(BattleNpc, WalksUpToItsTargetAndStrikesIt) {
    guard->SetTarget(foe);
    // Casting is a passing state and is over again between blows, so it is caught frame by frame
    // instead of being read at the end. The foe stands 4 away and the strike reaches 1.5, so the
    // guard has to walk first.
    bool cast = false;
    for (int i = 0; i < 60 * 6; ++i) {
        world->Step();
        cast = cast || guard->state() == EntityState::CASTING;
    }
    EXPECT_TRUE(cast);
    EXPECT_LT(foe->Health, 1000);
    EXPECT_LT(DistanceFrom(guard, {4, 0}), 2.5f);
    EXPECT_LT(DistanceFrom(guard, guard->homePosition), Npc::followDistance);
}

TEST_F(BattleNpc, GivesUpATargetThatStraysPastTheLeashAndWalksHome) {
    struct Case {
        float x;
        // The two cases sit on either side of the limit: a target 13 units from home is kept, one
        // at 13.5 is given up.
        bool keeps;
    } cases[] = {{13.0f, true}, {13.5f, false}};
    for (const Case& c : cases) {
        foe->transform()->SetPosition({c.x, 0, 0});
        // The guard is put 1 unit from its target, well within reach. What makes it give up can
        // then only be the target's distance from home, which is at the origin.
        guard->WarpPosition({c.x - 1, 0});
        // Back to idle, so that the second case does not begin in whatever state the first one
        // left.
        guard->stateChange(EntityState::IDLE);
        guard->SetTarget(foe);
        EXPECT_EQ(guard->IsTargetTooFarFromHome(), !c.keeps) << c.x;
        world->Step();
        EXPECT_EQ(guard->target() == foe, c.keeps) << c.x;
        if (!c.keeps) {
            EXPECT_EQ(guard->state(), EntityState::MOVING);
            EXPECT_EQ(guard->agent->destination(), guard->homePosition) << "walks home";
            world->StepSeconds(10);
            // Once home the guard may wander again, so anywhere within its move range counts as
            // back.
            EXPECT_LE(DistanceFrom(guard, guard->homePosition), Info(kGuard).moveRange + 1e-3f) << "back home";
        }
    }
}

TEST_F(BattleNpc, ATargetKilledByTheBlowIsClearedAndTheNpcIdles) {
    foe->transform()->SetPosition({1, 0, 0});
    foe->Health = 0.5;
    guard->SetTarget(foe);
    // The loop ends with the very step in which the foe's health runs out. The checks below
    // therefore see whether the target is cleared at once and not a frame later.
    for (int i = 0; i < 60 * 3 && foe->Health > 0; ++i) world->Step();
    EXPECT_LE(foe->Health, 0);
    EXPECT_EQ(guard->target(), nullptr) << "cleared in the step of the blow";
    EXPECT_EQ(guard->state(), EntityState::IDLE);
}

TEST_F(BattleNpc, NoSkillIsChosenInTheHalfSecondAfterACast) {
    guard->SetTarget(foe);
    foe->transform()->SetPosition({1, 0, 0});
    // The end of a cast is reported directly, which starts the pause without playing out a strike.
    // In the answers below, -1 stands for no skill and 0 is the index of the guard's only one.
    guard->OnSkillCastFinished(guard->skills[0]);
    EXPECT_EQ(guard->ChooseSkill(true), -1);
    world->StepSeconds(0.6);
    // The skill's own cooldown is cleared so that it cannot hide whether the pause is over.
    guard->skills[0].cooldownEnd = 0;
    EXPECT_EQ(guard->ChooseSkill(true), 0);
}

TEST_F(BattleNpc, AStateOutsideTheListIsLoggedAndBecomesIdle) {
    engine::LogCapture log;
    // The field is written directly because 7 is not a state the list knows, and UpdateState is
    // then called by hand to read its answer without stepping the world.
    guard->_state = static_cast<EntityState>(7);
    EXPECT_EQ(guard->UpdateState(), EntityState::IDLE);
    EXPECT_TRUE(log.Contains("invalid state:7"));
}

}  // namespace
