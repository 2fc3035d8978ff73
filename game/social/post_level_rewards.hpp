#pragma once

#include <array>
#include <cstdint>

namespace game {

// One level reward: free gems for reaching a level.
struct PostLevelRewardInfo {
    int32_t Level = 0;
    int32_t Gem = 0;
};

// The level rewards of the post box, in the order they are claimed.
struct PostLevelRewards {
    static const std::array<PostLevelRewardInfo, 12>& postLevelRewardInfos();
};

}  // namespace game
