#pragma once

#include <cstdint>
#include <vector>

#include "game/data/sprite_ref.hpp"

namespace game {

// Stand-in for the emoji table until chat lands: the pictures that icon bubbles show, set by whoever has them.
class ScriptableEmoji {
public:
    std::vector<SpriteRef> iconBubbleSprites;

    static ScriptableEmoji& Instance();
    static void ResetForTests();
    // None for 0 and for indexes past the list; else entry index - 1.
    const SpriteRef* GetIconBubbleSprite(int32_t index) const {
        if (index <= 0 || static_cast<size_t>(index) > iconBubbleSprites.size()) return nullptr;
        return &iconBubbleSprites[static_cast<size_t>(index - 1)];
    }
};

}  // namespace game
