#pragma once

#include <cstdint>

#include "game/panel/equip/mission_relic_info.hpp"

namespace game {

// The mission relic table, until the mission rules build it: it holds no relic yet, so no relic is owned.
class ScriptableMissionRelic {
public:
    static ScriptableMissionRelic& Instance() {
        static ScriptableMissionRelic table;
        return table;
    }
    const MissionRelicInfo* GetRelic(int32_t, int32_t) const { return nullptr; }
    bool IsRelicOwned(int32_t chapter, int32_t position, int32_t completedCount) const {
        const MissionRelicInfo* relic = GetRelic(chapter, position);
        return relic && completedCount >= relic->requiredMissionCount;
    }
};

}  // namespace game
