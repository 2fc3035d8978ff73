/*
 * Checks when and where DamageEffectController shows the animation of a hit. The first tests call
 * ShowHitEffect directly with an info built around one prototype animation, and look at the copies
 * it places in the scene. The later ones queue damage records for skills with set timings and tick
 * the target's effects by hand, counting the animations after each tick. Shown does the counting
 * by looking only at active root objects, so an animation parented to an actor would not be found.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/game_object_template.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "tests/game/combat_display/combat_display_fixture.hpp"

namespace {

using namespace game;
using engine::Vector3;
using Direction = BaseSkillAnimation::DirectionType;

class HitEffectTest : public display_test::DisplayTest {
protected:
    void SetUp() override {
        t = MakeTarget({3, 1});
        engine::GameObject* mount = world->Create("EffectMount", t.actor->transform());
        mount->transform()->SetLocalPosition({0, 0.5f, 0});
        // Only the target gets an effect mount. The source is left without one on purpose, for the
        // test that expects nothing to be shown on such an actor.
        t.actor->_effectMount = mount->transform();
        source = MakeActor({0, 0}, "Source");
        RegisterSkillComponents();
        std::vector<std::string> errors;
        // The component types must be registered before this text is parsed, since it names
        // SkillEffectAnimation.
        spark = engine::GameObjectTemplate::FromText(
            R"({"name": "HitSpark", "components": [{"type": "SpriteRenderer"},
                {"type": "SkillEffectAnimation",
                 "fields": {"SpritesData": ["sprites/common#glow"], "playTime": 0.4, "IsLoop": true}}]})",
            "HitSpark.json", errors, true);
        ASSERT_TRUE(spark) << (errors.empty() ? "" : errors.front());
        // Points into the template, which owns it, so it is valid only as long as spark is kept.
        prototype = spark->root()->GetComponent<SkillEffectAnimation>();
        ASSERT_NE(prototype, nullptr);
        world->Step();
    }
    HitEffectInfo Info(Direction direction, engine::Vector2 hitDirection = {1, 0}, float angle = 0) {
        // Writes to the one shared prototype, not to the info. A second call changes the direction
        // type for infos made earlier as well, so show each info before building the next.
        prototype->directionType = direction;
        HitEffectInfo info;
        info.hitAnimation = prototype;
        info.hitAnimationTime = 0.5f;
        info.hitDirection = hitDirection;
        info.sourceEntity = source;
        info.hitAngle = angle;
        return info;
    }
    // The hit animations in the scene, in the order they were made.
    std::vector<SkillEffectAnimation*> Shown() const {
        std::vector<SkillEffectAnimation*> out;
        for (engine::GameObject* root : world->scene().GetRootGameObjects())
            if (auto* a = root->GetComponent<SkillEffectAnimation>(); a && root->activeSelf()) out.push_back(a);
        return out;
    }
    // A timed skill with the sample cast spark as its hit animation.
    static ScriptableSkill* AddSkill(int32_t key, float s, float b, float h, bool perHit) {
        ScriptableSkill* skill = AddTimedSkill(key, s, b, h, perHit);
        skill->hitSkillAnimationPath = "skills/CastSpark";
        // Longer than the few ticks the skill tests run, so their animation counts only grow.
        skill->hitSkillAnimatPlayTime = 2;
        return skill;
    }

    Target t;
    actors_test::TestActor* source = nullptr;
    std::unique_ptr<engine::GameObjectTemplate> spark;
    SkillEffectAnimation* prototype = nullptr;
};

TEST_F(HitEffectTest, AnimationIsPlacedAtTheMountAndTurnedByItsDirectionType) {
    // For look, only the sign of the hit's x matters: below zero leaves the animation as it is,
    // zero or more turns it by 180 degrees about y. The angle of 33 is passed in every case but
    // must reach z only for the angle type.
    struct Case {
        Direction direction;
        engine::Vector2 hitDirection;
        Vector3 euler;
    } cases[] = {
        {Direction::look, {-1, 0}, {0, 0, 0}},
        {Direction::look, {0, 0}, {0, 180, 0}},
        {Direction::look, {1, 0}, {0, 180, 0}},
        {Direction::angle, {1, 0}, {0, 0, 33}},
    };
    for (const Case& c : cases) {
        DamageEffectController::ShowHitEffect(t.actor, Info(c.direction, c.hitDirection, 33));
        ASSERT_FALSE(Shown().empty());
        SkillEffectAnimation* shown = Shown().back();
        EXPECT_EQ(shown->transform()->localEulerAngles(), c.euler) << static_cast<int>(c.direction);
        EXPECT_EQ(shown->transform()->parent(), nullptr);
        EXPECT_EQ(shown->casterTrans.get(), source->transform());
        EXPECT_TRUE(shown->useDestroyTime);
        // The pivot offset depends on the actor's look direction, so the expected place is worked
        // out from the live actor rather than written as a constant.
        const Vector3 expected =
            t.actor->_effectMount->position() +
            ScriptableSkill::SpawnPivotOffset(t.actor, shown->effectAnimationPivot, t.actor->lookDirection);
        EXPECT_EQ(shown->transform()->position(), expected);
    }
    EXPECT_EQ(Shown().size(), 4u);
    // Repeated because the angles are random; the lower bound is included and the upper one is
    // not.
    for (int i = 0; i < 30; ++i) {
        DamageEffectController::ShowHitEffect(t.actor, Info(Direction::randomAngle_30_150));
        const float z = Shown().back()->transform()->localEulerAngles().z;
        EXPECT_GE(z, 30);
        EXPECT_LT(z, 150);
        DamageEffectController::ShowHitEffect(t.actor, Info(Direction::randomAngle));
        const float r = Shown().back()->transform()->localEulerAngles().z;
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 360);
    }
    // Each removes itself after its time.
    world->StepSeconds(0.6);
    // The info asks for 0.5 s, so 0.6 s is enough for all of them, although the prototype loops.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(HitEffectTest, NothingIsShownWithoutTheOptionTheAnimationATimeOrAMount) {
    HitEffectInfo info = Info(Direction::fix);
    UIOption::ShowSkillEffect = 0;
    DamageEffectController::ShowHitEffect(t.actor, info);
    // Switched on again before the other cases, which would otherwise show nothing because of the
    // option and prove nothing about their own missing part.
    UIOption::ShowSkillEffect = 1;
    HitEffectInfo noAnimation = info;
    noAnimation.hitAnimation = nullptr;
    DamageEffectController::ShowHitEffect(t.actor, noAnimation);
    HitEffectInfo noTime = info;
    noTime.hitAnimationTime = 0;
    DamageEffectController::ShowHitEffect(t.actor, noTime);
    DamageEffectController::ShowHitEffect(nullptr, info);
    DamageEffectController::ShowHitEffect(source, info);  // no effect mount
    EXPECT_TRUE(Shown().empty());
    // The source is the one part that may be missing. This copy of the same info does show an
    // animation, which also proves that the calls above failed only for what each of them lacked.
    HitEffectInfo noSource = info;
    noSource.sourceEntity = nullptr;
    DamageEffectController::ShowHitEffect(t.actor, noSource);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_FALSE(Shown()[0]->casterTrans);
}

TEST_F(HitEffectTest, PerHitAnimationsComeBeforeTheirNumbersByTheSpawnDelay) {
    // Animations fall due at 0.0625, 0.1875 and 0.3125 s, which are ticks 1, 3 and 5, hence the
    // counts 1, 1, 2, 2, 3. The numbers follow 0.25 s later, the first at 0.3125 s, also on tick
    // 5.
    AddSkill(80, 0.25f, 0.0625f, 0.125f, true);
    t.effects->AddDamageEffectInfo(source, 3, 80, 90, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();  // ticks 1/16 s: the first animation is due now
    std::vector<size_t> byFrame{Shown().size()};
    for (int frame = 0; frame < 4; ++frame) {
        t.effects->OnUpdate();
        byFrame.push_back(Shown().size());
    }
    EXPECT_EQ(byFrame, (std::vector<size_t>{1, 1, 2, 2, 3}));
    // Each reaction follows its animation by the spawn delay: the first fires on this last frame.
    EXPECT_EQ(t.effects->hitReactionInfos.size(), 2u);
    EXPECT_TRUE(t.body->IsHitColorTime());
}

TEST_F(HitEffectTest, OneAnimationForARecordAndNoneForAddedDamage) {
    // With the per-hit flag off, the three hits of the record share a single animation, due on the
    // first tick.
    AddSkill(81, 0.0f, 0.0f, 0.125f, false);
    t.effects->AddDamageEffectInfo(source, 3, 81, 90, DamageEffectType::Normal, {1, 0}, 0);
    t.effects->OnUpdate();
    EXPECT_EQ(Shown().size(), 1u);
    t.effects->AddDamageEffectInfo(source, 3, 81, 90, DamageEffectType::AddDamage, {1, 0}, 0);
    t.effects->OnUpdate();
    EXPECT_EQ(Shown().size(), 1u);

    // A skill's hit animation at once, for a buffed ally.
    DamageEffectController::ShowHitEffect(source, t.actor, ScriptableSkill::dict()[81].get());
    // The first animation is still there, as the scene has not been stepped, so the direct call
    // brings the count to two.
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown().back()->casterTrans.get(), source->transform());
}

}  // namespace
