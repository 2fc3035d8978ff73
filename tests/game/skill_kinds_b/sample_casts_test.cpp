/*
 * Loads the shipped skill files and casts several area skills by name, then reads the outcome from
 * the caster's recorded blows, health rates and buff lists. SetUp fills the skill registry first,
 * because Sample looks each skill up there. Damage is judged by which enemies were struck, healing
 * and buffs by which side they reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/skill_kinds_b/kinds_b_fixture.hpp"
#include "engine/assets/content_root.hpp"

namespace {

using namespace game;
using kinds_b_test::AllyActor;

// The shipped sample skills of the area kinds, each cast once through the cast cycle.
class SampleAreaCasts : public kinds_b_test::KindsTest {
protected:
    void SetUp() override {
        std::vector<std::string> problems;
        ASSERT_TRUE(ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems))
            << (problems.empty() ? "" : problems[0]);
        caster = Ally({0, 0});
        caster->baseAttack = 10;
        caster->lookDirection = engine::Vector2::right();
    }
    const ScriptableSkill& Sample(const char* name) {
        const ScriptableSkill* s = ScriptableSkill::FindByName(name);
        EXPECT_TRUE(s) << name;
        return *s;
    }
    AllyActor* caster = nullptr;
};

TEST_F(SampleAreaCasts, DamageSamplesStrikeTheEnemiesAroundTheirPoint) {
    Monster* target = Enemy({3, 0});
    Monster* beside = Enemy({3, 0.8f});
    Monster* far = Enemy({-6, 0});
    caster->SetTarget(target);
    Cast(caster, Sample("PlayerGroundSmash"));
    EXPECT_EQ(caster->HitsOn(target), 1u);
    EXPECT_EQ(caster->HitsOn(beside), 1u);
    EXPECT_EQ(caster->HitsOn(far), 0u);

    // The whirlwind spins around the caster.
    caster->blows.clear();
    Monster* close = Enemy({1, 0});
    Cast(caster, Sample("PlayerWhirlwind"));
    EXPECT_EQ(caster->HitsOn(close), 1u);
    EXPECT_EQ(caster->HitsOn(far), 0u);
}

TEST_F(SampleAreaCasts, HealAndBuffSamplesReachTheCastersSide) {
    AllyActor* ally = Ally({1, 0});
    Monster* enemy = Enemy({-1, 0});
    // Starting everyone at half health leaves room to heal, so each cast shows as a rate: 0.5
    // rises to 0.6 with the first and to 0.8 with the second.
    for (Entity* e : std::initializer_list<Entity*>{caster, ally, enemy}) e->Health = e->HealthMax() * 0.5;
    Cast(caster, Sample("PlayerHealingRain"));
    EXPECT_NEAR(caster->GetHealthRate(), 0.6, 1e-6);
    EXPECT_NEAR(ally->GetHealthRate(), 0.6, 1e-6);
    EXPECT_NEAR(enemy->GetHealthRate(), 0.5, 1e-6);
    Cast(caster, Sample("PlayerMending"));
    EXPECT_NEAR(caster->GetHealthRate(), 0.8, 1e-6);
    EXPECT_NEAR(ally->GetHealthRate(), 0.8, 1e-6);

    const ScriptableSkill& rally = Sample("PlayerRally");
    Cast(caster, rally);
    EXPECT_TRUE(caster->HasBuff(rally._intKey));
    EXPECT_TRUE(ally->HasBuff(rally._intKey));
    EXPECT_FALSE(enemy->HasBuff(rally._intKey));

    const ScriptableSkill& weaken = Sample("PlayerWeaken");
    caster->SetTarget(enemy);
    Cast(caster, weaken);
    ASSERT_TRUE(enemy->HasBuff(weaken._intKey));
    // back() needs a non-empty list, which the ASSERT above ensures by ending the test when the
    // debuff did not land.
    EXPECT_TRUE(enemy->buffs.back().isDebuff);
}

}  // namespace
