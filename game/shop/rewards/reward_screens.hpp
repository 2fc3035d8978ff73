#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/shop/rewards/scriptable_rewards.hpp"

namespace game {

// What the player's reward operations ask of the reward screens. The screens install one when they are built,
// which is after the local player's start-up has run: what was asked for before then is shown once they are.
class RewardScreens {
public:
    virtual ~RewardScreens() = default;

    // The daily reward popup's cycle of days; null while the popup is not there.
    virtual const std::vector<DailyRewardInfo>* DailyRewardInfos() const = 0;
    // Offers the daily reward popup when the local player may claim today.
    virtual void TryOpenDailyReward() = 0;
    // Shows the time away and what it gave; the reward is already granted.
    virtual void OpenOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones) = 0;

    static RewardScreens* Instance() { return State().screens; }
    static void SetInstance(RewardScreens* screens);
    static void ResetForTests() { State() = {}; }

    static const std::vector<DailyRewardInfo>* GetDailyRewardInfos();
    static void OfferDailyReward();
    static void ShowOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones);

private:
    struct OfflineReward {
        int32_t minutes = 0;
        int64_t experience = 0;
        int32_t enchantStones = 0;
    };
    struct Held {
        RewardScreens* screens = nullptr;
        bool dailyRewardAsked = false;
        std::optional<OfflineReward> offlineReward;
    };
    static Held& State() {
        static Held held;
        return held;
    }
};

inline void RewardScreens::SetInstance(RewardScreens* screens) {
    Held& held = State();
    held.screens = screens;
    if (!screens) return;
    if (held.offlineReward) {
        const OfflineReward r = *held.offlineReward;
        held.offlineReward.reset();
        screens->OpenOfflineReward(r.minutes, r.experience, r.enchantStones);
    }
    if (held.dailyRewardAsked) {
        held.dailyRewardAsked = false;
        screens->TryOpenDailyReward();
    }
}

inline const std::vector<DailyRewardInfo>* RewardScreens::GetDailyRewardInfos() {
    return State().screens ? State().screens->DailyRewardInfos() : nullptr;
}

inline void RewardScreens::OfferDailyReward() {
    if (RewardScreens* screens = State().screens)
        screens->TryOpenDailyReward();
    else
        State().dailyRewardAsked = true;
}

inline void RewardScreens::ShowOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones) {
    if (RewardScreens* screens = State().screens)
        screens->OpenOfflineReward(minutes, experience, enchantStones);
    else
        State().offlineReward = OfflineReward{minutes, experience, enchantStones};
}

}  // namespace game
