#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/data/sprite_ref.hpp"
#include "game/data/stat_values.hpp"
#include "game/panel/equip/mission_relic_info.hpp"

namespace game {

class ContentProblems;
class Player;
class ScriptableMission;

// One chapter's four relics.
struct MissionRelicGroupInfo {
    int32_t chapter = 0;
    std::vector<MissionRelicInfo> relicInfos;
};

// The relics the sub missions of each chapter earn: four per chapter, at 5, 10, 15 and 20 completions, each with a
// fixed stat bonus. The table supplies the icons; the relics are built from the mission table at the first use.
class ScriptableMissionRelic {
public:
    static constexpr const char* DataName = "ScriptableMissionRelic";
    static constexpr std::array<int32_t, 4> missionRelicBitIndexes{5, 10, 15, 20};

    int32_t relicMaxCount = 0;
    std::vector<SpriteRef> relicIcons;
    std::map<int32_t, MissionRelicGroupInfo> cachedRelicInfos;

    static ScriptableMissionRelic& Instance();
    void BuildLookups();

    static StatValues GetRelicStat(int32_t chapter, int32_t position);
    static int32_t GetEarnedRelicCount(const MissionRelicGroupInfo& group, int32_t completedCount);
    int32_t GetEarnedRelicCount(int32_t chapter, int32_t completedCount) const;
    static bool IsRelicEarned(const MissionRelicGroupInfo& group, int32_t position, int32_t completedCount);
    bool IsRelicEarned(int32_t chapter, int32_t position, int32_t completedCount) const;
    const MissionRelicInfo* GetRelicInfo(int32_t chapter, int32_t position) const;
    const MissionRelicGroupInfo* GetGroup(int32_t chapter) const;
    StatValues GetTotalRelicStat(const Player& player, int32_t& count) const;

    static std::unique_ptr<ScriptableMissionRelic> Load(ContentProblems& problems);
    // Four icons for every chapter of sub missions of the mission table.
    static void CheckIcons(const ScriptableMissionRelic& table, const ScriptableMission& missions,
                           ContentProblems& problems);
    static void SetInstanceForTests(std::unique_ptr<ScriptableMissionRelic> table);
    static void ResetForTests();
};

}  // namespace game
