#include <algorithm>

#include "game/core/player/player.hpp"
#include "game/core/stand_ins/quest_stand_ins.hpp"

// Operations of the player's quest and season pass roles, with the least behaviour the
// character's start-up and late step rely on. Their roles replace these bodies.

namespace game {

void Player::QuestExcute(QuestType, QuestGoalType, int32_t amount) {
    ++questReports;
    reportedKills += amount;
}

void Player::QuestExuteLevel(QuestType) {}

bool Player::SeasonPass_MonsterKill(int32_t) {
    ++seasonPassKillReports;
    return true;
}

}  // namespace game
