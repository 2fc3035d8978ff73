#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "game/core/animation/animation_controller.hpp"
#include "game/core/animation/shake_camera.hpp"
#include "game/core/entity/damage_effect_controller.hpp"
#include "game/core/objects/game_object_pool.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/skills/ui/display/combat_display_components.hpp"
#include "game/skills/ui/display/ui_damage_text.hpp"
#include "game/skills/ui/display/ui_damage_text_controller.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "tests/game/core/actor_fixture.hpp"

namespace display_test {

// Notes the shakes and effect sounds the hits ask for.
class ShakeRecorder : public game::ShakeCamera {
public:
    int shakes = 0;
    float shakeStrength = 0.0f;
    void SetShakeCamera(float level) override {
        ++shakes;
        shakeStrength = level;
    }
};

class SoundRecorder : public game::SoundController {
public:
    std::vector<int32_t> playedEffectSounds;
    void PlayEffectSound(game::EffectSoundType type) override {
        playedEffectSounds.push_back(static_cast<int32_t>(type));
    }
};

inline void ResetDisplayState() {
    game::GameObjectPool::SetInstance(nullptr);
    game::UIOption::ResetForTests();
    game::ShakeCamera::instance() = nullptr;
    game::SoundController::instance() = nullptr;
}

// A headless world on frames of 1/16 s (so that delay sums stay exact) with a UI manager, a camera shake and a
// sound controller; actors get a damage anchor, a damage-effect controller and a body that can flash.
class DisplayTest : public actors_test::ActorTest {
protected:
    explicit DisplayTest(double frameDelta = 0.0625) : ActorTest(frameDelta) {
        ResetDisplayState();
        game::RegisterCombatDisplayComponents();
        manager = world->Create("GameUIManager")->AddComponent<game::GameUIManager>();
        shake = world->Create("Camera")->AddComponent<ShakeRecorder>();
        game::ShakeCamera::instance() = shake;
        sound = world->Create("Sound")->AddComponent<SoundRecorder>();
        game::SoundController::instance() = sound;
    }
    ~DisplayTest() override { ResetDisplayState(); }

    struct Target {
        actors_test::TestActor* actor = nullptr;
        game::DamageEffectController* effects = nullptr;
        game::AnimationController* body = nullptr;
    };

    // An actor far from any local player, so that only the test drives its damage effects.
    Target MakeTarget(engine::Vector2 at = {}) {
        Target t;
        t.actor = MakeActor(at, "Target");
        engine::GameObject* anchor = world->Create("DamageAnchor", t.actor->transform());
        anchor->transform()->SetLocalPosition({0, 1, 0});
        t.actor->damageEffectControllerPos = anchor->transform();
        engine::GameObject* holder = world->Create("DamageController", anchor->transform());
        t.effects = holder->AddComponent<game::DamageEffectController>();
        t.actor->damageEffectController = t.effects;
        engine::GameObject* bodyObject = world->Create("Body", t.actor->transform());
        auto* sprite = bodyObject->AddComponent<engine::SpriteRenderer>();
        auto* overlay = world->Create("Overlay", bodyObject->transform())->AddComponent<engine::SpriteRenderer>();
        overlay->SetEnabled(false);
        t.body = bodyObject->AddComponent<game::AnimationController>();
        t.body->_spriteRender = sprite;
        t.body->_hitSpriteRender = overlay;
        t.actor->animationController = t.body;
        t.effects->Initialize(t.actor);
        return t;
    }

    // A skill whose hits come s, b and h seconds apart (spawn delay, delay before the first hit, delay between hits).
    static game::ScriptableSkill* AddTimedSkill(int32_t key, float s, float b, float h, bool perHit) {
        auto skill = std::make_shared<game::ScriptableSkill>();
        skill->_intKey = key;
        skill->effectSpawnAfterDelay = s;
        skill->hitDivBeforeDelay = b;
        skill->hitDivDelay = h;
        skill->ShowHitDivEffect = perHit;
        game::ScriptableSkill::dict()[key] = skill;
        return skill.get();
    }

    // The damage texts that are out of the pool, in the order they were first made.
    std::vector<game::UIDamageText*> ShownTexts() const {
        std::vector<game::UIDamageText*> out;
        for (engine::GameObject* root : world->scene().GetRootGameObjects())
            for (game::UIDamageText* text : root->GetComponentsInChildren<game::UIDamageText>(false))
                out.push_back(text);
        return out;
    }

    game::GameUIManager* manager = nullptr;
    ShakeRecorder* shake = nullptr;
    SoundRecorder* sound = nullptr;
};

}  // namespace display_test
