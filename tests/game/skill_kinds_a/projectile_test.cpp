/*
 * Casts a multi-shot projectile skill in a small physics world and checks where its shots start,
 * which way they fly, whom they strike and when they vanish. Many tests run ApplySkill, which
 * copies the skill's template once per shot and fills in the values of the cast, then step the
 * world and read the blows recorded by the caster. Others build a lone shot by hand, to set fields
 * that a cast would choose itself. Shots fly and strike only while the world steps, so
 * expectations placed straight after a cast see them as launched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/resources.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/log/log.hpp"
#include "game/skills/effects/projectile_skill_effect.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/kinds/projectile_skill.hpp"
#include "tests/game/skill_kinds_a/kinds_fixture.hpp"

namespace {

using namespace game;
using kinds_test::Recorder;

class Projectile : public kinds_test::KindsTest {
protected:
    // Not owned here: the skill dictionary filled by AddSkill holds the shared pointer, so the
    // entry under key 70 must stay while this is used.
    TargetProjectileSkill* skill = nullptr;

    void SetUp() override {
        skill = AddSkill<TargetProjectileSkill>(70, "Volley");
        skill->projectilePath = "skills/ArrowShot";
        // At level 1 this yields 2 + 0.5 = 2.5, the factor on the caster's damage that the strike
        // test expects.
        skill->damage = {2.0f, 0.5f};
        skill->HitDiv = 2;
    }
    // A shot copied from the sample template with the fields a cast would give it, before its first frame.
    ProjectileSkillEffect* Shot(engine::Vector2 at, Entity* target, float hitRange = 0) {
        const ProjectileSkillEffect* tmpl = skill->projectile();
        EXPECT_NE(tmpl, nullptr);
        engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), engine::Vector3(at.x, at.y, 0));
        auto* shot = go->GetComponent<ProjectileSkillEffect>();
        // These fields must be in place before the world steps. A null target is allowed and gives
        // a shot that stays where it was put.
        shot->target = target;
        shot->ownerCaster = caster;
        shot->caster = caster;
        shot->damage = 5;
        shot->skillIntKey = 70;
        shot->HitRange = hitRange;
        shot->projectileSkill = skill;
        return shot;
    }
    static float Degrees(float radians) { return radians * 57.29578f; }
};

// Offsets run from plus half the angle downwards in steps of angle / (count - 1): 30 degrees over
// 3 shots gives 15, 0, -15. The half is cut to whole degrees, so 45 over 2 shots starts at 22 and
// ends at 22 - 45 = -23. A single shot goes straight whatever the angle.
TEST_F(Projectile, FanSpreadsTheShotsFromOnePointWithTheDamageFixedAtTheCast) {
    struct Case {
        int32_t count;
        float angle;
        int32_t level;
        std::vector<float> offsets;
    } cases[] = {
        {1, 45, 1, {0}}, {3, 30, 0, {15, 0, -15}}, {2, 45, 2, {22, -23}}, {4, 0, 1, {0, 0, 0, 0}}, {0, 30, 1, {}}};
    Monster* target = Enemy({10, 0});
    caster->SetTarget(target);
    for (const Case& c : cases) {
        skill->projectileCount = c.count;
        skill->Angle = c.angle;
        engine::LogCapture log;
        skill->ApplySkill(caster, c.level, nullptr);
        const auto shots = Live<ProjectileSkillEffect>();
        ASSERT_EQ(shots.size(), c.offsets.size()) << c.count;
        // A count of zero launches nothing and is no error, unlike a missing template, which is
        // logged.
        EXPECT_TRUE(log.Lines().empty());
        for (size_t i = 0; i < shots.size(); ++i) {
            EXPECT_NEAR(Degrees(shots[i]->angleDist), c.offsets[i], 1e-4) << c.count << " " << i;
            EXPECT_EQ(shots[i]->transform()->position(), shots[0]->transform()->position());
            EXPECT_DOUBLE_EQ(shots[i]->damage, caster->Damage() * skill->damage.GetValue(c.level));
            EXPECT_EQ(shots[i]->HitDiv, 2);
            EXPECT_EQ(shots[i]->skillIntKey, 70);
            EXPECT_EQ(shots[i]->skillLevel, c.level);
            EXPECT_EQ(shots[i]->target.get(), target);
            EXPECT_EQ(shots[i]->ownerCaster.get(), caster);
            EXPECT_EQ(shots[i]->projectileSkill, skill);
            engine::Object::Destroy(shots[i]->gameObject());
        }
        // Lets the destroyed shots go, so that the next case counts only its own.
        world->Step();
    }
}

// The pivot gives way to the caster's centre when the aim is within about 20 degrees of straight
// up or down. The cases bracket the limits from both sides: 69 and 71, 109 and 111, 249 and 251,
// 289 and 291.
TEST_F(Projectile, NearVerticalShotsLeaveFromTheCentre) {
    skill->skillSpawnPivot = SpawnPivot::TopFront;
    struct Case {
        float degrees;
        bool centre;
    } cases[] = {{0, false},   {69, false},  {71, true},  {90, true},  {109, true},
                 {111, false}, {249, false}, {251, true}, {289, true}, {291, false}};
    for (const Case& c : cases) {
        const float r = c.degrees * 0.017453292f;
        Monster* target = Enemy({8 * std::cos(r), 8 * std::sin(r)});
        caster->SetTarget(target);
        skill->ApplySkill(caster, 1, nullptr);
        auto shots = Live<ProjectileSkillEffect>();
        ASSERT_EQ(shots.size(), 1u);
        // The front point stays at x = 0.5 even for targets on the left, such as 111 degrees,
        // because the caster keeps looking along +x.
        const engine::Vector3 expected = c.centre ? engine::Vector3(0, 0.5f, 0) : engine::Vector3(0.5f, 1, 0);
        EXPECT_EQ(shots[0]->transform()->position(), expected) << c.degrees;
        engine::Object::Destroy(shots[0]->gameObject());
        engine::Object::Destroy(target->gameObject());
        world->Step();
    }
}

TEST_F(Projectile, MissingTemplateIsReportedAtEveryCastAndLoadedOnceItExists) {
    Monster* target = Enemy({10, 0});
    caster->SetTarget(target);
    skill->projectilePath.clear();
    // With no shots to launch the template is still looked up, so each of the two casts below must
    // log its own line.
    skill->projectileCount = 0;
    {
        engine::LogCapture log;
        skill->ApplySkill(caster, 1, nullptr);
        skill->ApplySkill(caster, 1, nullptr);
        EXPECT_EQ(log.Count("Volley: missing projectile"), 2);
    }
    // A path with nothing behind it is tried again at the next cast.
    const auto root =
        std::filesystem::temp_directory_path() / ("tamer_projectile_content-" + std::to_string(::getpid()));
    // The process id keeps parallel runs apart; clearing first removes leftovers of an earlier
    // process that had the same id.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "templates/skills");
    engine::Resources::SetContentRoot(root);
    skill->projectilePath = "skills/Later";
    skill->projectileCount = 1;
    {
        engine::LogCapture log;
        skill->ApplySkill(caster, 1, nullptr);
        EXPECT_EQ(log.Count("Volley: missing projectile"), 1);
    }
    EXPECT_TRUE(Live<ProjectileSkillEffect>().empty());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next cast reads it. That cast succeeds only if the earlier failure was not remembered.
    std::ofstream(root / "templates/skills/Later.json")
        << R"({"name": "Later", "components": [{"type": "ProjectileSkillEffect"}]})";
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_EQ(Live<ProjectileSkillEffect>().size(), 1u);
    // The content root was set through a static call and would otherwise outlast this test,
    // pointing at a directory that is about to be deleted.
    engine::Resources::ResetForTests();
    std::filesystem::remove_all(root);
}

// Reach is castRange plus both radii: 3 + 0.5 + 0.5 = 4. A target at exactly 4 is accepted and one
// at 4.001 is refused.
TEST_F(Projectile, ReachIncludesBothRadiiAndTheExactEdge) {
    skill->castRange = 3;
    Monster* target = Enemy({4, 0});
    engine::Vector2 destination;
    EXPECT_FALSE(skill->CheckTarget(caster));
    EXPECT_FALSE(skill->CheckDistance(caster, 1, destination));
    // Without a target the output argument is left at the origin; with one in reach it receives
    // the target's position.
    EXPECT_EQ(destination, engine::Vector2(0, 0));
    caster->SetTarget(target);
    EXPECT_TRUE(skill->CheckTarget(caster));
    EXPECT_TRUE(skill->CheckDistance(caster, 1, destination));
    EXPECT_EQ(destination, engine::Vector2(4, 0));
    target->transform()->SetPosition({4.001f, 0, 0});
    EXPECT_FALSE(skill->CheckDistance(caster, 1, destination));
    target->Health = 0;
    EXPECT_FALSE(skill->CheckTarget(caster));
}

// The two enemies overlap between x = 6.1 and 6.5, so a shot can touch both at nearly the same
// moment. It must still choose the nearer one, although the farther one was aimed at, and deal a
// single blow.
TEST_F(Projectile, ShotStrikesTheFirstEnemyOnItsLineOnceAndGoes) {
    Monster* nearer = Enemy({6, 0}, 0.5f, "Nearer");
    Monster* farther = Enemy({6.6f, 0}, 0.5f, "Farther");
    caster->SetTarget(farther);
    skill->ApplySkill(caster, 1, nullptr);
    world->StepSeconds(1);
    ASSERT_EQ(caster->blows.size(), 1u);
    const Recorder::Blow& b = caster->blows[0];
    EXPECT_EQ(b.victim, nearer);
    EXPECT_EQ(b.attacker, caster);
    EXPECT_EQ(b.key, 70);
    EXPECT_DOUBLE_EQ(b.amount, caster->Damage() * 2.5);
    EXPECT_EQ(b.hitCount, 2);
    EXPECT_NEAR(b.angle, 0.0f, 1e-3);
    EXPECT_EQ(farther->Health, 1e6);
    EXPECT_TRUE(Live<ProjectileSkillEffect>().empty());
}

// The line from the caster's centre (0, 0.5) to the launch point (0.5, 1) passes about 0.14 from
// (0.3, 0.6), inside the enemy's radius of 0.2. The launch point itself is already past that
// enemy, so the first sweep has to begin at the caster.
TEST_F(Projectile, EnemyBetweenTheCasterAndTheLaunchPointIsStruckAtLaunch) {
    skill->skillSpawnPivot = SpawnPivot::TopFront;
    Monster* close = Enemy({0.3f, 0.6f}, 0.2f, "Close");
    caster->SetTarget(Enemy({10, 0}));
    skill->ApplySkill(caster, 1, nullptr);
    // A Ref turns false once its object is destroyed, which makes it usable after the step where a
    // raw pointer would dangle.
    engine::Ref<ProjectileSkillEffect> shot = Live<ProjectileSkillEffect>().at(0);
    world->Step();
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, close);
    EXPECT_FALSE(shot);
}

// The dead enemy takes the direct blow and ends the flight. The other one stands about 1.58 away,
// within the splash of 2, while the target is 5 away and is spared.
TEST_F(Projectile, DeadEnemyOnTheStretchStopsTheShotAndTheSplashAppliesAroundIt) {
    Monster* dead = Enemy({5, 0}, 0.5f, "Dead");
    dead->Health = 0;
    Monster* beside = Enemy({5.5f, 1.5f}, 0.5f, "Beside");
    Monster* target = Enemy({10, 0}, 0.5f, "Target");
    caster->SetTarget(target);
    skill->HitRange = 2;
    skill->ApplySkill(caster, 1, nullptr);
    world->StepSeconds(1);
    ASSERT_EQ(caster->blows.size(), 2u);
    EXPECT_EQ(caster->blows[0].victim, dead);
    EXPECT_EQ(caster->blows[1].victim, beside);
    // Splash blows carry key 0 instead of the skill's key, but the same amount as the direct blow.
    EXPECT_EQ(caster->blows[1].key, 0);
    EXPECT_DOUBLE_EQ(caster->blows[1].amount, caster->blows[0].amount);
    EXPECT_EQ(caster->BlowsOn(target), 0u);
}

TEST_F(Projectile, CircleSearchSkipsTheDeadAndTheOwnSide) {
    StageManager::Instance().currentStageType = StageType::pvp;
    // In player fights the opposing layer is the players' own, so the side test does the choosing.
    auto* ally = MakeFighter<Recorder>({3, 0}, "Player", 0.5f, "Ally");
    auto* deadFoe = MakeFighter<Recorder>({3.1f, 0}, "Player", 0.5f, "DeadFoe");
    auto* foe = MakeFighter<Recorder>({3.2f, 0}, "Player", 0.5f, "Foe");
    deadFoe->team = false;
    foe->team = false;
    world->Step();
    deadFoe->Health = 0;
    // A shot without a target does not travel, so it finds its victim by a circle search around
    // itself. Here the dead are passed over, whereas a dead enemy on the path of a flying shot
    // stops it.
    Shot({3, 0}, nullptr);
    world->StepSeconds(0.5);
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, foe);
    EXPECT_EQ(caster->BlowsOn(ally), 0u);
}

// The debuff must land on the enemy at 4 that blocks the way and not on the target at 8, which the
// shot does not reach.
TEST_F(Projectile, LinkedSkillsGoToTheEntityStruckNotTheOneAimedAt) {
    skill->linkSkills = {Debuff(71)};
    Monster* aimedAt = Enemy({8, 0}, 0.5f, "AimedAt");
    Monster* inTheWay = Enemy({4, 0}, 0.5f, "InTheWay");
    caster->SetTarget(aimedAt);
    skill->ApplySkill(caster, 1, nullptr);
    world->StepSeconds(1);
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, inTheWay);
    EXPECT_EQ(inTheWay->buffs.size(), 1u);
    EXPECT_TRUE(aimedAt->buffs.empty());
}

// The caster stands 1 away from the impact, well within the splash of 3, and on the layer being
// searched. Only the side test and the exclusion of the caster keep its health at 100.
TEST_F(Projectile, SplashSparesTheCasterAndItsSideInPlayerFights) {
    StageManager::Instance().currentStageType = StageType::pvp;
    auto* opponent = MakeFighter<Recorder>({1, 0}, "Player", 0.6f, "Opponent");
    opponent->team = false;
    world->Step();
    caster->Health = 100;
    caster->SetTarget(opponent);
    skill->HitRange = 3;
    skill->ApplySkill(caster, 1, nullptr);
    world->StepSeconds(0.5);
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, opponent);
    EXPECT_EQ(caster->BlowsOn(caster), 0u);
    EXPECT_DOUBLE_EQ(caster->Health, 100);
}

// The enemy at the origin lies between the caster at -5 and the shot at 3. A first sweep from the
// caster, as aimed shots make, would strike it.
TEST_F(Projectile, UnaimedShotSweepsFromWhereItStands) {
    Monster* atOrigin = Enemy({0, 0}, 0.5f, "AtOrigin");
    caster->transform()->SetPosition({-5, 0, 0});
    engine::Ref<ProjectileSkillEffect> shot = Shot({3, 0}, nullptr);
    world->StepSeconds(1);
    EXPECT_EQ(caster->BlowsOn(atOrigin), 0u);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->transform()->position(), engine::Vector3(3, 0, 0));
}

// Lifetimes round up to whole seconds with a minimum of one: 2.5 lasts 3 and 0 lasts 1. The margin
// of 0.05 s is about three frames on either side.
TEST_F(Projectile, MissDecaysInWholeSeconds) {
    struct Case {
        float decayTime;
        double goneAfter;
    } cases[] = {{10, 10}, {2.5f, 3}, {0, 1}};
    for (const Case& c : cases) {
        const double start = engine::Time::time();
        engine::Ref<ProjectileSkillEffect> shot = Shot({20, 20}, nullptr);
        shot->decayTime = c.decayTime;
        StepTo(start + c.goneAfter - 0.05);
        EXPECT_TRUE(shot) << c.decayTime;
        StepTo(start + c.goneAfter + 0.05);
        EXPECT_FALSE(shot) << c.decayTime;
        world->Step();
    }
}

TEST_F(Projectile, ShotsFlyStraightAlongTheirOffsetAndTurnTheirSprite) {
    Monster* target = Enemy({0, 10});
    for (bool mirrored : {false, true}) {
        for (float offset : {-0.2f, 0.0f, 0.2f}) {
            ProjectileSkillEffect* shot = Shot({0, 0}, target);
            shot->angleDist = offset;
            if (mirrored) shot->transform()->SetEulerAngles({0, 180, 0});
            world->Step();
            // The target is straight above, so the base angle is a quarter turn and the offset
            // adds to it.
            const float a = 1.5707964f + offset;
            EXPECT_NEAR(shot->direction().x, std::cos(a), 1e-5);
            EXPECT_NEAR(shot->direction().y, std::sin(a), 1e-5);
            // A sprite turned 180 degrees about y needs the mirrored angle: an offset of 0.2 gives
            // about 101.5 degrees, or 78.5 when mirrored. The remainder below ignores full turns.
            const float z = mirrored ? 180.0f - a * 57.29578f : a * 57.29578f;
            EXPECT_NEAR(std::remainder(shot->transform()->eulerAngles().z - z, 360.0f), 0.0f, 1e-3);
            const engine::Vector3 before = shot->transform()->position();
            // Ten more frames show that the course is kept and does not bend back towards the
            // target.
            world->Step(10);
            const engine::Vector3 moved = shot->transform()->position() - before;
            EXPECT_NEAR(std::atan2(moved.y, moved.x), a, 1e-4);
            engine::Object::Destroy(shot->gameObject());
        }
    }
}

TEST_F(Projectile, TargetGoneInFlightLetsTheShotPassOnToTheNextEnemy) {
    Monster* target = Enemy({4, 0}, 0.5f, "Target");
    Monster* behind = Enemy({7, 0}, 0.5f, "Behind");
    caster->SetTarget(target);
    skill->ApplySkill(caster, 1, nullptr);
    // One frame in flight fixes the direction before the target disappears.
    world->Step();
    engine::Object::Destroy(target->gameObject());
    world->StepSeconds(1);
    ASSERT_EQ(caster->blows.size(), 1u);
    EXPECT_EQ(caster->blows[0].victim, behind);
}

// Blows are credited to the owner, yet the damage comes from the summon's own stats.
TEST_F(Projectile, SummonShotsAreCreditedToTheOwningPlayer) {
    auto* owner = MakeFighter<Player>({-3, 0}, "Player", 0.5f, "Owner");
    auto* summon = MakeFighter<Summon>({0, 1}, "Player", 0.5f, "Summon");
    summon->ownerPlayer = owner;
    Monster* target = Enemy({5, 1});
    summon->SetTarget(target);
    skill->ApplySkill(summon, 1, nullptr);
    ProjectileSkillEffect* shot = Live<ProjectileSkillEffect>().at(0);
    EXPECT_EQ(shot->ownerCaster.get(), owner);
    EXPECT_EQ(shot->caster.get(), summon);
    EXPECT_DOUBLE_EQ(shot->damage, summon->Damage() * skill->damage.GetValue(1));
}

}  // namespace
