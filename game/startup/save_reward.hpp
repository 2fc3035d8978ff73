#pragma once

#include <cstdint>
#include <vector>

#include "game/data/item_info.hpp"

namespace game {

class Player;

// The reward for keeping the characters backed up on the server: due once enough hours have passed since the
// last backup (fewer for players who paid more); paying it grants its currencies, saves the character with the
// payment's time and asks for a new backup.
class SaveReward {
public:
    static constexpr int32_t minLevel = 14;

    // Hours between two rewards for a total paid value.
    static int32_t RewardHours(int64_t totalPayValue);
    // In the default mode, with automatic backups on, above the lowest level and after the player's hours.
    static bool IsDue(const Player& player);
    // Grants the currencies among `items`, records the payment and saves, then asks for the backup.
    static void Pay(Player& player, const std::vector<ScriptableItemAndAmount>& items);
};

}  // namespace game
