#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/sprite_ref.hpp"

namespace game {

// The emoji and icon-bubble pictures of NPC markers and speech bubbles, addressed by 1-based indexes.
class ScriptableEmoji {
public:
    static constexpr std::string_view DataName = "ScriptableEmoji";

    std::vector<SpriteRef> sprites;
    std::vector<SpriteRef> iconBubbleSprites;

    // Loaded from the content tables on first use and kept; a missing or bad file leaves both lists empty.
    static ScriptableEmoji& Instance();
    static void ResetForTests();

    // None for 0 and for indexes outside the list; else entry index - 1.
    const SpriteRef* GetEmojiSprite(int32_t index) const { return At(sprites, index); }
    const SpriteRef* GetIconBubbleSprite(int32_t index) const { return At(iconBubbleSprites, index); }

private:
    static const SpriteRef* At(const std::vector<SpriteRef>& list, int32_t index) {
        if (index <= 0 || static_cast<size_t>(index) > list.size()) return nullptr;
        return &list[static_cast<size_t>(index - 1)];
    }
};

}  // namespace game
