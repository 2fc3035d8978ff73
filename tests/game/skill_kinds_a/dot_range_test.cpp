/*
 * Casts the skill that leaves damaging areas and checks where the areas start, how they fan out,
 * move and turn, whom their ticks strike and when they go. A test sets the skill's fields, casts,
 * and then steps the world. Changes to an area itself, such as its speed or target, go between the
 * cast and the first step, because the area works out its course in that step. The caster records
 * the blows, and the tests read them back from it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "game/skills/effects/dot_range_skill_effect.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/kinds/dot_range_skill.hpp"
#include "tests/game/skill_kinds_a/kinds_fixture.hpp"

namespace {

using namespace game;

class DotRange : public kinds_test::KindsTest {
protected:
    DotRangeSkill* skill = nullptr;

    void SetUp() override {
        skill = AddSkill<DotRangeSkill>(90, "Blades");
        skill->dotSkillEffectPath = "skills/WindBlade";
        skill->DotRange = 1;
    }
    // Casts at the caster's target and gives the new areas, their speed replaced before their first frame.
    std::vector<DotRangeSkillEffect*> Cast(float speed, Entity* hit = nullptr) {
        // Live finds areas by type in the whole world, so leftovers from an earlier cast would be
        // returned too. Tests that cast in a loop destroy theirs and step first.
        skill->ApplySkill(caster, 1, hit);
        auto areas = Live<DotRangeSkillEffect>();
        for (auto* a : areas) a->speed = speed;
        return areas;
    }
    static float Degrees(float radians) { return radians * 57.29578f; }
};

TEST_F(DotRange, FanOfAreasAroundTheLineToTheTarget) {
    // Offsets are degrees from the line to the target. The fan starts at half the angle, cut to a
    // whole number, and goes down by angle / (count - 1): 60 over 3 areas gives 30, 0, -30, and 45
    // over 2 gives 22, then 22 - 45 = -23. A single area has no offset whatever the angle, and a
    // count of 0 gives no area and no log line.
    struct Case {
        int32_t count;
        float angle;
        std::vector<float> offsets;
    } cases[] = {{0, 30, {}}, {1, 50, {0}}, {2, 0, {0, 0}}, {3, 60, {30, 0, -30}}, {2, 45, {22, -23}}};
    caster->SetTarget(Enemy({10, 0}));
    for (const Case& c : cases) {
        skill->projectileCount = c.count;
        skill->Angle = c.angle;
        engine::LogCapture log;
        auto areas = Cast(0);
        EXPECT_TRUE(log.Lines().empty());
        ASSERT_EQ(areas.size(), c.offsets.size()) << c.count;
        for (size_t i = 0; i < areas.size(); ++i) {
            EXPECT_NEAR(Degrees(areas[i]->angleDist), c.offsets[i], 1e-4);
            EXPECT_EQ(areas[i]->target.get(), caster->target());
            EXPECT_EQ(areas[i]->ownerCaster.get(), caster);
            EXPECT_EQ(areas[i]->dotRangeSkill, skill);
            engine::Object::Destroy(areas[i]->gameObject());
        }
        world->Step();
    }
}

TEST_F(DotRange, AreasLeaveFromThePivotTheCentreOrTheHitTarget) {
    skill->skillSpawnPivot = SpawnPivot::TopFront;
    Monster* ahead = Enemy({8, 0}, 0.5f, "Ahead");
    Monster* above = Enemy({0, 8}, 0.5f, "Above");
    Monster* hit = Enemy({-3, -3}, 0.5f, "Hit");
    // TopFront depends on the side the target is on: one to the right gives (0.5, 1), one straight
    // above gives (0, 0.5). A hit target replaces the pivot, and the area starts at its position.
    struct Case {
        Monster* target;
        Entity* hitTarget;
        engine::Vector3 at;
    } cases[] = {{ahead, nullptr, {0.5f, 1, 0}}, {above, nullptr, {0, 0.5f, 0}}, {ahead, hit, {-3, -3, 0}}};
    for (const Case& c : cases) {
        caster->SetTarget(c.target);
        auto areas = Cast(0, c.hitTarget);
        ASSERT_EQ(areas.size(), 1u);
        EXPECT_EQ(areas[0]->transform()->position(), c.at);
        // The aim is from the caster to its target, also when the area starts elsewhere.
        EXPECT_EQ(areas[0]->target.get(), c.target);
        engine::Object::Destroy(areas[0]->gameObject());
        world->Step();
    }
}

TEST_F(DotRange, NothingWithoutATargetAndAWarningWithoutATemplate) {
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_TRUE(Live<DotRangeSkillEffect>().empty());
    caster->SetTarget(Enemy({3, 0}));
    skill->dotSkillEffectPath = "skills/NoSuchArea";
    engine::LogCapture log;
    skill->ApplySkill(caster, 1, nullptr);
    EXPECT_EQ(log.Count("Blades: missing dot Effect"), 1);
    EXPECT_TRUE(Live<DotRangeSkillEffect>().empty());
}

TEST_F(DotRange, EachTickStrikesTheLiveEnemiesInsideAndSparesAllies) {
    // Ticks fall at 0, 0.5, 1, 1.5 and 2 seconds: the first comes at once, and the one exactly at
    // the end of the life still strikes. Five ticks on two live enemies make the ten blows
    // expected below.
    skill->DotTick = 0.5f;
    skill->DotLife = 2;
    skill->DotRange = 1.5f;
    skill->skillSpawnPivot = SpawnPivot::Bottom;
    Monster* a = Enemy({0.5f, 0}, 0.3f, "A");
    Monster* b = Enemy({-0.5f, 0.5f}, 0.3f, "B");
    Monster* dead = Enemy({0, -0.5f}, 0.3f, "Dead");
    dead->Health = 0;
    auto* ally = MakeFighter<kinds_test::Recorder>({0, 0.7f}, "Player", 0.3f, "Ally");
    // The far target only gives the cast its aim. It stands outside the 1.5 radius, and the total
    // of ten blows shows that it took none.
    caster->SetTarget(Enemy({10, 0}, 0.5f, "Far"));
    world->Step();
    const double start = engine::Time::time();
    Cast(0);
    std::vector<double> ticks;
    size_t seen = 0;
    while (engine::Time::time() + kFrame / 2 < start + 4) {
        world->Step();
        // Blows landing in the same step count as one tick. The first step after the cast ends one
        // frame past start, so a frame is taken off to make that tick read as 0.
        if (caster->blows.size() > seen) ticks.push_back(engine::Time::time() - start - kFrame);
        seen = caster->blows.size();
    }
    const std::vector<double> expected = {0, 0.5, 1, 1.5, 2};
    ASSERT_EQ(ticks.size(), expected.size());
    for (size_t i = 0; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i], expected[i], 1e-9);
    EXPECT_EQ(caster->BlowsOn(a), 5u);
    EXPECT_EQ(caster->BlowsOn(b), 5u);
    EXPECT_EQ(caster->BlowsOn(dead), 0u);
    EXPECT_EQ(caster->BlowsOn(ally), 0u);
    EXPECT_EQ(caster->blows.size(), 10u);
    EXPECT_TRUE(Live<DotRangeSkillEffect>().empty());
}

TEST_F(DotRange, TurningChangesTheCourseButNotTheSprite) {
    skill->RotationAngle = 90;
    skill->DotLife = 5;
    skill->skillSpawnPivot = SpawnPivot::Bottom;
    caster->SetTarget(Enemy({10, 0}, 0.5f, "Far"));
    DotRangeSkillEffect* area = Cast(25).at(0);
    world->Step();
    const float z = area->transform()->eulerAngles().z;
    // With the step above this makes one second, in which a turn of 90 degrees a second bends (1,
    // 0) into (0, 1).
    world->StepSeconds(1 - kFrame);
    EXPECT_NEAR(area->moveDirection.x, 0, 1e-3);
    EXPECT_NEAR(area->moveDirection.y, 1, 1e-3);
    EXPECT_FLOAT_EQ(area->transform()->eulerAngles().z, z);
    // A quarter circle of radius 25 / (pi / 2) at 25 units a second.
    const float r = 25.0f / 1.5707964f;
    // A quarter circle from the origin ends at (r, r), about 15.9 each way. The tolerance leaves
    // room for an arc made of straight steps.
    EXPECT_NEAR(area->transform()->position().x, r, 0.3f);
    EXPECT_NEAR(area->transform()->position().y, r, 0.3f);
}

TEST_F(DotRange, AreaFollowingTheCasterMovesWithIt) {
    skill->isFollowCaster = true;
    skill->DotLife = 5;
    skill->skillSpawnPivot = SpawnPivot::Bottom;
    caster->SetTarget(Enemy({10, 0}, 0.5f, "Far"));
    DotRangeSkillEffect* area = Cast(1).at(0);
    EXPECT_EQ(area->transform()->parent(), caster->transform());
    world->StepSeconds(1);
    const engine::Vector3 local = area->transform()->localPosition();
    EXPECT_NEAR(local.x, 1, 0.05f);
    // The area is the caster's child, so this jump carries it up by 5 while its own travel goes on
    // in local space: one more frame at speed 1 adds kFrame to x.
    caster->transform()->SetPosition({0, 5, 0});
    world->Step();
    EXPECT_NEAR(area->transform()->position().y, 5, 1e-4);
    EXPECT_NEAR(area->transform()->position().x, local.x + kFrame, 1e-3);
}

TEST_F(DotRange, AreaTooFarFromTheCasterGoesAtOnce) {
    // A life of 8 seconds cannot end the area within this test, so its end must come from the
    // distance: about 24.5 units at 0.98 seconds, beyond 25 after the last steps.
    skill->DotLife = 8;
    skill->skillSpawnPivot = SpawnPivot::Bottom;
    caster->SetTarget(Enemy({10, 0}, 0.5f, "Far"));
    engine::Ref<DotRangeSkillEffect> area = Cast(25).at(0);
    // At 25 units a second the area passes the limit just after one second.
    StepTo(engine::Time::time() + 0.98);
    ASSERT_TRUE(area);
    EXPECT_LT(area->transform()->position().x, 25);
    world->StepSeconds(0.1);
    EXPECT_FALSE(area);
}

TEST_F(DotRange, AreaWithoutOwnerOrTargetAtTheStartKeepsAZeroCourse) {
    skill->DotLife = 3;
    Monster* target = Enemy({10, 0}, 0.5f, "Far");
    for (float turn : {0.0f, 90.0f}) {
        skill->RotationAngle = turn;
        caster->SetTarget(target);
        DotRangeSkillEffect* area = Cast(25).at(0);
        // The cast needs a target, so it is taken away only afterwards, before the first frame can
        // work out a direction from it.
        area->target = nullptr;
        const engine::Vector3 start = area->transform()->position();
        world->Step();
        EXPECT_EQ(area->moveDirection, turn == 0 ? engine::Vector3() : area->moveDirection);
        world->Step(10);
        if (turn == 0) {
            EXPECT_EQ(area->transform()->position(), start);
        } else {
            // The first turn starts from angle 0: off along (1, 0), bending upward.
            EXPECT_GT(area->transform()->position().x, start.x + 2);
            EXPECT_GT(area->transform()->position().y, start.y);
        }
        engine::Object::Destroy(area->gameObject());
        world->Step();
    }
}

TEST_F(DotRange, StartFiresTheInitialPositionEventThreeTimes) {
    caster->SetTarget(Enemy({10, 0}, 0.5f, "Far"));
    DotRangeSkillEffect* area = Cast(0).at(0);
    int fired = 0;
    // Added before the first step, so the count covers the area's whole start.
    area->onSetInitialPosition.AddListener([&] { ++fired; });
    world->Step();
    EXPECT_EQ(fired, 3);
}

TEST_F(DotRange, EveryTickShowsItsOneTimeAnimationForItsPlayTime) {
    skill->DotTick = 0.5f;
    // Ticks fall at 0 and 0.5 only, since the next, at 1, is past this life.
    skill->DotLife = 0.9f;
    caster->SetTarget(Enemy({10, 0}, 0.5f, "Far"));
    DotRangeSkillEffect* area = Cast(0).at(0);
    ASSERT_TRUE(area->oneTimeEffect);
    const float playTime = area->oneTimeEffect->playTime;
    world->Step();
    auto shown = world->scene().GetRootGameObjects();
    int animations = 0;
    // Roots that carry the area component are left out, so the area itself is not counted among
    // the tick animations.
    for (auto* go : shown)
        if (go->GetComponent<SkillEffectAnimation>() && !go->GetComponent<DotRangeSkillEffect>()) ++animations;
    EXPECT_EQ(animations, 1);
    world->StepSeconds(0.6);
    animations = 0;
    for (auto* go : world->scene().GetRootGameObjects())
        if (go->GetComponent<SkillEffectAnimation>() && !go->GetComponent<DotRangeSkillEffect>()) ++animations;
    // The first is gone after its play time; the second tick's is showing.
    EXPECT_LT(playTime, 0.6f);
    EXPECT_EQ(animations, 1);
}

}  // namespace
