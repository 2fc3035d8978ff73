/*
 * Supplies the fixed table of level rewards, one for each fifth level from 5 to 60, with the gems
 * rising along with the level.
 */
#include "game/social/post_level_rewards.hpp"

namespace game {

const std::array<PostLevelRewardInfo, 12>& PostLevelRewards::postLevelRewardInfos() {
    // Built on the first call and then shared by reference with all callers. The size 12 is also
    // part of the return type, so a new row means changing the header too; with fewer rows than
    // 12, the rest would read as level 0 with 0 gems.
    static const std::array<PostLevelRewardInfo, 12> table{{{5, 10},
                                                            {10, 20},
                                                            {15, 35},
                                                            {20, 50},
                                                            {25, 70},
                                                            {30, 90},
                                                            {35, 115},
                                                            {40, 140},
                                                            {45, 170},
                                                            {50, 200},
                                                            {55, 240},
                                                            {60, 300}}};
    return table;
}

}  // namespace game
