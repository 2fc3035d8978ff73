#pragma once

namespace game {

// The popups that come as play starts, or together with a hand-in and its level-up, show one at a time, in the order
// they come: the mission banner of a hand-in (it closes by itself), the offline reward, the daily reward (which also
// waits for the reward notice of a hand-in and its level-up to end), the account-save warning, then the server save
// reward. One that comes while an earlier one shows, or waits for its own turn, waits behind it and shows once that
// one is closed.
class StartPopups {
public:
    enum class Kind { missionBanner, offlineReward, dailyReward, accountSaveWarning, saveReward };

    // Whether the popup of the kind shows now, or waits for its turn.
    static bool ShowsOrWaits(Kind kind);
    // Whether a popup that comes before the kind shows or waits: the kind's popup waits meanwhile.
    static bool EarlierPending(Kind kind);
    // Whether any of them shows or waits.
    static bool AnyPending();
};

}  // namespace game
