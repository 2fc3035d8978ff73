#include <algorithm>

#include "game/core/player/player.hpp"
#include "game/core/stand_ins/quest_stand_ins.hpp"

// Operations of the player's dungeon, quest and season pass roles, with the least behaviour the
// character's start-up and late step rely on. Their roles replace these bodies.

namespace game {

void Player::EndDamageRaceDungeon(int64_t score, int32_t rankIndex) {
    dungeonEnds.push_back({"damage_race", static_cast<int32_t>(score), rankIndex != 0});
}
void Player::EndPvpDungeon(bool won, float rate) {
    dungeonEnds.push_back({"pvp", static_cast<int32_t>(rate * 100), won});
}
void Player::EndSummonDungeon(int32_t floor, bool won) { dungeonEnds.push_back({"summon", floor, won}); }
void Player::EndTrainerDungeon(int32_t floor, bool won) { dungeonEnds.push_back({"trainer", floor, won}); }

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
