#include "game/data/item_type.hpp"

#include <array>

namespace game {
namespace {
constexpr std::array<std::string_view, kItemTypeCount> kNames = {
    "content",     "weapon",          "armor",   "costume",     "monster",     "shop",         "monsterCard",
    "missionItem", "mainMissionItem", "trainer", "collectTool", "dungeonItem", "monsterPortal"};
}

std::string_view ItemTypeName(ItemType type) {
    auto i = static_cast<int32_t>(type);
    return i >= 0 && i < kItemTypeCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

std::optional<ItemType> ParseItemType(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<ItemType>(i);
    return std::nullopt;
}

}  // namespace game
