/*
 * Copies sprite, flip, colour and text from the game's own components to the engine's renderers on
 * the same object. Awake finds both sides once, and LateUpdate copies each pair only if both
 * exist.
 */
#include "game/core/stand_ins/render_stand_ins.hpp"

#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"

namespace game {

void StandInRenderMirror::Awake() {
    spriteFrom_ = GetComponent<SpriteRenderer>();
    spriteTo_ = GetComponent<engine::SpriteRenderer>();
    textFrom_ = GetComponent<TextMesh>();
    textTo_ = GetComponent<engine::TextRenderer>();
}

void StandInRenderMirror::LateUpdate() {
    if (spriteFrom_ && spriteTo_) {
        auto* to = static_cast<engine::SpriteRenderer*>(spriteTo_);
        // Loads only when the pointer changes. lastSprite_ starts null, so a source that has had
        // no sprite leaves the engine's sprite as it was.
        if (spriteFrom_->sprite != lastSprite_) {
            lastSprite_ = spriteFrom_->sprite;
            to->sprite = lastSprite_ ? engine::LoadSprite(lastSprite_->reference) : nullptr;
        }
        to->flipX = spriteFrom_->flipX;
        to->color = spriteFrom_->color;
    }
    if (textFrom_ && textTo_) {
        auto* to = static_cast<engine::TextRenderer*>(textTo_);
        if (textFrom_->text != lastText_) {
            lastText_ = textFrom_->text;
            to->text = lastText_;
        }
        to->color = textFrom_->color;
    }
}

}  // namespace game
