#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/time.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/skills/animation/base_skill_animation.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/skills/skill_fixture.hpp"

namespace effects_test {

// Frames of the sample skill effect sheet.
inline std::vector<game::SpriteRef> CastFrames() {
    std::vector<game::SpriteRef> out;
    for (int i = 0; i < 4; ++i) out.push_back({"sprites/skill_effects#cast_" + std::to_string(i)});
    return out;
}

// The frame a renderer shows out of the cast frames, or -1 for none.
inline int ShownFrame(const engine::SpriteRenderer* r) {
    if (!r || !r->sprite) return -1;
    const auto frames = CastFrames();
    for (size_t i = 0; i < frames.size(); ++i)
        if (engine::LoadSprite(frames[i].reference) == r->sprite) return static_cast<int>(i);
    return -2;
}

// A headless world with the skill components registered and the effect options reset; frames of 10 ms so
// timings read in round numbers.
class EffectsTest : public skills_test::SkillTest {
protected:
    static constexpr double kFrame = 0.01;

    EffectsTest() {
        world->SetFrameDelta(kFrame);
        game::RegisterSkillComponents();
        game::UIOption::ResetForTests();
        game::CameraMMO2D::ResetForTests();
    }
    ~EffectsTest() override {
        game::UIOption::ResetForTests();
        game::CameraMMO2D::ResetForTests();
    }

    // An object that wakes only after `setUp` has filled its components.
    template <typename T, typename SetUp>
    T* MakeAnimation(SetUp setUp, const char* name = "Animation") {
        engine::GameObject* go = world->Create(name);
        go->SetActive(false);
        renderer = go->AddComponent<engine::SpriteRenderer>();
        T* animation = go->AddComponent<T>();
        animation->SpritesData.sprites = CastFrames();
        setUp(*animation);
        go->SetActive(true);
        return animation;
    }

    // Steps whole frames until the world time reaches `seconds` from the start of the test.
    void StepTo(double seconds) {
        while (engine::Time::time() + kFrame / 2 < seconds) world->Step();
    }

    engine::Ref<engine::SpriteRenderer> renderer;
};

}  // namespace effects_test
