#include "game/shop/ui/ui_reward_screens.hpp"

#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

const std::vector<DailyRewardInfo>* UIRewardScreens::DailyRewardInfos() const {
    GameUIManager* ui = GameUIManager::Instance();
    return ui && ui->dailyReward ? &ui->dailyReward->dailyRewardInfos : nullptr;
}

void UIRewardScreens::TryOpenDailyReward() { UIDailyReward::TryOpen(); }

void UIRewardScreens::OpenOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones) {
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && ui->offlineRewardPopup) ui->offlineRewardPopup->Open(minutes, experience, enchantStones);
}

UIRewardScreens& UIRewardScreens::Shared() {
    static UIRewardScreens screens;
    return screens;
}

}  // namespace game
