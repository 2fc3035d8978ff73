/*
 * Loads the sprite a reference names; null and empty references skip the loader.
 */
#include "game/data/sprite_ref.hpp"

#include "engine/render/sprite.hpp"

namespace game {

const engine::Sprite* SpriteOf(const SpriteRef* ref) {
    return ref && !ref->empty() ? engine::LoadSprite(ref->reference) : nullptr;
}

}  // namespace game
