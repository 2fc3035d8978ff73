/*
 * Casts the skill that puts a lasting effect on one victim and checks when it strikes, for how
 * much and what ends it. The effect is an object of its own that outlives the cast and strikes
 * through the caster, whose recorded blows give the times and amounts. Its delay and decay time
 * are overwritten between the cast and the first step, so the timings do not depend on the
 * template's values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "game/skills/effects/dot_target_skill_effect.hpp"
#include "game/skills/kinds/dot_target_skill.hpp"
#include "tests/game/skill_kinds_a/kinds_fixture.hpp"

namespace {

using namespace game;

class DotTarget : public kinds_test::KindsTest {
protected:
    DotTargetSkill* skill = nullptr;
    Monster* victim = nullptr;

    void SetUp() override {
        skill = AddSkill<DotTargetSkill>(80, "Venom");
        skill->dotSkillEffectPath = "skills/VenomDot";
        // Level 0 uses 0.5 of the caster's damage, and level 1 uses 0.5 + 0.25 = 0.75.
        skill->damage = {0.5f, 0.25f};
        victim = Enemy({1, 0});
        caster->SetTarget(victim);
    }
    // Casts once and gives the new effect with the template's start delay and decay time replaced.
    DotTargetSkillEffect* Cast(float afterDotTime, float decayTime = 10, int32_t level = 1, Entity* hit = nullptr) {
        const size_t before = Live<DotTargetSkillEffect>().size();
        skill->ApplySkill(caster, level, hit);
        auto effects = Live<DotTargetSkillEffect>();
        // Earlier effects may still be running, so a successful cast shows as one more than
        // before. Otherwise the result is null, which callers must check. Taking back() relies on
        // Live listing the newest last.
        if (effects.size() != before + 1) return nullptr;
        effects.back()->afterDotTime = afterDotTime;
        effects.back()->decayTime = decayTime;
        return effects.back();
    }
    // The world times of the blows, measured from `start`.
    std::vector<double> tickTimes;
    void StepRecording(double start, double seconds) {
        // Blows from before the call are skipped. After that each blow adds its own time, even
        // when several land in one frame.
        size_t seen = caster->blows.size();
        while (engine::Time::time() + kFrame / 2 < start + seconds) {
            world->Step();
            for (; seen < caster->blows.size(); ++seen) tickTimes.push_back(engine::Time::time() - start);
        }
    }
};

TEST_F(DotTarget, TicksFollowTheDelayTheTickAndTheLife) {
    // The life runs from the cast, not from the first tick: with a delay of 0.5 and a life of 3
    // the ticks are 0.5, 1.5 and 2.5, and 3.5 is too late. A tick exactly at the end still lands,
    // as at 3 in the first case, and a negative life leaves just the first tick.
    struct Case {
        float tick;
        float life;
        float after;
        std::vector<double> times;
    } cases[] = {
        {1, 3, 0, {0, 1, 2, 3}},
        {1, 3, 0.5f, {0.5, 1.5, 2.5}},
        {1, -1, 0, {0}},
        {0.5f, 2, 0, {0, 0.5, 1, 1.5, 2}},
    };
    for (const Case& c : cases) {
        skill->DotTick = c.tick;
        skill->DotLife = c.life;
        tickTimes.clear();
        caster->blows.clear();
        const double start = engine::Time::time();
        DotTargetSkillEffect* effect = Cast(c.after);
        ASSERT_NE(effect, nullptr);
        StepRecording(start, 6);
        ASSERT_EQ(tickTimes.size(), c.times.size()) << c.tick << " " << c.life << " " << c.after;
        // Each tick lands in the first frame at or after its time.
        for (size_t i = 0; i < c.times.size(); ++i) EXPECT_NEAR(tickTimes[i], c.times[i] + kFrame, 1e-9) << i;
        EXPECT_TRUE(Live<DotTargetSkillEffect>().empty());
        for (const auto& b : caster->blows) {
            EXPECT_EQ(b.victim, victim);
            EXPECT_EQ(b.attacker, caster);
            EXPECT_EQ(b.key, 80);
            EXPECT_FLOAT_EQ(b.angle, 0);
            EXPECT_DOUBLE_EQ(b.amount, caster->Damage() * 0.75);
        }
    }
}

TEST_F(DotTarget, DecayEndsALongLife) {
    // The decay time takes effect at a tick, not between two: 2.5 with a tick of 1 lasts until 3,
    // while 10 falls on a tick and ends the effect there, well before the life of 20.
    struct Case {
        float decayTime;
        double goneAfter;
    } cases[] = {{10, 10}, {2.5f, 3}};
    skill->DotLife = 20;
    skill->DotTick = 1;
    for (const Case& c : cases) {
        const double start = engine::Time::time();
        engine::Ref<DotTargetSkillEffect> effect = Cast(0, c.decayTime);
        StepTo(start + c.goneAfter - 0.05);
        EXPECT_TRUE(effect) << c.decayTime;
        StepTo(start + c.goneAfter + 0.05);
        EXPECT_FALSE(effect) << c.decayTime;
        world->Step();
    }
}

TEST_F(DotTarget, VictimDeathEndsTheEffectWithoutAFurtherBlow) {
    skill->DotTick = 1;
    skill->DotLife = 5;
    engine::Ref<DotTargetSkillEffect> effect = Cast(0);
    world->StepSeconds(1.5);
    ASSERT_EQ(caster->blows.size(), 2u);
    // Blows have landed at 0 and 1. The effect must go in the next frame, ahead of the tick due at
    // 2.
    victim->Health = 0;
    world->Step();
    EXPECT_FALSE(effect);
    world->StepSeconds(2);
    EXPECT_EQ(caster->blows.size(), 2u);
}

TEST_F(DotTarget, TwoCastsRunSideBySideWithTheirOwnAmounts) {
    skill->DotTick = 1;
    skill->DotLife = 1.5f;
    Cast(0, 10, 0);
    world->StepSeconds(0.5);
    // The first effect's second tick comes after this change and must still use the old attack.
    // Each effect ticks twice in its 1.5 seconds, which gives two blows of each amount.
    caster->baseAttack = 20;
    Cast(0, 10, 0);
    EXPECT_EQ(Live<DotTargetSkillEffect>().size(), 2u);
    world->StepSeconds(3);
    ASSERT_EQ(caster->blows.size(), 4u);
    // Level 0 takes the base value; each amount was fixed when its cast was made.
    std::vector<double> amounts;
    for (const auto& b : caster->blows) amounts.push_back(b.amount);
    const double low = caster->blows[0].amount;
    EXPECT_EQ(std::count(amounts.begin(), amounts.end(), low), 2);
    EXPECT_EQ(std::count(amounts.begin(), amounts.end(), 2 * low), 2);
    EXPECT_GT(low, 0);
}

TEST_F(DotTarget, LinkedUseStrikesTheGivenVictimButNeedsTheCastersOwnTarget) {
    skill->DotTick = 1;
    skill->DotLife = 0.5f;
    Monster* other = Enemy({-2, 0}, 0.5f, "Other");
    Cast(0, 10, 1, other);
    world->StepSeconds(1);
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, other);

    // The victim passed in is alive in both cases, yet a caster with no target, or with a dead
    // one, gets no effect.
    struct Case {
        bool hasTarget;
        double health;
    } refused[] = {{false, 100}, {true, 0}};
    for (const Case& c : refused) {
        victim->Health = c.health;
        caster->SetTarget(c.hasTarget ? victim : nullptr);
        skill->ApplySkill(caster, 1, other);
        EXPECT_TRUE(Live<DotTargetSkillEffect>().empty());
    }
}

TEST_F(DotTarget, SummonWithoutOwnerGivesAnEffectThatLeavesAtOnce) {
    auto* summon = MakeFighter<Summon>({0, 1}, "Player", 0.5f, "Summon");
    world->Step();
    summon->SetTarget(victim);
    skill->ApplySkill(summon, 1, nullptr);
    auto effects = Live<DotTargetSkillEffect>();
    ASSERT_EQ(effects.size(), 1u);
    // The cast still makes an effect, but with no owner to strike through it goes in its first
    // frame, and the victim keeps its full starting health.
    EXPECT_FALSE(effects[0]->ownerCaster);
    engine::Ref<DotTargetSkillEffect> effect = effects[0];
    world->Step();
    EXPECT_FALSE(effect);
    EXPECT_DOUBLE_EQ(victim->Health, 1e6);
}

TEST_F(DotTarget, MissingTemplateIsReported) {
    skill->dotSkillEffectPath = "skills/NoSuchDot";
    engine::LogCapture log;
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_EQ(log.Count("Venom: missing dot Fixed Effect"), 1);
    EXPECT_TRUE(Live<DotTargetSkillEffect>().empty());
}

}  // namespace
