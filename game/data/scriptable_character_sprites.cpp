#include "game/data/scriptable_character_sprites.hpp"

#include <array>
#include <cmath>

namespace game {
namespace {
constexpr std::array<std::string_view, kAnimationTypeCount + 1> kNames = {"idle",    "move", "attack1", "attack2",
                                                                          "attack3", "hit",  "death",   "max"};
}

std::string_view AnimationTypeName(AnimationType type) {
    auto i = static_cast<int32_t>(type);
    return i >= 0 && i <= kAnimationTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

const SpriteRef* ScriptableCharacterSprites::GetSprite(AnimationType animationType, float normalisedTime) const {
    auto type = static_cast<int32_t>(animationType);
    if (type < 0 || type >= kAnimationTypeCount) return nullptr;
    const std::vector<SpriteRef>* frames = &spriteInfos[static_cast<size_t>(type)].sprites;
    if (frames->empty()) frames = &spriteInfos[0].sprites;
    if (frames->empty()) return nullptr;
    size_t count = frames->size();
    if (count == 1) return &frames->front();
    // Times outside [0, 1) (a finished animation, a late frame) stay on the first or last frame.
    float position = std::floor(static_cast<float>(count) * normalisedTime);
    if (!(position >= 0.0f)) return &frames->front();
    if (position >= static_cast<float>(count)) return &frames->back();
    return &(*frames)[static_cast<size_t>(position)];
}

}  // namespace game
