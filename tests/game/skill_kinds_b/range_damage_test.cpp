/*
 * Tests a skill that damages enemies in a circle around the target or the caster. One path strikes
 * the enemies in the order found, up to maxTarget, with damage raised by their number; the other
 * spreads a fixed number of hits at random over a drawn pool. Most tests call ApplySkill directly
 * and read the caster's recorded blows, so their count, order and amounts show which path ran and
 * how. Enemies get a very large health so that they outlive repeated casts.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.hpp"
#include "game/skills/kinds/buff_skills.hpp"
#include "game/skills/kinds/range_damage_skill.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/skill_kinds_b/kinds_b_fixture.hpp"

namespace {

using namespace game;
using kinds_b_test::AllyActor;

class RangeDamage : public kinds_b_test::KindsTest {
protected:
    RangeDamageSkill* skill = nullptr;
    AllyActor* caster = nullptr;

    void SetUp() override {
        skill = Add<RangeDamageSkill>(70);
        skill->castRange = 5;
        skill->castTime = 0.2f;
        skill->hitRange = 1.5f;
        skill->effectPath = "skills/HealBurst";
        caster = Ally({0, 0});
        caster->baseAttack = 10;
    }
    // The damage of one hit without any rise for a crowd, used as the base of the expected
    // amounts.
    double Plain() const { return caster->Damage() * skill->damage.GetValue(1); }
    std::vector<OneTimeTargetSkillEffect*> Effects() const { return All<OneTimeTargetSkillEffect>(); }
};

TEST_F(RangeDamage, ACastHitsEveryLiveEnemyInTheCircleOnTheTargetOnce) {
    Monster* target = Enemy({4, 0});
    Monster* beside = Enemy({4.8f, 0.5f});
    Monster* away = Enemy({8, 0});
    // It lies 0.5 from the target, inside the radius of 1.5, so only being dead spares it.
    Monster* dead = Enemy({3.5f, 0}, 0);
    caster->SetTarget(target);
    Cast(caster, *skill);
    EXPECT_EQ(caster->HitsOn(target), 1u);
    // This enemy is about 0.94 from the target but 4.8 from the caster, so the circle has to lie
    // on the target.
    EXPECT_EQ(caster->HitsOn(beside), 1u);
    EXPECT_EQ(caster->HitsOn(away), 0u);
    EXPECT_EQ(caster->HitsOn(dead), 0u);
    EXPECT_LT(target->Health, 1e6);
    for (const auto& b : caster->blows) EXPECT_EQ(b.key, 70);
    // The effect is shown on the target before the blows.
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->target.get(), target->transform());
}

TEST_F(RangeDamage, TheCircleLiesOnTheCasterWhenSelfCentredFullScreenOrWithoutATarget) {
    struct Case {
        const char* what;
        bool self, follow, target;
        bool effectOnCaster;
    } cases[] = {{"self-centred", true, false, true, true},
                 {"full screen", false, true, true, false},
                 {"no target, no flag", false, false, false, false}};
    // With a radius of 1.5 around the caster, the enemy at 1 is hit and the one at 4 is not. A
    // circle on the target would give the opposite result.
    Monster* near = Enemy({1, 0});
    Monster* far = Enemy({4, 0});
    for (const Case& c : cases) {
        caster->blows.clear();
        skill->castTargetSelft = c.self;
        skill->IsFollow = c.follow;
        caster->SetTarget(c.target ? far : nullptr);
        skill->ApplySkill(caster, 1, nullptr);
        EXPECT_EQ(caster->HitsOn(near), 1u) << c.what;
        EXPECT_EQ(caster->HitsOn(far), 0u) << c.what;
        for (OneTimeTargetSkillEffect* e : Effects()) {
            // Only the self-centred cast ties its effect to the caster; in the other two rows the
            // effect has no target to follow.
            if (c.effectOnCaster)
                EXPECT_EQ(e->target.get(), caster->transform()) << c.what;
            else
                EXPECT_FALSE(e->target) << c.what;
            // Effects remain in the scene, so each row removes its own before the next one looks
            // at them.
            engine::Object::Destroy(e->gameObject());
        }
        world->Step();
    }
    EXPECT_TRUE(skill->IsSelfCentered() == false);
    skill->castTargetSelft = true;
    EXPECT_TRUE(skill->IsSelfCentered());
}

TEST_F(RangeDamage, TargetCheckNeedsATargetUnlessFullScreen) {
    Monster* m = Enemy({3, 0});
    // Unlike the ground strike, castTargetSelft alone does not pass this check without a target;
    // only IsFollow does.
    ExpectTargetChecks(*skill, caster, m,
                       {{false, false, false, false},
                        {false, true, false, false},
                        {true, false, false, true},
                        {false, false, true, true}});

    engine::Vector2 destination;
    caster->lookDirection = engine::Vector2::right();
    caster->SetTarget(nullptr);
    EXPECT_TRUE(skill->CheckDistance(caster, 1, destination));
    // Without a target the destination is one step along the look direction. With one it is the
    // target's position, and then the cast range counts.
    EXPECT_EQ(destination, engine::Vector2(1, 0));
    caster->SetTarget(m);
    EXPECT_TRUE(skill->CheckDistance(caster, 1, destination));
    EXPECT_EQ(destination, engine::Vector2(3, 0));
    skill->castRange = 1.9f;
    EXPECT_FALSE(skill->CheckDistance(caster, 1, destination));
}

TEST_F(RangeDamage, AtMostSixtyCollidersAreConsidered) {
    std::vector<Monster*> crowd;
    // The crowd spans x from 0 to 0.69 at y = 1, at most about 1.22 from the caster. All seventy
    // are in reach, so the missing ten blows come from the limit on colliders.
    for (int i = 0; i < 70; ++i) crowd.push_back(MakeMonster({0.01f * static_cast<float>(i), 1}));
    world->Step();
    for (Monster* m : crowd) m->Health = 1e6;
    skill->castTargetSelft = true;
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_EQ(caster->blows.size(), 60u);
}

TEST_F(RangeDamage, TheTargetLimitTakesTheFirstLiveEnemiesAndPassesOverTheCastersSide) {
    // Two of the caster's side stand on the searched layer, found ahead of the enemies.
    AllyActor* ownA = Ally({0.2f, 1}, 1e6, "Monster");
    AllyActor* ownB = Ally({0.3f, 1}, 1e6, "Monster");
    std::vector<Monster*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(Enemy({0.1f * static_cast<float>(i), 1}));
    skill->castTargetSelft = true;
    skill->maxTarget = 3;
    skill->ApplySkill(caster, 1, nullptr);
    // The two allies use up none of the three places: the blows go to the first three enemies in
    // order of creation.
    ASSERT_EQ(caster->blows.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(caster->blows[static_cast<size_t>(i)].victim, enemies[static_cast<size_t>(i)]);
    EXPECT_EQ(caster->HitsOn(ownA) + caster->HitsOn(ownB), 0u);
}

TEST_F(RangeDamage, CrowdedCirclesRaiseEveryHit) {
    struct Case {
        float rate;
        int enemies;
        int32_t maxTarget;
        double factor;
    } cases[] = {{0.2f, 1, 0, 1.0}, {0.2f, 5, 0, 1.8}, {0.2f, 5, 2, 1.2}, {0.0f, 5, 0, 1.0}};
    skill->castTargetSelft = true;
    for (const Case& c : cases) {
        std::vector<Monster*> enemies;
        for (int i = 0; i < c.enemies; ++i) enemies.push_back(Enemy({0.1f * static_cast<float>(i), 1}));
        skill->overlapTargetAddDamageRate = c.rate;
        skill->maxTarget = c.maxTarget;
        caster->blows.clear();
        skill->ApplySkill(caster, 1, nullptr);
        ASSERT_FALSE(caster->blows.empty());
        for (const auto& b : caster->blows) EXPECT_NEAR(b.amount, Plain() * c.factor, 1e-4) << c.enemies;
        // Enemies left standing would join the next row's crowd and raise its factor.
        for (Monster* m : enemies) engine::Object::Destroy(m->gameObject());
        world->Step();
    }
}

TEST_F(RangeDamage, ANegativeRiseDealsNothingButStillCountsAndCarriesTheLinkedSkills) {
    auto* mark = Add<TargetBuffSkill>(71);
    // The linked buff is meant for the enemy struck, so HasBuff shows which enemies the hits
    // reached.
    mark->TargetCast = true;
    skill->linkSkills = {mark};
    skill->castTargetSelft = true;
    // With two enemies struck the factor would be 1 - 2 * (2 - 1) = -1, which would heal them. The
    // amount stops at 0 instead.
    skill->overlapTargetAddDamageRate = -2;
    skill->maxTarget = 2;
    std::vector<Monster*> enemies;
    for (int i = 0; i < 3; ++i) enemies.push_back(Enemy({0.1f * static_cast<float>(i), 1}));
    skill->ApplySkill(caster, 1, nullptr);
    // Blows worth nothing are still dealt and still use up the limit, so the third enemy gets
    // neither blow nor buff.
    ASSERT_EQ(caster->blows.size(), 2u);
    for (const auto& b : caster->blows) EXPECT_EQ(b.amount, 0.0);
    EXPECT_TRUE(enemies[0]->HasBuff(71));
    EXPECT_TRUE(enemies[1]->HasBuff(71));
    EXPECT_FALSE(enemies[2]->HasBuff(71));
    EXPECT_DOUBLE_EQ(enemies[0]->Health, 1e6);
}

TEST_F(RangeDamage, RandomOverlapSpreadsAFixedNumberOfHitsOverTheDrawnPool) {
    skill->castTargetSelft = true;
    skill->isOverlabRandomTarget = true;
    std::vector<Monster*> enemies;
    for (int i = 0; i < 5; ++i) enemies.push_back(Enemy({0.1f * static_cast<float>(i), 1}));
    struct Case {
        int32_t count, maxTarget;
        size_t hits, maxDistinct;
    } cases[] = {{0, 0, 0, 0}, {10, 2, 10, 2}, {7, 0, 7, 5}, {4, 9, 4, 4}};
    for (const Case& c : cases) {
        for (uint32_t seed : {1u, 2u, 3u}) {
            // Fixed seeds make each draw repeatable, and three of them keep the result from
            // resting on one lucky draw.
            engine::Random::InitState(seed);
            skill->overlabRandomTargetCount = c.count;
            skill->maxTarget = c.maxTarget;
            caster->blows.clear();
            skill->ApplySkill(caster, 1, nullptr);
            EXPECT_EQ(caster->blows.size(), c.hits) << c.count << " " << c.maxTarget;
            std::set<Entity*> distinct;
            for (const auto& b : caster->blows) {
                distinct.insert(b.victim);
                // The crowd rise never applies here.
                EXPECT_DOUBLE_EQ(b.amount, Plain());
            }
            // Only an upper bound, since a random draw may leave out part of the pool.
            EXPECT_LE(distinct.size(), c.maxDistinct);
        }
    }
}

TEST_F(RangeDamage, RandomHitsDrawnOntoTheCastersSideAreLost) {
    skill->castTargetSelft = true;
    skill->isOverlabRandomTarget = true;
    skill->overlabRandomTargetCount = 5;
    // The ally is alone in the circle, so all five draws fall on it. They are not drawn again, in
    // contrast to the ordered path, where allies cost no place.
    Ally({0.1f, 1}, 1e6, "Monster");
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_TRUE(caster->blows.empty());
}

TEST_F(RangeDamage, TheEffectOptionHidesTheEffectButNotTheDamage) {
    Monster* m = Enemy({3, 0});
    caster->SetTarget(m);
    // The option is shared state; the fixture resets it before and after each test.
    UIOption::ShowSkillEffect = 0;
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(caster->HitsOn(m), 1u);

    UIOption::ShowSkillEffect = 1;
    // A path that leads to no effect is treated like a hidden one: nothing is shown and the second
    // cast still lands its hit.
    skill->effectPath = "skills/NoSuchEffect";
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(caster->HitsOn(m), 2u);
}

}  // namespace
