#pragma once

#include <vector>

#include "engine/core/ref.hpp"
#include "game/core/tween/base_ui_tweener.hpp"

namespace engine {
class SpriteRenderer;
}
namespace engine::ui {
class Graphic;
}

namespace game {

// Fades the sprite renderer and every graphic (images and texts) of its own object.
class TweenAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;
    // Whenever the component becomes enabled, restart forward at once whatever the delay says.
    bool isEnableIgnoreDelay = false;

    float value();
    void SetValue(float a);
    engine::SpriteRenderer* targetSpreite();

    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }

    void Awake() override { isCached = false; }
    void OnEnable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void CacheTargets();

    engine::Ref<engine::SpriteRenderer> cachedSpriteRenderer;
    std::vector<engine::Ref<engine::ui::Graphic>> cachedGraphics;
    bool isCached = false;
};

}  // namespace game
