#pragma once

#include <filesystem>

namespace spritegen {

// emoji.png/json under `folder`: the moods shown over a character (good, two bad ones) and the pictures of the icon
// bubbles (magnifier, axe, pickaxe, shovel, sword), 16 texels each.
bool EmojiSheet(const std::filesystem::path& folder);

}  // namespace spritegen
