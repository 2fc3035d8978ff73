#pragma once

#include <cstdint>
#include <string>

#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/data/stat_values.hpp"

namespace game {

// One level of a chapter's mission relic, reached at a number of completed missions of that chapter.
struct MissionRelicInfo {
    SpriteRef icon;
    int32_t index = 0;
    int32_t chapter = 0;
    int32_t requiredMissionCount = 0;
    int32_t grade = 0;
    StatValues stats;
    bool isUnavailable = false;

    std::string GetName() const { return GameUtil::GetLocalizedText("MissionRelic_Name_" + std::to_string(index)); }
};

}  // namespace game
