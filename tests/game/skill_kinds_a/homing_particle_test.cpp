/*
 * Checks the particle that flies from the entity that caused a hit to the hit animation it hangs
 * under. On its start the particle jumps to the caster's position, picks a heading and counts
 * ahead how many fixed steps the flight needs. It then replays those steps, stretched or squeezed
 * to fill its move time. Build makes the hit, the particle and the source by hand, and the last
 * test uses a sample template instead.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/skills/effects/move_homming_skill_particle.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "tests/game/skill_kinds_a/kinds_fixture.hpp"

namespace {

using namespace game;

class HomingParticle : public kinds_test::KindsTest {
protected:
    SkillEffectAnimation* hit = nullptr;
    MoveHommingSkillParticle* particle = nullptr;
    engine::GameObject* glow = nullptr;
    engine::GameObject* source = nullptr;

    // A hit animation at `at` with a particle inside, and the entity that caused the hit at `from`.
    void Build(engine::Vector3 at, engine::Vector3 from, float moveTime, float randomAngle = 0, bool back = false) {
        engine::GameObject* go = world->Create("Hit");
        // The object stays inactive while it is put together, so that no component starts before
        // its fields, its parent and the caster's transform are set. The last line of Build
        // switches it on.
        go->SetActive(false);
        go->transform()->SetPosition(at);
        go->AddComponent<engine::SpriteRenderer>();
        hit = go->AddComponent<SkillEffectAnimation>();
        hit->SpritesData.sprites = {{"sprites/skill_effects#cast_0"}, {"sprites/skill_effects#cast_1"}};
        hit->playTime = 1;
        // The particle is a child of the hit, and one test runs past the play time of one second,
        // so the hit has to loop.
        hit->IsLoop = true;
        engine::GameObject* holder = world->Create("Particle");
        holder->transform()->SetParent(go->transform(), false);
        glow = world->Create("Glow");
        glow->transform()->SetParent(holder->transform(), false);
        glow->SetActive(false);
        particle = holder->AddComponent<MoveHommingSkillParticle>();
        particle->parentSkillEffect = hit;
        particle->obj_particle = glow;
        particle->moveTime = moveTime;
        particle->randomAngle = randomAngle;
        particle->isBackAngle = back;
        source = world->Create("Source");
        source->transform()->SetPosition(from);
        hit->casterTrans = source->transform();
        go->SetActive(true);
    }
    engine::Vector2 Where() const { return engine::Vector2(particle->transform()->position()); }
};

TEST_F(HomingParticle, StartsAtTheCasterHeadingAtOrAwayFromTheHit) {
    for (bool back : {false, true}) {
        Build({3, 4, 0}, {0, 0, 0}, 1, 0, back);
        world->Step();
        ASSERT_TRUE(particle->isStarted);
        EXPECT_EQ(Where(), engine::Vector2(0, 0));
        // The line from (0, 0) to (3, 4) is 5 long, which gives the unit heading (0.6, 0.8), or
        // its opposite for a back angle.
        const float sign = back ? -1.0f : 1.0f;
        EXPECT_NEAR(particle->moveDirection.x, sign * 0.6f, 1e-5);
        EXPECT_NEAR(particle->moveDirection.y, sign * 0.8f, 1e-5);
        EXPECT_TRUE(glow->activeSelf());
    }
}

TEST_F(HomingParticle, RandomStartHeadingLeansCounterClockwise) {
    engine::Random::InitState(7);
    float lowest = 1000, highest = -1000;
    for (int i = 0; i < 200; ++i) {
        // The hit lies straight along x, so the heading's angle is the random offset itself. For a
        // randomAngle of 30 it runs from -15 to 30, half as far clockwise as counter-clockwise.
        Build({5, 0, 0}, {0, 0, 0}, 1, 30);
        world->Step();
        const float a = std::atan2(particle->moveDirection.y, particle->moveDirection.x) * 57.29578f;
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
        engine::Object::Destroy(hit->gameObject());
    }
    EXPECT_GE(lowest, -15.0f - 1e-3f);
    EXPECT_LE(highest, 30.0f + 1e-3f);
    EXPECT_LT(lowest, -10.0f);
    EXPECT_GT(highest, 25.0f);
}

TEST_F(HomingParticle, FlightIsStretchedToFillTheMoveTime) {
    // A step covers 0.02 units and the flight counts as arrived within 0.5 of the hit: 1.49 - 0.5
    // = 0.99 takes 50 steps, and 2.49 - 0.5 = 1.99 takes 100. The scale is the move time over the
    // steps' own time, so 100 steps of 0.02 seconds in one second give 0.5 and twice the ground
    // per second.
    struct Case {
        float distance;
        int steps;
        float scale;
        float movedAfterHalfASecond;
    } cases[] = {{1.49f, 50, 1, 0.5f}, {2.49f, 100, 0.5f, 1.0f}};
    for (const Case& c : cases) {
        Build({c.distance, 0, 0}, {0, 0, 0}, 1);
        world->Step();
        EXPECT_EQ(particle->lookAheadSteps(), c.steps);
        EXPECT_NEAR(particle->flightTimeScale, c.scale, 1e-4);
        world->StepSeconds(0.5);
        EXPECT_NEAR(Where().x, c.movedAfterHalfASecond, 0.021f) << c.distance;
        world->StepSeconds(1);
        // Past the move time the particle rests where its replayed steps ended, short of the hit by the arrival
        // distance at most.
        const float rest = Where().x;
        EXPECT_GT(rest, c.distance - 0.5f);
        world->Step(5);
        EXPECT_EQ(Where().x, rest);
    }
}

TEST_F(HomingParticle, CasterOnTheHitArrivesInOneStep) {
    Build({2, 2, 0}, {2, 2, 0}, 0.5f);
    world->Step();
    // At least one step is counted even with no distance to cover, so the scale stays finite: 0.5
    // / (1 * 0.02) = 25.
    EXPECT_EQ(particle->lookAheadSteps(), 1);
    EXPECT_NEAR(particle->flightTimeScale, 25, 1e-3);
}

TEST_F(HomingParticle, ShortScaledFramesCarryTheirTimeForward) {
    // Fifty steps over 4 seconds make each step last 0.08 seconds, longer than a frame. The time
    // of frames too short for a step must add up, or the particle would never move.
    Build({1.49f, 0, 0}, {0, 0, 0}, 4);
    world->Step();
    world->Step(5);
    EXPECT_EQ(Where(), engine::Vector2(0, 0));
    world->Step();
    EXPECT_NEAR(Where().x, 0.02f, 1e-5);
}

TEST_F(HomingParticle, FlightStaysInTheFlatPlane) {
    // The hit and the source have different depths, and the particle must take neither.
    Build({3, 1, 5}, {0, 0, 2}, 0.5f, 30);
    world->Step();
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(particle->transform()->position().z, 0.0f);
        world->Step();
    }
}

TEST_F(HomingParticle, WaitsForItsHitAnimationAndCaster) {
    Build({3, 0, 0}, {0, 0, 0}, 1);
    hit->casterTrans = nullptr;
    world->Step(5);
    EXPECT_FALSE(particle->isStarted);
    EXPECT_FALSE(glow->activeSelf());
    hit->casterTrans = source->transform();
    world->Step();
    EXPECT_TRUE(particle->isStarted);
    EXPECT_TRUE(glow->activeSelf());
}

TEST_F(HomingParticle, ZeroMoveTimeLandsOnTheHitInOneFrame) {
    // With no time to fill, the particle is put exactly on the hit, whereas a timed flight stops a
    // little short of it.
    Build({3, 1, 0}, {0, 0, 0}, 0);
    world->Step();
    EXPECT_TRUE(particle->finished());
    EXPECT_EQ(Where(), engine::Vector2(3, 1));
    world->Step(3);
    EXPECT_EQ(Where(), engine::Vector2(3, 1));
}

TEST_F(HomingParticle, SampleHitAnimationSendsItsParticleFromTheHittingEntity) {
    Monster* victim = Enemy({4, 1});
    engine::GameObject* mount = world->Create("EffectMount", victim->transform());
    mount->transform()->SetLocalPosition({0, 0.5f, 0});
    victim->_effectMount = mount->transform();
    const auto* arrowHit = LoadSkillTemplate<SkillEffectAnimation>("skills/ArrowHit");
    ASSERT_NE(arrowHit, nullptr);
    HitEffectInfo info;
    info.hitAnimation = arrowHit;
    info.hitAnimationTime = 0.4f;
    info.sourceEntity = caster;
    DamageEffectController::ShowHitEffect(victim, info);
    MoveHommingSkillParticle* spark = nullptr;
    // The copy made by ShowHitEffect is found as a root animation that has children, since the
    // particle sits below it.
    for (engine::GameObject* root : world->scene().GetRootGameObjects())
        if (root->GetComponent<SkillEffectAnimation>() && root->transform()->childCount() > 0)
            spark = root->GetComponentInChildren<MoveHommingSkillParticle>();
    ASSERT_NE(spark, nullptr);
    world->Step();
    ASSERT_TRUE(spark->isStarted);
    EXPECT_EQ(spark->flightStart, engine::Vector2(0, 0));
    EXPECT_EQ(spark->flightTarget, engine::Vector2(spark->parentSkillEffect->transform()->position()));
    EXPECT_NE(spark->parentSkillEffect.get(), arrowHit);
    ASSERT_TRUE(spark->obj_particle);
    EXPECT_TRUE(spark->obj_particle->activeSelf());
    // The flight takes the template's move time and ends near the hit.
    world->StepSeconds(spark->moveTime + 0.02);
    // The arrival distance of 0.5 plus a little slack.
    EXPECT_LT(engine::Vector2::Distance(engine::Vector2(spark->transform()->position()), spark->flightTarget), 0.6f);
}

}  // namespace
