#pragma once

#include <cstdint>
#include <vector>

#include "game/ui/stand_ins/absent_screens.hpp"
#include "game/ui/system_message.hpp"

namespace game {

// Stand-in for the mailbox level rewards until the mailbox lands.
class UIPostLevelRewardSlot {
public:
    // The levels at which the mailbox holds a level reward.
    static std::vector<int32_t>& postLevelRewardInfos();
};

}  // namespace game
