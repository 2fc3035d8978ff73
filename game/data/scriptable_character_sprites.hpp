#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/sprite_ref.hpp"

namespace game {

class ContentProblems;

// Sprite rows of a character look, by animation.
enum class AnimationType : int32_t {
    idle = 0,
    move = 1,
    attack1 = 2,
    attack2 = 3,
    attack3 = 4,
    hit = 5,
    death = 6,
    max = 7
};

inline constexpr int kAnimationTypeCount = 7;
inline constexpr std::string_view kAnimationTypeNames[kAnimationTypeCount + 1] = {
    "idle", "move", "attack1", "attack2", "attack3", "hit", "death", "max"};
std::string_view AnimationTypeName(AnimationType type);

// The sprite set of one character look (player costumes, monsters, NPCs, citizens, skill animations). Loaded from
// content/tables/CharacterSprites/<name>.json: {"spriteInfos": [{"sprites": ["sheet#frame", ...]}, ...]} with one
// entry per animation type, idle first; the idle row must hold a frame.
class ScriptableCharacterSprites {
public:
    struct SpriteInfo {
        std::vector<SpriteRef> sprites;

        SpriteInfo() = default;
        explicit SpriteInfo(size_t count) : sprites(count) {}
    };

    std::string path;
    std::array<SpriteInfo, kAnimationTypeCount> spriteInfos;

    // The frame of an animation at a normalised time in [0, 1): an empty row plays the idle row; a one-frame row
    // gives its frame at any time; a time of 1 or more gives the last frame and one below 0 the first. Null for
    // `max` or when even the idle row is empty.
    const SpriteRef* GetSprite(AnimationType animationType, float normalisedTime) const;

    // A sprite set by content path ("tables/CharacterSprites/Tamer"), read through the engine's resources on first
    // use and kept. Null when it is missing or bad; the problems go to `problems`, or to the log when none is given.
    static const ScriptableCharacterSprites* Load(std::string_view path, ContentProblems* problems = nullptr);
    static void ResetForTests();
    // Reads one sprite set; problems name the file and field.
    static std::unique_ptr<ScriptableCharacterSprites> FromText(std::string_view text, const std::string& file,
                                                                ContentProblems& problems);
};

}  // namespace game
