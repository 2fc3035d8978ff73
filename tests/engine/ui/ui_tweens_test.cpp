/*
 * Checks tweens on UI elements, both those started from code through UiTweens and those set up as
 * TweenAnimation components. Each test builds an image, steps the headless world for a known time
 * and reads the values back, so results depend on simulated time and not on the clock.
 */
#include "engine/ui/ui_tweens.hpp"

#include <gtest/gtest.h>

#include "engine/tween/ease.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/tween/tween_bindings.hpp"
#include "engine/tween/tweens.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_registry.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class UiTweensTest : public ui_test::UiFixture {};

TEST_F(UiTweensTest, UiValuesMoveToTheirEnds) {
    Image* img = Controls::CreateImage(root(), "Moving", Color::white());
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    RectTransform* rt = img->rectTransform();
    rt->SetAnchoredPosition({0, 0});
    UiTweens::AnchorPos(rt, {100, -50}, 1.0f).SetEase(Ease::Linear);
    UiTweens::SizeDelta(rt, {300, 10}, 1.0f).SetEase(Ease::Linear);
    UiTweens::Fade(img, 0.0f, 1.0f).SetEase(Ease::Linear);
    // Fading the group changes its own alpha, apart from the alpha in the image's colour, so the
    // two fades run side by side without clashing.
    UiTweens::Fade(group, 0.25f, 1.0f).SetEase(Ease::Linear);
    world.StepSeconds(0.5);
    // Halfway through one second x should be 50. It moves 100 units a second, so the tolerance of
    // 2 covers 0.02 seconds.
    EXPECT_NEAR(rt->anchoredPosition().x, 50.0f, 2.0f);
    EXPECT_NEAR(img->color.a, 0.5f, 0.02f);
    world.StepSeconds(0.6);
    // By now 1.1 seconds have passed. The values are compared exactly because a finished tween
    // must land on its end value and not overshoot.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, -50));
    EXPECT_EQ(rt->sizeDelta(), Vector2(300, 10));
    EXPECT_EQ(img->color, Color(1, 1, 1, 0));
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
}

TEST_F(UiTweensTest, TweenDiesWithTheComponentItMoves) {
    Image* img = Controls::CreateImage(root(), "Doomed", Color::white());
    UiTweens::Color(img, Color::red(), 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(img));
    world.Step(3);
    Object::Destroy(img->gameObject());
    // The tween had most of its second left, so these steps run past its planned end with the
    // image gone. Reaching the next line is the check.
    world.Step(120);
    // A null target yields an empty tween that tests as false.
    EXPECT_FALSE(UiTweens::AnchorPos(nullptr, {}, 1.0f));
}

TEST_F(UiTweensTest, AuthoredAnimationsFindUiProperties) {
    RegisterUiComponents();
    Image* img = Controls::CreateImage(root(), "Animated", Color::white());
    auto* group = img->gameObject()->AddComponent<CanvasGroup>();
    img->rectTransform()->SetAnchoredPosition({0, 0});
    // Nothing here starts the three animations by hand; stepping the world plays them. Each drives
    // a different property, so they can share one object.
    auto* move = img->gameObject()->AddComponent<TweenAnimation>();
    move->animationType = TweenAnimationType::AnchoredPosition;
    move->endValueV2 = {40, 10};
    move->duration = 0.5f;
    auto* fade = img->gameObject()->AddComponent<TweenAnimation>();
    fade->animationType = TweenAnimationType::Fade;
    fade->endValueFloat = 0.0f;
    fade->duration = 0.5f;
    auto* tint = img->gameObject()->AddComponent<TweenAnimation>();
    tint->animationType = TweenAnimationType::Color;
    tint->endValueColor = Color(1, 0, 0, 1);
    tint->duration = 0.5f;
    world.StepSeconds(1.0);
    EXPECT_EQ(img->rectTransform()->anchoredPosition(), Vector2(40, 10));
    // The canvas group's own alpha is the one faded.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Alpha is still 1, so the fade went to the group and left the image alone.
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));
    // EXPECT failures do not leave the test, so this reset is reached even when a check above
    // fails.
    TweenBindings::ResetForTests();
}

}  // namespace
