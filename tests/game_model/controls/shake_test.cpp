/*
 * Checks the rules by which camera shakes start, replace each other and end. The rig carries the
 * shake component and the main camera hangs below it, so moving the rig moves the view. A shake
 * lasts one second on a 0.05 s clock with a flat curve of 1, which leaves level and distance alone
 * to set the size of the movement.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/headless_render_backend.hpp"
#include "engine/render/render_system.hpp"
#include "game/core/animation/shake_camera.hpp"
#include "tests/support/headless_world.hpp"

namespace {

using game::ShakeCamera;

class ShakeTest : public ::testing::Test {
protected:
    ShakeTest() {
        // The slot is static, so a pointer left by an earlier test would otherwise survive into
        // this one.
        ShakeCamera::instance() = nullptr;
        render.AttachScene(world.scene());
        engine::GameObject* rig = world.Create("CameraRig");
        shake = rig->AddComponent<ShakeCamera>();
        shake->_shakeTime = 1.0f;
        shake->_shakeDelayTime = 0.1f;
        shake->_shakeDistance = 0.5f;
        shake->_damageShakingCurve = engine::AnimationCurve::Constant(0, 2, 1);
        engine::GameObject* cam = world.Create("Main Camera", rig->transform());
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
    }
    ~ShakeTest() override {
        ShakeCamera::instance() = nullptr;
        // Runs before the members are destroyed, so the scene is detached while both it and the
        // render system are alive.
        render.DetachScene(world.scene());
    }
    engine::Vector3 Rig() const { return shake->transform()->position(); }

    tamer_test::HeadlessWorld world{0.05};
    engine::HeadlessRenderBackend backend{720, 1280};
    engine::RenderSystem render{backend};
    ShakeCamera* shake = nullptr;
};

TEST_F(ShakeTest, TheComponentIsFoundAboveTheMainCamera) {
    world.Step();
    EXPECT_EQ(ShakeCamera::Instance(), shake);
}

TEST_F(ShakeTest, AWeakerShakeNeverInterruptsAndAnEqualOneRestartsOnlyInItsLastFifth) {
    shake->SetShakeCamera(2);
    world.StepSeconds(0.3);
    const float elapsed = shake->elapsed;
    shake->SetShakeCamera(1);
    EXPECT_EQ(shake->currentLevel, 2);
    shake->SetShakeCamera(2);
    // At 0.3 s of 1 s an equal level changes nothing; the unchanged elapsed time proves it.
    EXPECT_EQ(shake->elapsed, elapsed);
    world.StepSeconds(0.55);
    // Now at 0.85 s, past the 0.8 s where the last fifth begins, so the same call restarts the
    // shake.
    shake->SetShakeCamera(2);
    EXPECT_EQ(shake->elapsed, 0.0f);
    world.StepSeconds(0.2);
    // A stronger level takes over at once, only 0.2 s into the running shake.
    shake->SetShakeCamera(3);
    EXPECT_EQ(shake->elapsed, 0.0f);
    EXPECT_EQ(shake->currentLevel, 3);
}

TEST_F(ShakeTest, StepsAlternateBetweenADisplacementAndRestThenTheShakeEnds) {
    // Keeps one direction for the whole shake, so the angle read once after the start is valid for
    // all displaced steps.
    shake->_isChangeDirection = false;
    shake->SetShakeCamera(1);
    const int degrees = shake->directionDegrees;
    int displaced = 0;
    // 19 steps make 0.95 s, just short of the shake's end.
    for (int i = 0; i < 19; ++i) {
        world.Step();
        const engine::Vector3 p = Rig();
        if (p != engine::Vector3(0, 0, 0)) {
            ++displaced;
            // level 1 x distance 0.5 x curve 1 x 2
            EXPECT_NEAR(p.magnitude(), 1.0f, 1e-4f);
            // atan2 answers between -180 and 180, so a direction such as 270 is compared as -90.
            EXPECT_NEAR(std::atan2(p.y, p.x) * 57.29578f, degrees > 180 ? degrees - 360 : degrees, 1e-2f);
        }
    }
    EXPECT_GT(displaced, 3);
    world.StepSeconds(0.2);
    EXPECT_FALSE(shake->ShakCheck());
    EXPECT_EQ(shake->currentLevel, -1);
    EXPECT_EQ(Rig(), engine::Vector3(0, 0, 0));
}

TEST_F(ShakeTest, ALevelZeroShakeHoldsTheShakeWithoutMovingTheRig) {
    shake->SetShakeCamera(0);
    for (int i = 0; i < 10; ++i) {
        world.Step();
        EXPECT_EQ(Rig(), engine::Vector3(0, 0, 0));
    }
    EXPECT_TRUE(shake->ShakCheck());
    // Half a second in, level zero follows the same rule as the others: an equal level does not
    // restart before the last fifth.
    shake->SetShakeCamera(0);
    EXPECT_GT(shake->elapsed, 0.0f);
}

}  // namespace
