#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

// Headless stand-ins for the engine's sprite renderer, and world text until drawing lands. They keep
// only the state the game code writes and reads; the enabled flag is the component's own.
class SpriteRenderer : public engine::Component {
public:
    const SpriteRef* sprite = nullptr;
    engine::Color color = engine::Color::white();
    bool flipX = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

class TextMesh : public engine::Component {
public:
    std::string text;
    engine::Color color = engine::Color::white();
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

// Until drawing lands, copies the stand-ins' state on its object onto the engine's sprite renderer and world text
// there, so actors built on the stand-ins show in a window.
class StandInRenderMirror : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

private:
    // Siblings on this object, looked up once: they live and die with it, and following them through Refs every
    // frame would cost far actors more than the copy itself.
    SpriteRenderer* spriteFrom_ = nullptr;
    engine::Component* spriteTo_ = nullptr;
    TextMesh* textFrom_ = nullptr;
    engine::Component* textTo_ = nullptr;
    const SpriteRef* lastSprite_ = nullptr;
    std::string lastText_;
};

}  // namespace game
