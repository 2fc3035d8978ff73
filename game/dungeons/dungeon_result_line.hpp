#pragma once

#include <string>

#include "game/data/sprite_ref.hpp"

namespace game {

class ItemInfo;

// One line of a dungeon result: a picture, a name and the amount as already written.
struct DungeonResultLine {
    SpriteRef lineIcon;
    std::string lineName;
    std::string lineAmount;

    // The item's picture; the amount as "x " + large-number text when numberText is set, else "x {0}".
    DungeonResultLine(const ItemInfo* item, double amount, std::string name, bool numberText);
    DungeonResultLine(SpriteRef icon, std::string amountText, std::string name);
};

}  // namespace game
