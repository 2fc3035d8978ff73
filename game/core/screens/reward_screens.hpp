#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/core/screens/screen_slot.hpp"

namespace game {

class ScriptableItemAndAmount;

// What the player's reward operations ask of the reward screens. The screens install one when they are built,
// which is after the local player's start-up has run: what was asked for before then is shown once they are.
class RewardScreens : public ScreenSlot<RewardScreens> {
public:
    virtual ~RewardScreens() = default;

    // The daily reward popup's cycle of days (what each day gives); null while the popup is not there.
    virtual const std::vector<ScriptableItemAndAmount>* DailyRewardInfos() const = 0;
    // Offers the daily reward popup when the local player may claim today.
    virtual void TryOpenDailyReward() = 0;
    // Shows the time away and what it gave; the reward is already granted.
    virtual void OpenOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones) = 0;

    // Installs the screens while the owner lives, and shows what was asked for before.
    static void Install(RewardScreens* screens, const engine::Object* owner);
    static void ResetForTests() {
        State() = {};
        ScreenSlot<RewardScreens>::Install(nullptr, nullptr);
    }

    static const std::vector<ScriptableItemAndAmount>* GetDailyRewardInfos();
    static void OfferDailyReward();
    static void ShowOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones);

private:
    struct OfflineReward {
        int32_t minutes = 0;
        int64_t experience = 0;
        int32_t enchantStones = 0;
    };
    struct Held {
        bool dailyRewardAsked = false;
        std::optional<OfflineReward> offlineReward;
    };
    static Held& State() {
        static Held held;
        return held;
    }
};

inline void RewardScreens::Install(RewardScreens* screens, const engine::Object* owner) {
    ScreenSlot<RewardScreens>::Install(screens, owner);
    screens = Installed();
    if (!screens) return;
    Held& held = State();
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

inline const std::vector<ScriptableItemAndAmount>* RewardScreens::GetDailyRewardInfos() {
    RewardScreens* screens = Installed();
    return screens ? screens->DailyRewardInfos() : nullptr;
}

inline void RewardScreens::OfferDailyReward() {
    if (RewardScreens* screens = Installed())
        screens->TryOpenDailyReward();
    else
        State().dailyRewardAsked = true;
}

inline void RewardScreens::ShowOfflineReward(int32_t minutes, int64_t experience, int32_t enchantStones) {
    if (RewardScreens* screens = Installed())
        screens->OpenOfflineReward(minutes, experience, enchantStones);
    else
        State().offlineReward = OfflineReward{minutes, experience, enchantStones};
}

}  // namespace game
