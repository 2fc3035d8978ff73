/*
 * Checks how one hit becomes lost health, by calling DealDamageAt directly on actors with chosen
 * health, elements and buffs. A hit passes through a cap, the critical and element factors, a
 * total cap and the limit of the target's remaining health; the tests pin these steps with exact
 * numbers. Where the returned amount cannot show a step, they read the entry recorded by a
 * DamageEffectController attached to the target. Buffs are defined in the shared skill table first
 * and then put on the actor. The last tests cover stage rules and healing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/core/entity/damage_effect_controller.hpp"
#include "game/skills/definitions/damage_skill.hpp"
#include "tests/game/combat/combat_fixture.hpp"

namespace {

using namespace game;
using actors_test::TestActor;

class DamageRuleTest : public combat_test::CombatTest {
protected:
    // Makes an actor at full health. lastHealthMax gets the same number as baseHealthMax, so that
    // a later read of the maximum sees no change and leaves Health as it was given.
    TestActor* Actor(double health, ElementType attack = ElementType::normal,
                     ElementType defence = ElementType::normal) {
        TestActor* a = MakeActor<TestActor>({0, 0});
        a->baseHealthMax = health;
        a->lastHealthMax = health;
        a->Health = health;
        a->attackElement = attack;
        a->defenceElement = defence;
        return a;
    }
    // The skill table owns the definition, so the returned pointer is good only while the entry
    // stays; a second call with the same key replaces it. The time of 100 keeps the buff from
    // running out within a test.
    BuffSkill* AddBuffSkill(int key) {
        auto skill = std::make_shared<BuffSkill>();
        skill->_intKey = key;
        skill->buffTime.baseValue = 100;
        ScriptableSkill::dict()[key] = skill;
        return skill.get();
    }
    // A buff that adds this critical chance.
    void GiveCritical(Entity* e, float prob) {
        // The key is fixed, so each call replaces the previous critical definition in the table.
        // Callers pass a chance of 2, above certainty, which keeps the result independent of the
        // random roll.
        BuffSkill* s = AddBuffSkill(500);
        s->statInfo.criticalProb.baseValue = prob;
        e->buffs.emplace_back(*s, false, 1);
    }
};

// The rate multiplies the factor only when the attacker has the advantage: fire on grass at rate
// 1.2 gives 1.5 x 1.2 = 1.8, while fire on water stays at 1 even with rate 2. The relation is
// one-way, so grass on fire gives 1 as well.
TEST_F(DamageRuleTest, ElementFactorTable) {
    using E = ElementType;
    struct Case {
        E attack, defence;
        float rate, factor;
    };
    const Case cases[] = {
        {E::normal, E::light, 1, 1.25f}, {E::fire, E::grass, 1, 1.5f},   {E::fire, E::earth, 1, 1.2f},
        {E::water, E::fire, 1, 1.5f},    {E::water, E::earth, 1, 1.2f},  {E::grass, E::water, 1, 1.5f},
        {E::grass, E::earth, 1, 1.2f},   {E::earth, E::normal, 1, 1.2f}, {E::dark, E::fire, 1, 1.25f},
        {E::dark, E::water, 1, 1.25f},   {E::dark, E::grass, 1, 1.25f},  {E::light, E::dark, 1, 1.5f},
        {E::fire, E::grass, 1.2f, 1.8f}, {E::fire, E::water, 2, 1},      {E::grass, E::fire, 1, 1},
        {E::dark, E::light, 1, 1},       {E::light, E::light, 3, 1},     {E::normal, E::normal, 2, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Entity::GetElementDamageRate(c.attack, c.defence, c.rate), c.factor)
            << static_cast<int>(c.attack) << " on " << static_cast<int>(c.defence);
}

TEST_F(DamageRuleTest, NonCriticalFireOnGrassRemovesOneAndAHalf) {
    TestActor* attacker = Actor(100, ElementType::fire);
    TestActor* target = Actor(1000, ElementType::normal, ElementType::grass);
    // After the two actors come the skill key, the damage and the hit count. Fire on grass turns
    // 100 into 150, which is both returned and taken from the 1000 health.
    EXPECT_DOUBLE_EQ(attacker->DealDamageAt(target, attacker, 0, 100, 1, 0), 150);
    EXPECT_DOUBLE_EQ(target->Health, 850);
    // A hit puts both sides into battle, not just the one that was struck.
    EXPECT_EQ(target->battleModeType, BattleModeType::AllSkill);
    EXPECT_EQ(attacker->battleModeType, BattleModeType::AllSkill);
}

TEST_F(DamageRuleTest, CriticalAndCapsTable) {
    struct Case {
        const char* name;
        double damage;
        float critical;
        ElementType attack, defence;
        double health;
        double removed;
    };
    // A critical multiplies by 1.5, and an element advantage multiplies again: 100 x 1.5 x 1.5 =
    // 225. The cap of 1e18 applies to the incoming damage and once more after the critical, so
    // 1e18 with a critical stays 1e18. Health of 1e30 keeps the last limit, the target's remaining
    // health, out of the rows that test the others.
    const Case cases[] = {
        {"plain", 100, 0, ElementType::normal, ElementType::normal, 1e30, 100},
        {"critical", 100, 2, ElementType::normal, ElementType::normal, 1e30, 150},
        {"critical on advantage", 100, 2, ElementType::light, ElementType::dark, 1e30, 225},
        {"capped before element", 1e30, 0, ElementType::normal, ElementType::normal, 1e30, 1e18},
        {"critical capped", 1e18, 2, ElementType::normal, ElementType::normal, 1e30, 1e18},
        {"no more than health", 500, 0, ElementType::normal, ElementType::normal, 120, 120},
        {"nothing for zero", 0, 2, ElementType::normal, ElementType::normal, 100, 0},
        {"nothing for negative", -5, 0, ElementType::normal, ElementType::normal, 100, 0},
        {"nothing for NaN", std::nan(""), 0, ElementType::normal, ElementType::normal, 100, 0},
    };
    for (const Case& c : cases) {
        // Both actors are new for each row, so lost health and critical buffs do not carry over to
        // the next one.
        TestActor* attacker = Actor(100, c.attack);
        if (c.critical > 0) GiveCritical(attacker, c.critical);
        TestActor* target = Actor(c.health, ElementType::normal, c.defence);
        EXPECT_DOUBLE_EQ(attacker->DealDamageAt(target, attacker, 0, c.damage, 1, 0), c.removed) << c.name;
    }
}

// The incoming 1e30 is first cut to 1e18, and the factor of 150 raises it to 1.5e20. A total cap
// applied before the factor would let that larger number through.
TEST_F(DamageRuleTest, TotalCapAppliesAfterTheElementFactor) {
    TestActor* attacker = Actor(100, ElementType::light);
    BuffSkill* s = AddBuffSkill(501);
    s->statInfo.addElementRate.baseValue = 99;  // factor 1.5 x 100 = 150
    attacker->buffs.emplace_back(*s, false, 1);
    TestActor* target = Actor(1e30, ElementType::normal, ElementType::dark);
    auto* texts = target->gameObject()->AddComponent<DamageEffectController>();
    // Adding the component is not enough; the target reports its numbers through this pointer, so
    // it must be set before the hit.
    target->damageEffectController = texts;
    attacker->DealDamageAt(target, attacker, 0, 1e30, 1, 0);
    ASSERT_EQ(texts->damageEffectInfos.size(), 1u);
    EXPECT_DOUBLE_EQ(texts->damageEffectInfos[0].damageAmount, Entity::MAX_TOTAL_DAMAGE);
}

TEST_F(DamageRuleTest, CriticalNumberIsShownAsCritical) {
    TestActor* attacker = Actor(100);
    GiveCritical(attacker, 2);
    TestActor* target = Actor(1000);
    auto* texts = target->gameObject()->AddComponent<DamageEffectController>();
    target->damageEffectController = texts;
    // The hit count passed is 0, to reach the lower limit on shown hits. The key 7 is carried
    // through to the number unchanged.
    attacker->DealDamageAt(target, attacker, 7, 10, 0, 0.5f);
    ASSERT_EQ(texts->damageEffectInfos.size(), 1u);
    EXPECT_EQ(texts->damageEffectInfos[0].damageEffectType, DamageEffectType::Crit);
    EXPECT_EQ(texts->damageEffectInfos[0].hitCount, 1);  // at least one hit is shown
    EXPECT_EQ(texts->damageEffectInfos[0].skillIntKey, 7);
}

TEST_F(DamageRuleTest, OverHitCountOneDoublesTheHitsWithoutMoreDamage) {
    auto skill = std::make_shared<DamageSkill>();
    skill->_intKey = 40;
    skill->CriticalOverHitCount = 1;
    ScriptableSkill::dict()[40] = skill;
    TestActor* attacker = Actor(100);
    GiveCritical(attacker, 2);
    TestActor* target = Actor(1000);
    auto* texts = target->gameObject()->AddComponent<DamageEffectController>();
    target->damageEffectController = texts;
    // The 150 is the plain critical, 100 x 1.5. The over-hit count of 1 adds the 3 hits once more,
    // making 6 on the shown number, and leaves the damage alone.
    EXPECT_DOUBLE_EQ(attacker->DealDamageAt(target, attacker, 40, 100, 3, 0), 150);
    ASSERT_EQ(texts->damageEffectInfos.size(), 1u);
    EXPECT_EQ(texts->damageEffectInfos[0].hitCount, 6);
}

TEST_F(DamageRuleTest, SleepDoublesOnceAndEnds) {
    TestActor* attacker = Actor(100);
    TestActor* target = Actor(1000);
    BuffSkill* sleep = AddBuffSkill(600);
    sleep->isSleepBuff = true;
    target->buffs.emplace_back(*sleep, true, 1);
    // The first hit is doubled from 50 to 100 and removes the sleep buff; the second, equal hit
    // finds no buff and takes 50.
    EXPECT_DOUBLE_EQ(attacker->DealDamageAt(target, attacker, 0, 50, 1, 0), 100);
    EXPECT_TRUE(target->buffs.empty());
    EXPECT_DOUBLE_EQ(attacker->DealDamageAt(target, attacker, 0, 50, 1, 0), 50);
}

TEST_F(DamageRuleTest, IllusionMissesAboutHalfAndStillStartsBattle) {
    TestActor* attacker = Actor(100);
    BuffSkill* illusion = AddBuffSkill(601);
    illusion->isIllusionBuff = true;
    attacker->buffs.emplace_back(*illusion, true, 1);
    // The fixed seed makes the sequence of misses repeatable from run to run.
    engine::Random::InitState(7);
    int misses = 0;
    for (int i = 0; i < 400; ++i) {
        TestActor* target = Actor(1000);
        if (attacker->DealDamageAt(target, attacker, 0, 10, 1, 0) == 0) {
            ++misses;
            EXPECT_EQ(target->battleModeType, BattleModeType::AllSkill);
        }
    }
    // At an even chance, 400 tries give 200 misses with a standard deviation of 10, so the limits
    // lie five deviations away on either side and leave room for a change in how many random
    // numbers are drawn.
    EXPECT_GT(misses, 150);
    EXPECT_LT(misses, 250);
}

TEST_F(DamageRuleTest, DeadTargetTakesNothing) {
    TestActor* attacker = Actor(100);
    TestActor* target = Actor(10);
    target->Health = 0;
    EXPECT_DOUBLE_EQ(attacker->DealDamageAt(target, attacker, 0, 10, 1, 0), 0);
    // Unlike a missed hit, which returns 0 too, a hit on a dead target does not start a battle.
    EXPECT_EQ(target->battleModeType, BattleModeType::None);
}

TEST_F(DamageRuleTest, DefaultFieldSparesOtherPlayersAndCountsNoDungeonDamage) {
    Player* local = MakeLocalPlayer();
    local->Health = 100;
    StageManager::Instance().currentStageType = StageType::field;
    engine::GameObject* go = world->Create("Other");
    auto* other = go->AddComponent<Player>();
    // Full health at the other player's own maximum, so reading the maximum later rescales nothing.
    other->Health = other->HealthMax();
    // Assigned a second time because reading the maximum can itself rescale Health; by now the
    // maximum has settled.
    other->Health = other->HealthMax();
    const double before = other->Health;
    // The qualified call runs Entity's version even where Player overrides it. The return value is
    // the computed 30 although the other player loses nothing, so a caller cannot take it as proof
    // of lost health.
    EXPECT_DOUBLE_EQ(local->Entity::DealDamageAt(other, local, 0, 30, 1, 0), 30);
    EXPECT_DOUBLE_EQ(other->Health, before);
    // The local player's damage is summed only in the dungeons.
    EXPECT_DOUBLE_EQ(StageManager::Instance().localPlayerDamage, 0);
}

TEST_F(DamageRuleTest, PvpDropsTheFraction) {
    StageManager::Instance().currentStageType = StageType::pvp;
    TestActor* attacker = Actor(100);
    TestActor* target = Actor(1000);
    // In the pvp stage 10.7 is cut down to 10, not rounded to 11.
    EXPECT_DOUBLE_EQ(attacker->DealDamageAt(target, attacker, 0, 10.7, 1, 0), 10);
}

TEST_F(DamageRuleTest, HealClampsToMaximumAndSkipsTheDead) {
    TestActor* a = Actor(100);
    a->Health = 90;
    a->AddHpAt(a, 50.0);
    EXPECT_DOUBLE_EQ(a->Health, 100);
    a->Health = 0;
    a->AddHpAt(a, 50.0);
    EXPECT_DOUBLE_EQ(a->Health, 0);
    a->Health = 10;
    // This overload adds a share of the maximum to the flat amount: 10 + 0 + 0.5 x 100 = 60.
    a->AddHpAt(a, 0, 0.5, 1);
    EXPECT_DOUBLE_EQ(a->Health, 60);
}

}  // namespace
