/*
 * Drives a local player through fights in a stepped world: hits and kill rewards, casts and
 * cooldowns, walking into range, card skills, buffs, potions and revival. Tests put skills,
 * monsters and missions into shared tables, act on the player directly or through input, and step
 * the world by frames or seconds until the effect is due. CountingSkill and CountingMonster record
 * how often they were called, which lets a test tell "once" from "at least once". Many checks fall
 * between two phases of a cast, so the durations given to a skill and the time stepped belong
 * together.
 */
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "engine/text/format.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/skills/kinds/buff_skills.hpp"
#include "tests/game/combat/combat_fixture.hpp"
#include "tests/game/missions/mission_test_tables.hpp"

namespace {

using namespace game;

using combat_test::CountingSkill;

class PlayerCombatTest : public combat_test::CombatTest {
protected:
    PlayerCombatTest() {
        player = MakeSettledPlayer();
        // The stage manager is a singleton, and some tests switch it to summon or pvp, so each
        // test begins by setting it to field.
        StageManager::Instance().currentStageType = StageType::field;
    }
    // A monster that counts the kill rewards it was asked for.
    class CountingMonster : public Monster {
    public:
        int deathRewards = 0;
        // The base handler still runs after the count, so experience and kill counting happen as
        // for an ordinary monster.
        void OnDeathReward(Player* killer) override {
            ++deathRewards;
            Monster::OnDeathReward(killer);
        }
    };
    // Current and maximum health get the same value, so the monster starts at full health. Its 5
    // experience is the amount the reward tests expect to find on the player.
    CountingMonster* MakeMonster(double health, engine::Vector2 at = {1, 0}) {
        auto* m = MakeActor<CountingMonster>(at, "Monster");
        m->Health = health;
        m->baseHealthMax = health;
        m->lastHealthMax = health;
        m->rewardExperience = 5;
        return m;
    }
    Player* player = nullptr;
};

TEST_F(PlayerCombatTest, MonsterDiesOnceAndGrantsItsRewardsOnce) {
    mission_test::AddMain(1, {900});
    auto kill = mission_test::Make<KillMonsterMissionItemInfo>(1, 900, 5);
    kill.customMonsterIntKey = -1;
    mission_test::Add(mission_test::Items().killMonsterMissionItemInfos, kill);
    ItemMissionItemInfo gather = mission_test::Make<ItemMissionItemInfo>(1, 901, 5);
    gather.customMonsterIntKey = -1;
    mission_test::Add(mission_test::Items().itemMissionItemInfos, gather);
    // The mission is accepted before the recorders exist, so they hold nothing that accepting it
    // might have sent.
    player->MissionAccept(900, nullptr);
    combat_test::Recorder<KillMonsterCountMessage> kills;
    combat_test::Recorder<PlayerExpMessage> exps;
    player->level = 5;  // 5 experience stays below what this level needs
    CountingMonster* monster = MakeMonster(10);

    // Damage is reported as health actually lost: a hit of 20 on 10 health returns 10, and hits on
    // the dead monster return 0. The repeated hits are there to show that rewards belong to the
    // one hit that kills.
    EXPECT_DOUBLE_EQ(player->DealDamageAt(monster, player, 0, 20, 1, 0), 10);
    EXPECT_DOUBLE_EQ(player->DealDamageAt(monster, player, 0, 20, 1, 0), 0);
    EXPECT_DOUBLE_EQ(player->DealDamageAt(monster, player, 0, 20, 1, 0), 0);

    EXPECT_EQ(monster->deathRewards, 1);
    EXPECT_EQ(exps.received.size(), 1u);
    EXPECT_EQ(player->experience, 5);
    EXPECT_EQ(kills.received.size(), 1u);
    EXPECT_EQ(player->pendingKillCount, 1);
    EXPECT_EQ(player->GetProgressMissionSlot(900)->Progress, 0) << "the hook ran; a key of -1 counts no death";
}

TEST_F(PlayerCombatTest, MonsterAlreadyAtZeroGrantsNothing) {
    CountingMonster* monster = MakeMonster(10);
    // Health is put to zero without a hit, so no hit takes it from above zero to zero, and that
    // crossing is what grants rewards.
    monster->Health = 0;
    player->DealDamageAt(monster, player, 0, 20, 1, 0);
    EXPECT_EQ(monster->deathRewards, 0);
    EXPECT_EQ(player->pendingKillCount, 0);
}

TEST_F(PlayerCombatTest, KillingHitLevelsUpWithMessages) {
    combat_test::Recorder<PlayerLevelMessage> levels;
    CountingMonster* monster = MakeMonster(10);
    // The reward is exactly what level 1 needs, so the kill gives one level. The second hit would
    // bring more experience if a dead monster could be rewarded again.
    monster->rewardExperience = GameUtil::GetNeedExperienceByLevel(1);
    player->DealDamageAt(monster, player, 0, 50, 1, 0);
    player->DealDamageAt(monster, player, 0, 50, 1, 0);
    EXPECT_EQ(player->level, 2);
    ASSERT_EQ(levels.received.size(), 1u);
    EXPECT_EQ(levels.received[0].level, 2);
}

TEST_F(PlayerCombatTest, OutsideTheDefaultFieldKillsAreNotCounted) {
    // The stage affects only the pending kill count: the reward hook and the 5 experience still
    // come. Level 5 keeps that experience from being used up by a level-up.
    StageManager::Instance().currentStageType = StageType::summon;
    player->level = 5;
    CountingMonster* monster = MakeMonster(10);
    player->DealDamageAt(monster, player, 0, 50, 1, 0);
    EXPECT_EQ(monster->deathRewards, 1);
    EXPECT_EQ(player->experience, 5);
    EXPECT_EQ(player->pendingKillCount, 0);
}

TEST_F(PlayerCombatTest, CastRunsThroughCastAndAttackPhasesThenCoolsDown) {
    // The skill has a 0.5 s cast, a 0.25 s attack phase, a 2 s cooldown and a range of 3. At about
    // 0.4 s nothing is applied. At 0.55 s the effect has landed, but the state stays CASTING until
    // 0.75 s. At 0.85 s the player is idle, and 0.1 s of the cooldown has passed, leaving about
    // 1.9.
    CountingSkill* skill = AddCountingSkill(1, 0.5f, 0.25f, 2.0f, 3.0f);
    Learn(player, *skill);
    CountingMonster* monster = MakeMonster(100);
    player->SetTarget(monster);
    world->Step();

    EXPECT_TRUE(player->TryUseSkill(0, false, true));
    world->Step();
    EXPECT_EQ(player->state(), EntityState::CASTING);
    world->StepSeconds(0.4);
    EXPECT_EQ(skill->applyCount, 0);
    world->StepSeconds(0.15);
    EXPECT_EQ(skill->applyCount, 1);
    EXPECT_EQ(player->state(), EntityState::CASTING);
    world->StepSeconds(0.3);
    EXPECT_EQ(player->state(), EntityState::IDLE);
    EXPECT_EQ(skill->applyCount, 1);
    // The cooldown runs from the end of the attack phase.
    EXPECT_NEAR(player->skills[0].CooldownRemaining(), 1.9, 0.05);
    EXPECT_FALSE(player->TryUseAutoSkill(0, true));
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_PlayerController_30"));
    // The remaining 1.9 s run out within these 2.1 s, so the same call that was refused before now
    // succeeds.
    world->StepSeconds(2.1);
    EXPECT_TRUE(player->TryUseAutoSkill(0, false));
}

TEST_F(PlayerCombatTest, FailedTargetCheckAtCastEndStartsNoCooldown) {
    CountingSkill* skill = AddCountingSkill(1, 0.2f, 0.1f, 5.0f, 3.0f);
    Learn(player, *skill);
    player->SetTarget(MakeMonster(100));
    world->Step();
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    // Two frames get the cast going but stay well inside its 0.2 s. The target check is then made
    // to fail and the cast finished by hand, so the failure falls exactly at the end of the cast.
    world->Step(2);
    skill->targetCheck = false;
    player->FinishCastSkill(player->skills[0]);
    EXPECT_EQ(player->currentSkill, -1);
    EXPECT_EQ(skill->applyCount, 0);
    EXPECT_EQ(player->skills[0].CooldownRemaining(), 0);
}

TEST_F(PlayerCombatTest, CancelledCastCostsTheFullCooldown) {
    CountingSkill* skill = AddCountingSkill(1, 1.0f, 0.1f, 3.0f, 3.0f);
    Learn(player, *skill);
    // The cast is started directly and the world is never stepped, so the cooldown can be read in
    // full. Unlike a failed target check, which costs nothing, a cancelled cast is charged the
    // whole 3 s.
    player->currentSkill = 0;
    player->StartCastSkill(player->skills[0], 0);
    player->CancelCastSkill();
    EXPECT_NEAR(player->skills[0].CooldownRemaining(), 3.0, 1e-3);
    EXPECT_EQ(player->currentSkill, -1);
    EXPECT_TRUE(player->cancelSkill);
}

TEST_F(PlayerCombatTest, OutOfRangeSkillWalksToReachFirst) {
    CountingSkill* skill = AddCountingSkill(1, 0.1f, 0.1f, 1.0f, 2.0f);
    Learn(player, *skill);
    player->agent = player->gameObject()->AddComponent<NavMeshAgent2D>();
    player->SetTarget(MakeMonster(100, {10, 0}));
    world->Step();
    // True here means the request was accepted, not that the cast began: the target is 10 away and
    // the range is 2, so the slot is queued and the agent sent to the target. It stops 1.6 short,
    // inside the range, so the skill reaches on arrival.
    EXPECT_TRUE(player->TryUseSkill(0, false, false));
    EXPECT_EQ(player->queuedSkillIndex, 0);
    EXPECT_NEAR(player->agent->stoppingDistance(), 1.6f, 1e-4);
    EXPECT_EQ(player->agent->destination(), engine::Vector2(10, 0));
}

TEST_F(PlayerCombatTest, QueuedSkillCastsOnArrivalAndMovingByHandDropsIt) {
    CountingSkill* skill = AddCountingSkill(1, 0.1f, 0.1f, 1.0f, 2.0f);
    Learn(player, *skill);
    player->agent = player->gameObject()->AddComponent<NavMeshAgent2D>();
    player->SetTarget(MakeMonster(100, {6, 0}));
    world->Step();
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    // The frame limit turns a skill that never casts into a failed check instead of an endless
    // loop.
    for (int i = 0; i < 600 && skill->applyCount == 0; ++i) world->Step();
    EXPECT_EQ(skill->applyCount, 1);
    EXPECT_EQ(player->queuedSkillIndex, -1);
    // Walking from 0 towards 6 with a stopping distance of 1.6 ends near 4.4; the extra 0.1 allows
    // for the length of a frame's step.
    EXPECT_LE(player->transform()->position().x, 6.0f - 1.6f + 0.1f);

    world->StepSeconds(2.0);
    // With the 1 s cooldown over, the target is moved to the other side, about 10 away, so the
    // next use has to queue again before the joystick can drop it.
    player->target()->transform()->SetPosition({-6, 0, 0});
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    EXPECT_EQ(player->queuedSkillIndex, 0);
    player->JoyStickMoveDirection = {0, 1};
    world->Step();
    EXPECT_EQ(player->queuedSkillIndex, -1);
    EXPECT_TRUE(player->isClickMove());
}

TEST_F(PlayerCombatTest, SkillKeyCastsTheMappedSlot) {
    CountingSkill* skill = AddCountingSkill(1, 0.1f, 0.1f, 1.0f, 3.0f);
    Learn(player, *skill);
    player->SetTarget(MakeMonster(100));
    world->Step();
    engine::ScriptedInputDevice device;
    engine::Input::SetDevice(&device);
    engine::Input::BindAction("skill_0", {engine::KeyCode::Alpha1});
    device.PressKey(engine::KeyCode::Alpha1);
    // The headless frame loop does not poll input; the application's frame does this first.
    engine::Input::BeginFrame(1.0f / 60);
    world->Step(3);
    // The state is copied before the input is reset, and the reset comes before the function ends,
    // because the input layer was given the address of a local device.
    const EntityState state = player->state();
    engine::Input::ResetForTests();
    EXPECT_EQ(state, EntityState::CASTING);
}

TEST_F(PlayerCombatTest, CardsOfTheAttachedWeaponAndArmourFollowACast) {
    CountingSkill* strike = AddCountingSkill(1, 0.1f, 0.1f, 1.0f, 3.0f);
    CountingSkill* weaponCard = AddCountingSkill(21, 0, 0, 0, 0);
    CountingSkill* armorCard = AddCountingSkill(22, 0, 0, 0, 0);
    CountingSkill* idleCard = AddCountingSkill(23, 0, 0, 0, 0);
    // Registers a monster whose card casts the given skill at the given rate. A rate of 1 makes
    // the draw certain, so the test does not depend on chance.
    auto monster = [](int32_t key, const ScriptableSkill* card, float rate) {
        MonsterInfo info;
        info.intKey = key;
        info.cardCastSkill = card;
        info.cardCastSkillRate = rate;
        ScriptableMonster::Instance().dict[key] = info;
    };
    monster(601, weaponCard, 1.0f);
    monster(602, nullptr, 1.0f);
    monster(603, armorCard, 1.0f);
    monster(604, idleCard, 1.0f);
    // The second weapon holds a card too, but only the attached one counts; 605 has no monster.
    player->equipments = {EquipmentSlot{{7, 1, 1}, 601, 602}, EquipmentSlot{{8, 1, 1}, 604, 0}};
    player->armors = {ArmorSlot{{9, 1, 1}, 605, 603}};
    player->AttachEquipIndex = 7;
    player->AttachArmorIndex = 9;
    Learn(player, *strike);
    player->SetTarget(MakeMonster(100));
    world->Step();

    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    // Stopping on the very frame the strike lands matters: a longer fixed wait could run into the
    // half second after which the second card is applied.
    for (int i = 0; i < 60 && strike->applyCount == 0; ++i) world->Step();
    ASSERT_EQ(strike->applyCount, 1);
    // One card skill is applied at once, the next half a second later.
    EXPECT_EQ(weaponCard->applyCount, 1);
    EXPECT_EQ(armorCard->applyCount, 0);
    world->StepSeconds(0.5);
    EXPECT_EQ(armorCard->applyCount, 1);
    EXPECT_EQ(idleCard->applyCount, 0);
    EXPECT_TRUE(player->cardSkillQueue.empty());

    // A forced summon skill brings no card skill.
    strike->summonForcedSkill = true;
    world->StepSeconds(2.0);
    ASSERT_TRUE(player->TryUseSkill(0, false, false));
    for (int i = 0; i < 60 && strike->applyCount == 1; ++i) world->Step();
    ASSERT_EQ(strike->applyCount, 2);
    // A full second is enough for both cards to have been applied if the forced skill had queued
    // them, so unchanged counts mean that nothing was queued.
    world->StepSeconds(1.0);
    EXPECT_EQ(weaponCard->applyCount, 1);
    EXPECT_EQ(armorCard->applyCount, 1);
}

TEST_F(PlayerCombatTest, CardSkillChanceDecidesTheQueue) {
    CountingSkill* card = AddCountingSkill(21, 0, 0, 0, 0);
    player->FinishCastSkill_applyCardSkill(card, 0.0f);
    player->FinishCastSkill_applyCardSkill(card, 1.0f);
    int won = 0;
    // The world is not stepped, so nothing takes cards out and a longer queue means a won draw.
    // 400 draws at 0.25 average 100 wins with a standard deviation of about 8.7; the tolerance of
    // 35 is about four of these, so a chance failure is very rare.
    for (int i = 0; i < 400; ++i) {
        const size_t before = player->cardSkillQueue.size();
        player->FinishCastSkill_applyCardSkill(card, 0.25f);
        if (player->cardSkillQueue.size() > before) ++won;
    }
    EXPECT_GE(player->cardSkillQueue.size(), 1u);
    EXPECT_NEAR(won, 100, 35);
}

TEST_F(PlayerCombatTest, SleepOrStunNamesTheBuffAsThePlayerReadsIt) {
    CountingSkill* skill = AddCountingSkill(1, 0.1f, 0.1f, 1.0f, 3.0f);
    Learn(player, *skill);
    player->SetTarget(MakeMonster(100));
    BuffSkill* sleep = AddSkillOf<BuffSkill>(75);
    sleep->name = "TestSleep";
    sleep->isSleepBuff = true;
    player->AddOrRefreshBuff(Buff(*sleep, true, 1), false);
    player->TryUseSkill(0, false, true);
    EXPECT_EQ(messages().back(),
              engine::Format(GameUtil::GetLocalizedText("UIConst_PlayerController_26"), sleep->LocalizedName()));
    world->Step(3);
    EXPECT_EQ(skill->applyCount, 0);
    // Movement is refused with the same name, at most once a second.
    player->JoyStickMoveDirection = {1, 0};
    const size_t before = messages().size();
    // The joystick is held through all the frames of this half second, yet the message list grows
    // by one. Longer than a second would let a second message in.
    world->StepSeconds(0.5);
    EXPECT_EQ(messages().size(), before + 1);
    EXPECT_EQ(messages().back(),
              engine::Format(GameUtil::GetLocalizedText("UIConst_PlayerController_27"), sleep->LocalizedName()));
}

TEST_F(PlayerCombatTest, SkillWarpMovesTheActorsAgent) {
    CountingMonster* monster = MakeMonster(100);
    monster->agent = monster->gameObject()->AddComponent<NavMeshAgent2D>();
    Entity::RpcSkillWarp(monster, {4, -2});
    EXPECT_EQ(engine::Vector2(monster->transform()->position()), engine::Vector2(4, -2));
    // Passing no actor must simply do nothing; the test passes if the call returns.
    Entity::RpcSkillWarp(nullptr, {1, 1});
}

TEST_F(PlayerCombatTest, LocalPlayerSidesAgainstMonstersAndPicksOneAsTarget) {
    EXPECT_TRUE(player->IsLocalPlayerTeam());
    EXPECT_TRUE(player->IsLocalPlayerParty());
    CountingMonster* monster = MakeMonster(100, {2, 0});
    EXPECT_NE(monster->IsLocalPlayerTeam(), player->IsLocalPlayerTeam());
}

TEST_F(PlayerCombatTest, WeakerStageIsADebuffOnlyAsATargetCastTargetBuffSkill) {
    struct Case {
        bool targetKind;
        bool targetCast;
        bool debuff;
    };
    // Each case uses two fresh keys, 60 and 61, then 62 and 63, then 64 and 65, so no case finds a
    // skill registered by an earlier one.
    int32_t key = 60;
    for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        player->buffs.clear();
        BuffSkill* weak =
            c.targetKind ? static_cast<BuffSkill*>(AddSkillOf<TargetBuffSkill>(key)) : AddSkillOf<BuffSkill>(key);
        weak->TargetCast = c.targetCast;
        BuffSkill* strong = AddSkillOf<BuffSkill>(key + 1);
        strong->prevBuff = weak;
        key += 2;
        // Adding the strong buff also adds its prevBuff at the same level, here 2. The flag passed
        // for the strong one is false, so a debuff mark on the weak stage comes from its own kind
        // and its TargetCast.
        ASSERT_TRUE(player->AddOrRefreshBuff(Buff(*strong, false, 2), false));
        const int32_t index = player->GetBuffIndexByIntKey(weak->_intKey);
        ASSERT_GE(index, 0);
        EXPECT_EQ(player->buffs[static_cast<size_t>(index)].isDebuff, c.debuff) << c.targetKind << c.targetCast;
        EXPECT_EQ(player->buffs[static_cast<size_t>(index)].level, 2);
    }
}

TEST_F(PlayerCombatTest, BuffChainAndDebuffRules) {
    auto weak = std::make_shared<BuffSkill>();
    weak->_intKey = 70;
    weak->buffTime.baseValue = 10;
    auto strong = std::make_shared<BuffSkill>();
    strong->_intKey = 71;
    strong->buffTime.baseValue = 10;
    strong->prevBuff = weak.get();
    // The table shares ownership of both skills, which keeps the raw prevBuff pointer in the
    // strong one valid.
    ScriptableSkill::dict()[70] = weak;
    ScriptableSkill::dict()[71] = strong;

    // One call leaves two entries, 71 and its earlier stage 70. Adding the same level again is
    // refused, while level 2 raises the existing entries and the count stays at two.
    EXPECT_TRUE(player->AddOrRefreshBuff(Buff(*strong, false, 1), false));
    EXPECT_EQ(player->buffs.size(), 2u);
    EXPECT_FALSE(player->AddOrRefreshBuff(Buff(*strong, false, 1), false));
    EXPECT_TRUE(player->AddOrRefreshBuff(Buff(*strong, false, 2), true));
    EXPECT_EQ(player->buffs.size(), 2u);
    EXPECT_EQ(player->buffs[player->GetBuffIndexByIntKey(71)].level, 2);

    auto poison = std::make_shared<BuffSkill>();
    poison->_intKey = 80;
    poison->buffTime.baseValue = 10;
    ScriptableSkill::dict()[80] = poison;
    EXPECT_TRUE(player->AddOrRefreshBuff(Buff(*poison, true, 1), false));
    // A debuff already in place is not replaced even by a higher level, unlike the buff above:
    // level 3 is refused and level 1 stays.
    EXPECT_FALSE(player->AddOrRefreshBuff(Buff(*poison, true, 3), false));
    EXPECT_EQ(player->buffs[player->GetBuffIndexByIntKey(80)].level, 1);
    EXPECT_TRUE(player->RemoveDeBuff());
    EXPECT_FALSE(player->HasBuff(80));
    // Key 99 is not held, so the two buffs of the chain remain.
    player->RemoveBuff(99);
    EXPECT_EQ(player->buffs.size(), 2u);

    // A player without health accepts no buff, although the poison was removed and would otherwise
    // fit.
    player->Health = 0;
    EXPECT_FALSE(player->AddOrRefreshBuff(Buff(*poison, true, 1), false));
}

TEST_F(PlayerCombatTest, PotionHealsCostsOneAndCoolsDown) {
    auto potion = AddContent<PotionContentItem>(12);
    potion->recovery = 0.3f;
    player->AddContentResource(12, 2, true, false, false);
    player->Health = 10;
    player->TryUseContentItem_Potion(12, true);
    // The factor has to be 0.3f as in the potion: widened to double it differs from 0.3 in the
    // eighth decimal place, more than this comparison forgives.
    EXPECT_DOUBLE_EQ(player->Health, 10 + player->HealthMax() * 0.3f);
    EXPECT_EQ(player->GetContentResourceAmount(12), 1);
    // The second use falls into the cooldown, so it must not consume the remaining potion and
    // leaves a message instead.
    player->TryUseContentItem_Potion(12, true);
    EXPECT_EQ(player->GetContentResourceAmount(12), 1);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_Common_2"));
}

TEST_F(PlayerCombatTest, DeadPlayerRevivesInTheDefaultFieldOnly) {
    // A summon still standing keeps the fight going.
    auto* summon = MakeActor<Summon>({1, 0}, "Summon");
    summon->Health = 10;
    player->spawnSummons[0] = summon;
    player->Health = 0;
    StageManager::Instance().currentStageType = StageType::pvp;
    // Three frames in pvp give a revival every chance to happen and the player stays dead.
    // Changing the stage alone then brings the player back, with no other call.
    world->Step(3);
    EXPECT_EQ(player->state(), EntityState::DEAD);
    StageManager::Instance().currentStageType = StageType::field;
    world->Step(2);
    EXPECT_EQ(player->state(), EntityState::IDLE);
    EXPECT_GT(player->Health, 0);
}

}  // namespace
