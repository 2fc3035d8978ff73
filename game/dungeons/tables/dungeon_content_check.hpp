#pragma once

#include <functional>
#include <string>

#include "game/data/content_problems.hpp"
#include "game/data/item_type.hpp"

namespace game {

struct DungeonContentLookups {
    std::function<bool(ItemType, int32_t)> itemExists;
    std::function<bool(int32_t)> monsterExists;
    std::function<bool(int32_t)> customMonsterExists;
    std::function<void(const std::string& term, const std::string& usedBy)> needTerm;
};

// Reads the dungeon tables afresh and checks what the game relies on: the kind tables and their keys, a monster
// for every summon floor, shop offers and trainer formations that name existing records, and their texts.
void CheckDungeonContent(const DungeonContentLookups& lookups, ContentProblems& problems);

}  // namespace game
