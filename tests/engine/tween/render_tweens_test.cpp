/*
 * Checks that sprites and world texts can be faded and tinted, both through direct calls and
 * through TweenAnimation components. The component route goes through TweenBindings, which must be
 * filled before the first step starts the components.
 */
#include "engine/tween/render_tweens.hpp"

#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/tween/tween_animation.hpp"
#include "tests/support/headless_world.hpp"

using namespace engine;
using tamer_test::HeadlessWorld;

TEST(TweenRender, SpritesAndWorldTextsFadeAndTint) {
    HeadlessWorld world(0.25);
    auto* sprite = world.Create("prop")->AddComponent<SpriteRenderer>();
    auto* text = world.Create("name")->AddComponent<TextRenderer>();
    text->color = Color(1, 0, 0, 1);
    TweenFade(sprite, 0.0f, 1.0f).SetEase(Ease::Linear);
    TweenColor(text, Color(0, 0, 1, 0), 1.0f).SetEase(Ease::Linear);
    // A null target gives an empty handle instead of a crash.
    EXPECT_FALSE(TweenFade(static_cast<SpriteRenderer*>(nullptr), 0.0f, 1.0f));
    // Two frames of 0.25 s are half of each one-second tween, so every changing channel sits at
    // its midpoint.
    world.Step(2);
    EXPECT_EQ(sprite->color, Color(1, 1, 1, 0.5f));
    EXPECT_EQ(text->color, Color(0.5f, 0, 0.5f, 0.5f));
}

TEST(TweenRender, AuthoredFadesFindTheSpriteOrTheText) {
    HeadlessWorld world(0.25);
    // Bindings are shared by all tests in the process, so they are cleared before and after.
    TweenBindings::ResetForTests();
    AddRenderTweenBindings();
    GameObject* shadow = world.Create("shadow");
    auto* sprite = shadow->AddComponent<SpriteRenderer>();
    GameObject* label = world.Create("label");
    auto* text = label->AddComponent<TextRenderer>();
    // Both objects get identical settings; the bindings alone decide whether the sprite or the
    // text is faded.
    for (GameObject* go : {shadow, label}) {
        auto* fade = go->AddComponent<TweenAnimation>();
        fade->animationType = TweenAnimationType::Fade;
        fade->endValueFloat = 0.0f;
        fade->duration = 0.5f;
    }
    world.Step(2);
    EXPECT_EQ(sprite->color.a, 0.0f);
    EXPECT_EQ(text->color.a, 0.0f);
    TweenBindings::ResetForTests();
}
