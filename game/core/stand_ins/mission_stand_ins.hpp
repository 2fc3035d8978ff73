#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace game {

// Stand-ins for the mission tables until missions land: the mission item keys and the main line's last mission.
class Monster;
class Player;

struct BaseMissionItemInfo {
    int32_t missionIntKey = 0;
    int32_t intKey = 0;
    // Kills reported to this mission item.
    mutable int monsterKillHooks = 0;
    void MonsterKillHook(Player*, Monster*) const { ++monsterKillHooks; }
};

class ScriptableMissionItem {
public:
    std::unordered_map<int32_t, BaseMissionItemInfo> dict;
    static ScriptableMissionItem& Instance();
    static void ResetForTests();
    const BaseMissionItemInfo* Find(int32_t key) const {
        auto it = dict.find(key);
        return it == dict.end() ? nullptr : &it->second;
    }
};

struct MainMissionInfo {
    int32_t intKey = 0;
    std::vector<int32_t> missionIntKeys;
    // The last main mission; null when the main line is empty.
    static const MainMissionInfo* GetLastMainMission();
    static std::vector<MainMissionInfo>& mainInfos();
};

enum class QuestGoalType : int32_t {
    archivePlayerLevel = 1,
    archiveMonsterCount = 2,
    archiveGachaLevel = 3,
    archiveRelicCount = 4,
    Kill_MonsterCount = 5,
    Gacha = 6
};

}  // namespace game
