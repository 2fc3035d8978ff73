#include "game/core/stand_ins/render_stand_ins.hpp"

#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"

namespace game {

void StandInRenderMirror::LateUpdate() {
    if (auto* from = GetComponent<SpriteRenderer>()) {
        if (auto* to = GetComponent<engine::SpriteRenderer>()) {
            const std::string& ref = from->sprite ? from->sprite->reference : std::string();
            if (ref != lastSprite_) {
                lastSprite_ = ref;
                to->sprite = ref.empty() ? nullptr : engine::LoadSprite(ref);
            }
            to->flipX = from->flipX;
            to->color = from->color;
        }
    }
    if (auto* from = GetComponent<TextMesh>()) {
        if (auto* to = GetComponent<engine::TextRenderer>()) {
            to->text = from->text;
            to->color = from->color;
        }
    }
}

}  // namespace game
