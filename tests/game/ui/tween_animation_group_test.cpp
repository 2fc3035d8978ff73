/*
 * Checks that a tween group passes restart, pause, rewind and goto on to its animations. Two
 * linear slides with different delays are built without auto play, so nothing moves until the
 * group is told to, and positions are read after quarter-second steps. The first slide covers 1
 * unit a step; the second covers 2 a step once its half second of delay has passed.
 */
#include "game/ui/tween/tween_animation_group.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "tests/support/headless_world.hpp"

using engine::TweenAnimation;
using game::TweenAnimationGroup;
using engine::Vector3;

namespace {

class TweenAnimationGroupTest : public ::testing::Test {
protected:
    TweenAnimationGroupTest() { engine::RegisterTweenComponents(); }

    // Two slides of one second to x = 4 and x = 8, the second waiting half a second first.
    void SetUp() override {
        for (int i = 0; i < 2; ++i) {
            movers[i] = world.Create(i ? "b" : "a");
            auto* anim = movers[i]->AddComponent<TweenAnimation>();
            anim->animationType = engine::TweenAnimationType::LocalMove;
            anim->endValueV3 = Vector3(4.0f * static_cast<float>(i + 1), 0, 0);
            anim->duration = 1.0f;
            anim->delay = i ? 0.5f : 0.0f;
            anim->easeType = engine::Ease::Linear;
            anim->autoPlay = false;
            group->tweenAnimations.emplace_back(anim);
        }
    }

    float X(int i) const { return movers[i]->transform()->localPosition().x; }

    // Must be declared before the group, whose initializer creates an object in this world.
    tamer_test::HeadlessWorld world{0.25};
    TweenAnimationGroup* group = world.Create("group")->AddComponent<TweenAnimationGroup>();
    engine::GameObject* movers[2] = {};
};

TEST_F(TweenAnimationGroupTest, RestartPlaysEveryAnimationFromItsBeginningWithItsOwnDelay) {
    group->DORestart();
    world.Step(2);
    // Half a second in, the first slide is halfway to 4, while the second has just used up its
    // delay.
    EXPECT_FLOAT_EQ(X(0), 2.0f);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    world.Step(4);
    EXPECT_FLOAT_EQ(X(0), 4.0f);
    EXPECT_FLOAT_EQ(X(1), 8.0f);
    // Again from the start, the delay waited out again.
    group->DORestart();
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    world.Step(3);
    EXPECT_FLOAT_EQ(X(0), 3.0f);
    // 0.75 s less the 0.5 s delay leaves a quarter of the slide to 8.
    EXPECT_FLOAT_EQ(X(1), 2.0f);
}

TEST_F(TweenAnimationGroupTest, PauseHoldsAndRewindReturnsWithoutPlaying) {
    group->DORestart();
    world.Step(4);
    group->DOPause();
    world.Step(2);
    EXPECT_FLOAT_EQ(X(0), 4.0f);
    // After one second the second slide has run for 0.5 s. It is caught halfway, so a pause that
    // failed to hold would show here, unlike on the finished first slide.
    EXPECT_FLOAT_EQ(X(1), 4.0f);
    group->DORewind();
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
    world.Step(4);
    EXPECT_FLOAT_EQ(X(0), 0.0f);
    EXPECT_FLOAT_EQ(X(1), 0.0f);
}

TEST_F(TweenAnimationGroupTest, GotoSendsEveryAnimationToATimeAndPlaysOnWhenAsked) {
    group->DoGoto(0.5f, false);
    EXPECT_FLOAT_EQ(X(0), 2.0f);
    // The time given to DoGoto does not include the delay: 0.5 puts the second slide at half its
    // way, not at its start.
    EXPECT_FLOAT_EQ(X(1), 4.0f);
    world.Step(2);
    EXPECT_FLOAT_EQ(X(0), 2.0f);
    group->DoGoto(0.25f, true);
    // Playing on from 0.25 s, one step reaches 0.5 s for both slides.
    world.Step(1);
    EXPECT_FLOAT_EQ(X(0), 2.0f);
    EXPECT_FLOAT_EQ(X(1), 4.0f);
}

TEST_F(TweenAnimationGroupTest, AnAnimationDestroyedSinceIsPassedOver) {
    engine::Object::Destroy(movers[0]);
    // Lets the destruction take effect before the group is used. From here on X(0) must not be
    // read.
    world.Step();
    group->DoGoto(1.0f, false);
    EXPECT_FLOAT_EQ(X(1), 8.0f);
    TweenAnimationGroup* empty = world.Create("none")->AddComponent<TweenAnimationGroup>();
    // A group with an empty list has to accept all four calls.
    empty->DORestart();
    empty->DOPause();
    empty->DORewind();
    empty->DoGoto(1.0f, true);
}

}  // namespace
