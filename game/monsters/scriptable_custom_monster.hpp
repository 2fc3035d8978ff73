#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "game/data/item_info.hpp"

namespace game {

// A custom monster record (the fields portal lookups read).
struct CustomMonsterInfo {
    int32_t intKey = 0;
    int32_t monsterIntKey = 0;
    int32_t level = 1;

    // Keys up to 9999: the text of "CustomMonster_Name_<intKey>"; above, the base monster's display name.
    std::string GetName() const;
};

// The custom monster table: authored records by key.
class ScriptableCustomMonster {
public:
    std::unordered_map<int32_t, CustomMonsterInfo> dict;

    static ScriptableCustomMonster& Instance();
    const CustomMonsterInfo* GetCustomMonsterInfo(int32_t index) const;
    const CustomMonsterInfo* GetCustomMonster(int32_t key) const { return GetCustomMonsterInfo(key); }
    // A new portal record per call; null when the table has no record for the index.
    std::unique_ptr<MonsterPortalItemInfo> GetMonsterPortalItemInfo(int32_t index) const;

    static void ResetForTests();
};

}  // namespace game
