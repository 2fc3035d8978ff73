/*
 * Forwards reward calls made through the RewardScreens interface to the shop's daily and offline
 * reward screens.
 */
#include "game/shop/ui/ui_reward_screens.hpp"

#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"

namespace game {

// Null when there is no daily reward screen; otherwise the pointer leads into that screen's own
// list and lives no longer than it.
const std::vector<DailyRewardInfo>* UIRewardScreens::DailyRewardInfos() const {
    return ShopScreens::Get().dailyReward ? &ShopScreens::Get().dailyReward->dailyRewardInfos : nullptr;
}

void UIRewardScreens::TryOpenDailyReward() { UIDailyReward::TryOpen(); }

void UIRewardScreens::OpenOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones) {
    if (auto* offlineRewardPopup = ShopScreens::Get().offlineRewardPopup.get())
        offlineRewardPopup->Open(minutes, experience, enchantStones);
}

UIRewardScreens& UIRewardScreens::Shared() {
    static UIRewardScreens screens;
    return screens;
}

}  // namespace game
