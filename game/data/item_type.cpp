/*
 * Converts item types to names and back; both directions rely on kItemTypeNames standing in enum
 * order, so "weapon" at position 1 gives ItemType::weapon.
 */
#include "game/data/item_type.hpp"

namespace game {

std::string_view ItemTypeName(ItemType type) {
    // A negative value turns into a huge index here, so the one bound check also rejects it.
    auto i = static_cast<size_t>(type);
    return i < kItemTypeCount ? kItemTypeNames[i] : std::string_view{};
}

std::optional<ItemType> ParseItemType(std::string_view name) {
    for (size_t i = 0; i < kItemTypeCount; ++i)
        if (kItemTypeNames[i] == name) return static_cast<ItemType>(i);
    return std::nullopt;
}

}  // namespace game
