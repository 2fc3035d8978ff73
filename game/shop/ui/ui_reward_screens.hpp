#pragma once

#include "game/core/screens/reward_screens.hpp"
#include "game/shop/rewards/scriptable_rewards.hpp"

namespace game {

// The reward screens as the game's UI manager holds them.
class UIRewardScreens : public RewardScreens {
public:
    const std::vector<DailyRewardInfo>* DailyRewardInfos() const override;
    void TryOpenDailyReward() override;
    void OpenOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones) override;

    // The one the game installs when it builds the screens.
    static UIRewardScreens& Shared();
};

}  // namespace game
