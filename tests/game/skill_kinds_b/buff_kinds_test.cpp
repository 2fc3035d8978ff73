/*
 * Checks who receives a buff, a debuff or a dispel from a single-target skill and from an area
 * skill, and how long the effect lasts. The tests flip flags such as TargetCast and Dispel on two
 * shared skills to select the behaviour, apply them, then read the buff lists of the entities
 * around the caster. Where the caster itself must not be counted, it is first moved to layer 0,
 * out of the area search.
 */
#include <gtest/gtest.h>

#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/kinds/buff_skills.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/skill_kinds_b/kinds_b_fixture.hpp"

namespace {

using namespace game;
using kinds_b_test::AllyActor;

class BuffKinds : public kinds_b_test::KindsTest {
protected:
    TargetBuffSkill* single = nullptr;
    AreaBuffSkill* area = nullptr;
    AllyActor* caster = nullptr;

    void SetUp() override {
        single = Add<TargetBuffSkill>(90);
        // Level 1 gives 10 + 2 = 12 seconds, so the buffs outlast the short waits in these tests.
        single->buffTime = {10, 2};
        single->castRange = 2;
        area = Add<AreaBuffSkill>(91);
        area->buffTime = {10, 2};
        area->castRange = 3;
        area->hitSkillAnimationPath = "skills/CastSpark";
        area->hitSkillAnimatPlayTime = 0.5f;
        caster = Ally({0, 0});
    }
    // An ally whose effect mount the hit animations appear at.
    AllyActor* Mounted(engine::Vector2 at) {
        AllyActor* a = Ally(at);
        a->_effectMount = world->Create("Mount", a->transform())->transform();
        return a;
    }
    size_t HitAnimations() const { return All<SkillEffectAnimation>().size(); }
    BuffSkill* Debuff(int32_t key) {
        auto* d = Add<TargetBuffSkill>(key);
        d->TargetCast = true;
        return d;
    }
};

// With TargetCast set, a cast without a target does nothing and does not fall back on the caster.
// Distance is no obstacle: the enemy at 100 is accepted despite a castRange of 2, and the
// destination stays at the origin.
TEST_F(BuffKinds, ADebuffNeedsALiveTargetButNoRange) {
    single->TargetCast = true;
    EXPECT_FALSE(single->CheckTarget(caster));
    single->ApplySkill(caster, 1, nullptr);
    EXPECT_TRUE(caster->buffs.empty());

    Monster* far = Enemy({100, 0});
    caster->SetTarget(far);
    EXPECT_TRUE(single->CheckTarget(caster));
    engine::Vector2 destination;
    EXPECT_TRUE(single->CheckDistance(caster, 1, destination));
    EXPECT_EQ(destination, engine::Vector2(0, 0));
    single->ApplySkill(caster, 1, nullptr);
    ASSERT_EQ(far->buffs.size(), 1u);
    EXPECT_TRUE(far->buffs[0].isDebuff);
    EXPECT_TRUE(caster->buffs.empty());

    far->Health = 0;
    EXPECT_FALSE(single->CheckTarget(caster));
    caster->Health = 0;
    single->ApplySkill(caster, 1, nullptr);
    EXPECT_EQ(far->buffs.size(), 1u);
}

TEST_F(BuffKinds, ABuffRestartsWhenCastAgainWhileADebuffKeepsRunning) {
    single->ApplySkill(caster, 1, nullptr);
    ASSERT_EQ(caster->buffs.size(), 1u);
    EXPECT_FALSE(caster->buffs[0].isDebuff);
    const double firstEnd = caster->buffs[0].buffTimeEnd;
    world->StepSeconds(2);
    single->ApplySkill(caster, 1, nullptr);
    ASSERT_EQ(caster->buffs.size(), 1u);
    // The second cast comes 2 seconds later and moves the end by about as much; 1.5 leaves room
    // for frame rounding.
    EXPECT_GT(caster->buffs[0].buffTimeEnd, firstEnd + 1.5);

    // The same skill now acts as a debuff. Casting it again must leave the end time exactly as it
    // was, so repeated casts can't prolong it.
    single->TargetCast = true;
    Monster* m = Enemy({3, 0});
    caster->SetTarget(m);
    single->ApplySkill(caster, 1, nullptr);
    const double debuffEnd = m->buffs.at(0).buffTimeEnd;
    world->StepSeconds(2);
    single->ApplySkill(caster, 1, nullptr);
    ASSERT_EQ(m->buffs.size(), 1u);
    EXPECT_DOUBLE_EQ(m->buffs[0].buffTimeEnd, debuffEnd);
}

TEST_F(BuffKinds, AreaBuffReachesAlliesOnceAndAnimatesOnlyThoseNewlyBuffed) {
    UIOption::ShowSkillEffect = 1;
    std::vector<AllyActor*> allies = {Mounted({1, 0}), Mounted({0, 1}), Mounted({-1, 0})};
    Monster* enemy = Enemy({0.5f, 0.5f});
    // One of the three allies already has the buff, so only two hit animations may appear although
    // all three end up buffed.
    allies[1]->AddOrRefreshBuff(Buff(*area, false, 1), false);
    caster->gameObject()->layer = 0;
    area->ApplySkill(caster, 1, nullptr);
    for (AllyActor* a : allies) EXPECT_TRUE(a->HasBuff(91));
    EXPECT_FALSE(enemy->HasBuff(91));
    EXPECT_EQ(HitAnimations(), 2u);

    // A second caster giving the same buff leaves one buff of that key.
    AllyActor* other = Ally({0.2f, 0.2f});
    other->gameObject()->layer = 0;
    area->ApplySkill(other, 1, nullptr);
    // Buffs are told apart by key and not by caster, so the second cast adds no entry.
    for (AllyActor* a : allies) EXPECT_EQ(a->buffs.size(), 1u);
}

TEST_F(BuffKinds, DispelRemovesDebuffsOnlyAndAnimatesOnlyWhereSomethingWent) {
    UIOption::ShowSkillEffect = 1;
    area->Dispel = true;
    caster->gameObject()->layer = 0;
    AllyActor* poisoned = Mounted({1, 0});
    AllyActor* clean = Mounted({-1, 0});
    poisoned->AddOrRefreshBuff(Buff(*Debuff(92), true, 1), false);
    poisoned->AddOrRefreshBuff(Buff(*Debuff(93), true, 1), false);
    // This ordinary buff must survive while the two debuffs above go. Dispelling also replaces the
    // skill's usual effect, so buff 91 is not handed out.
    poisoned->AddOrRefreshBuff(Buff(*single, false, 1), false);
    clean->AddOrRefreshBuff(Buff(*single, false, 1), false);
    area->ApplySkill(caster, 1, nullptr);
    ASSERT_EQ(poisoned->buffs.size(), 1u);
    EXPECT_EQ(poisoned->buffs[0].buffIntKey, 90);
    EXPECT_EQ(clean->buffs.size(), 1u);
    EXPECT_FALSE(poisoned->HasBuff(91));
    EXPECT_EQ(HitAnimations(), 1u);
}

// All 40 allies stand within 0.4 of each other and well inside the range of 3, so only the cap
// decides. The first 28 created are served: index 27 is in and 28 is out. On its usual layer the
// caster could take one of those places.
TEST_F(BuffKinds, AtMostTwentyEightCollidersAreConsidered) {
    caster->gameObject()->layer = 0;
    std::vector<AllyActor*> allies;
    for (int i = 0; i < 40; ++i) allies.push_back(MakeFighter<AllyActor>({0.01f * static_cast<float>(i), 1}, "Player"));
    world->Step();
    area->ApplySkill(caster, 1, nullptr);
    int buffed = 0;
    for (AllyActor* a : allies) buffed += a->HasBuff(91) ? 1 : 0;
    EXPECT_EQ(buffed, 28);
    EXPECT_TRUE(allies[27]->HasBuff(91));
    EXPECT_FALSE(allies[28]->HasBuff(91));
}

TEST_F(BuffKinds, ABuffCarriesTheLevelItWasGivenAt) {
    single->ApplySkill(caster, 5, nullptr);
    ASSERT_EQ(caster->buffs.size(), 1u);
    EXPECT_EQ(caster->buffs[0].level, 5);
    // 10 + 2 * 5 = 20 seconds at level 5.
    EXPECT_FLOAT_EQ(caster->buffs[0].buffMaxTime, 20.0f);
    EXPECT_NEAR(caster->buffs[0].BuffTimeRemaining(), 20.0f, 1e-3);
}

// Both an ally and an enemy stand 1 away, inside the range, so empty lists come from the flags and
// not from distance. Each flag is tried alone.
TEST_F(BuffKinds, AreaDebuffsAndCancelsSearchTheOpposingSideAndReachNobody) {
    AllyActor* ally = Ally({1, 0});
    Monster* enemy = Enemy({-1, 0});
    struct Case {
        bool targetCast, cancel;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        area->TargetCast = c.targetCast;
        area->CancleBuff = c.cancel;
        area->ApplySkill(caster, 1, nullptr);
        EXPECT_TRUE(ally->buffs.empty());
        EXPECT_TRUE(enemy->buffs.empty());
        EXPECT_TRUE(caster->buffs.empty());
    }
    // The area skill needs no target, and its check accepts even a null caster.
    EXPECT_TRUE(area->CheckTarget(nullptr));
}

// Here the caster keeps its layer and so receives its own area buff along with both allies. A list
// size of one shows that a full cast cycle applies the skill a single time.
TEST_F(BuffKinds, CastsThroughTheCastCycleHandOutTheirBuffsOnce) {
    area->castTime = 0.2f;
    AllyActor* a = Ally({1, 0});
    AllyActor* b = Ally({0, -1});
    Monster* enemy = Enemy({0, 1});
    Cast(caster, *area);
    for (AllyActor* e : {caster, a, b}) {
        ASSERT_EQ(e->buffs.size(), 1u);
        EXPECT_EQ(e->buffs[0].buffIntKey, 91);
    }
    EXPECT_TRUE(enemy->buffs.empty());

    single->TargetCast = true;
    single->castTime = 0.2f;
    caster->SetTarget(enemy);
    Cast(caster, *single, 3);
    ASSERT_EQ(enemy->buffs.size(), 1u);
    EXPECT_TRUE(enemy->buffs[0].isDebuff);
    EXPECT_EQ(enemy->buffs[0].level, 3);
}

}  // namespace
