#pragma once

#include <cstdint>
#include <vector>

#include "game/data/item_type.hpp"

namespace game {

// One ingredient of a recipe.
struct RecipeContentItemInfo {
    int32_t itemType = 0;  // an ItemType value
    int32_t itemIntKey = 0;
    int32_t amount = 0;

    ItemType GetItemType() const { return static_cast<ItemType>(itemType); }
};

// A crafting recipe authored inside a content item or skill item.
struct RecipeContentInfo {
    int32_t gold = 0;
    int32_t ruby = 0;
    int32_t gem = 0;
    std::vector<RecipeContentItemInfo> infos;
    float prob = 0;
    int32_t amount = 0;
};

}  // namespace game
