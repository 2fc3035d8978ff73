#pragma once

#include <functional>
#include <set>
#include <string>

namespace game {

class Player;

// The store orders whose purchase the game has granted. An order's row, what its purchase gives the character and
// the character itself are written in one save transaction, so a purchase the store reports again (twice in a row,
// or after a crash before the store heard the acknowledgement) is recognised and never granted a second time, and
// an order whose write is refused is not granted at all and stays with the store.
class PurchaseLedger {
public:
    static bool IsGranted(const std::string& orderId);
    // Grants the order once: its row is written first, then `grant` changes the character and the character is
    // saved with it. When any of it is refused nothing is granted: the character is put back as it was before
    // `grant`, and the answer is false (logged). True once the grant is saved with its order.
    static bool Grant(Player& player, const std::string& orderId, const std::function<void()>& grant);
    // A save database was opened or closed: what was granted into another one is that one's record, not this one's.
    static void DatabaseChanged();
    static void ResetForTests();

private:
    static bool EnsureTable();
    static std::set<std::string>& grantedThisRun();
};

}  // namespace game
