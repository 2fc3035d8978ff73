#pragma once

#include <cstdint>

namespace game {

// Stand-in for the quest tables until quests land: the goal kinds the player reports.
enum class QuestGoalType : int32_t {
    archivePlayerLevel = 1,
    archiveMonsterCount = 2,
    archiveGachaLevel = 3,
    archiveRelicCount = 4,
    Kill_MonsterCount = 5,
    Gacha = 6
};

}  // namespace game
