#pragma once

#include <string>

namespace engine {
struct Sprite;
}

namespace game {

// A sprite named by its content reference ("sprites/items#gold" for a sheet's frame, "sprites/icon" for an image).
// Tables keep the reference; drawing code resolves it (a missing sprite draws as a labelled placeholder).
struct SpriteRef {
    std::string reference;

    bool empty() const { return reference.empty(); }
    explicit operator bool() const { return !reference.empty(); }
    bool operator==(const SpriteRef&) const = default;
};

// The engine sprite a reference names, for a renderer to draw; null for no reference (a missing sprite is the
// engine's labelled placeholder).
const engine::Sprite* SpriteOf(const SpriteRef* ref);

}  // namespace game
