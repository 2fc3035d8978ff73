#include "game/core/stand_ins/reward_stand_ins.hpp"

namespace game {

std::vector<UICommonRewardPopup::RewardLine>& UICommonRewardPopup::rewards() {
    static std::vector<RewardLine> lines;
    return lines;
}

std::vector<UICommonRewardPopup::LevelUpLine>& UICommonRewardPopup::levelUps() {
    static std::vector<LevelUpLine> lines;
    return lines;
}

std::vector<int32_t>& UIPostLevelRewardSlot::postLevelRewardInfos() {
    static std::vector<int32_t> levels;
    return levels;
}

}  // namespace game
