#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// Which table an item index points into. Stored as its number in saves and tables.
enum class ItemType : int32_t {
    content = 0,
    weapon = 1,
    armor = 2,
    costume = 3,
    monster = 4,
    shop = 5,
    monsterCard = 6,
    missionItem = 7,
    mainMissionItem = 8,
    trainer = 9,
    collectTool = 10,
    dungeonItem = 11,
    monsterPortal = 12,
};

inline constexpr size_t kItemTypeCount = 13;
inline constexpr std::string_view kItemTypeNames[kItemTypeCount] = {
    "content",     "weapon",          "armor",   "costume",     "monster",     "shop",         "monsterCard",
    "missionItem", "mainMissionItem", "trainer", "collectTool", "dungeonItem", "monsterPortal"};

std::string_view ItemTypeName(ItemType type);
// The value of a name such as "weapon"; empty for an unknown name.
std::optional<ItemType> ParseItemType(std::string_view name);

}  // namespace game
