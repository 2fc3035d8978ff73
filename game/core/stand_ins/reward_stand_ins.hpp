#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class ItemInfo;

// Stand-ins for the reward popup, the mailbox level rewards, the top menu and the system message line until the
// shop and UI subsystems land: they keep what the player hands them.
class UICommonRewardPopup {
public:
    struct RewardLine {
        const ItemInfo* item = nullptr;
        int32_t amount = 0;
    };
    struct LevelUpLine {
        int32_t level = 0;
        int32_t levelsGained = 0;
    };
    static std::vector<RewardLine>& rewards();
    static std::vector<LevelUpLine>& levelUps();
    // Amounts below 1 show nothing.
    static void AddCommonRewardInfo(const ItemInfo* item, int32_t amount) {
        if (amount >= 1) rewards().push_back({item, amount});
    }
    static void AddLevelUpInfo(int32_t level, int32_t levelsGained) { levelUps().push_back({level, levelsGained}); }
    static void ResetForTests() {
        rewards().clear();
        levelUps().clear();
    }
};

class UIPostLevelRewardSlot {
public:
    // The levels at which the mailbox holds a level reward.
    static std::vector<int32_t>& postLevelRewardInfos();
};

class TopMenuUI {
public:
    static bool postAlarm;
    static void SetPostAlarm(bool on) { postAlarm = on; }
};

class UISystemMessage {
public:
    static std::vector<std::string>& messages();
    static void CreateMessagePopup(const std::string& text) { messages().push_back(text); }
    static void ResetForTests() {
        messages().clear();
        UIPostLevelRewardSlot::postLevelRewardInfos().clear();
        TopMenuUI::postAlarm = false;
        UICommonRewardPopup::ResetForTests();
    }
};

}  // namespace game
