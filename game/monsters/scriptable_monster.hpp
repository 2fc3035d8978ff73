#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "game/data/item_info.hpp"
#include "game/data/sprite_ref.hpp"

namespace game {

// A monster definition (the fields item lookups read).
struct MonsterInfo {
    int32_t intKey = 0;
    bool enableSummon = false;
    std::string monsterName;  // name key; the display name is the text of "Monster_Name_" + monsterName
    SpriteRef portait;

    std::string GetName() const;
};

// The monster table: records by index and the shared card and portal icons. Holds no content yet; its owner
// fills it.
class ScriptableMonster {
public:
    std::unordered_map<int32_t, MonsterInfo> dict;
    SpriteRef monsterCardIcon;
    SpriteRef monsterPortalIcon;

    static ScriptableMonster& Instance();
    const MonsterInfo* GetMonsterInfo(int32_t index) const;
    // New records per call; null when no monster has the index.
    std::unique_ptr<MonsterItemInfo> GetMonsterItemInfo(int32_t index) const;
    std::unique_ptr<MonsterCardItemInfo> GetMonsterCardItemInfo(int32_t index) const;

    static void ResetForTests();
};

}  // namespace game
