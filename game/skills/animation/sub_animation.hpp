#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/data/item_info.hpp"
#include "game/data/scriptable_character_sprites.hpp"

namespace game {

// Shows one frame of a character sprite set on its renderer, picked by animation type and frame (a character's
// shadow follows its body this way).
class SubAnimation : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> renderer;
    const ScriptableCharacterSprites* spritesToAnimate = nullptr;
    // Content path of the sprite set, read when the object wakes.
    std::string spritesToAnimatePath;
    int32_t animationType = 0;
    int32_t spriteIndex = 0;

    virtual void SetSpritesToAnimate(const ScriptableSprites&) {}
    // Replaces the set and shows the recorded entry and frame from it.
    virtual void SetSpritesToAnimate(const ScriptableCharacterSprites* sprites);

    void ChangeSprite(int32_t) {}
    void ChangeSprite(int32_t type, int32_t index);
    void ChangeSprite(int32_t type, int32_t index, const SpriteRef* sprite);
    void SetAlpha(float alpha);
    // True hides the renderer.
    void IsEnable(bool flag);

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
