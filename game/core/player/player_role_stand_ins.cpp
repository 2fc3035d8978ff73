#include <algorithm>

#include "game/core/player/player.hpp"

// Operations of the player's season pass role, with the least behaviour the character's late step relies on.
// Its role replaces these bodies.

namespace game {

bool Player::SeasonPass_MonsterKill(int32_t) {
    ++seasonPassKillReports;
    return true;
}

}  // namespace game
