#pragma once

#include <set>
#include <string>

namespace game {

class Player;

// The store orders whose purchase the game has granted. Each grant is written in the same save transaction as the
// character it changed, so a purchase the store reports again (twice in a row, or after a crash before the store
// heard the acknowledgement) is recognised and never granted a second time.
class PurchaseLedger {
public:
    static bool IsGranted(const std::string& orderId);
    // Saves the character together with the order; false (logged) when the save failed. The order counts as
    // granted for the rest of the run either way, since the character in memory already holds it.
    static bool RecordGrant(const Player& player, const std::string& orderId);
    static void ResetForTests();

private:
    static bool EnsureTable();
    static std::set<std::string>& grantedThisRun();
};

}  // namespace game
