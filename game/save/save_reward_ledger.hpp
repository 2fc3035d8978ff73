#pragma once

#include <chrono>

namespace game {

class Player;

// When this device last paid the save reward. The payment is written in the same save transaction as the
// character it paid, before the server backup moves the server's own record on, so a crash between the two does
// not make the reward due again at the next start.
class SaveRewardLedger {
public:
    using Time = std::chrono::system_clock::time_point;

    // The time of the last payment kept here; the epoch when there is none or no save database.
    static Time LastPaid();
    // Saves the character together with the payment's time; false (logged) when the save failed.
    static bool RecordPayment(const Player& player, Time paidAt);

private:
    static bool EnsureTable();
};

}  // namespace game
