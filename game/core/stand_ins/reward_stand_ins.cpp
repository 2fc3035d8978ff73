/*
 * Keeps one shared level list, initially empty, which callers may edit.
 */
#include "game/core/stand_ins/reward_stand_ins.hpp"

namespace game {

std::vector<int32_t>& UIPostLevelRewardSlot::postLevelRewardInfos() {
    static std::vector<int32_t> levels;
    return levels;
}

}  // namespace game
