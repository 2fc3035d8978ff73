/*
 * Remembers granted store orders in a set for the current run and in a table of the save database.
 * IsGranted asks the set first and then the table, and RecordGrant writes to both. The purchase
 * must already be applied to the player when RecordGrant is called, because it saves the character
 * as it stands at that moment.
 */
#include "game/shop/purchase_ledger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"

namespace game {

std::set<std::string>& PurchaseLedger::grantedThisRun() {
    static std::set<std::string> orders;
    return orders;
}

bool PurchaseLedger::EnsureTable() {
    if (!LocalDatabase::connection) return false;
    LocalDatabase::ExecuteNonQuery(
        "CREATE TABLE IF NOT EXISTS shop_granted_orders (orderId TEXT NOT NULL PRIMARY KEY, "
        "character TEXT NOT NULL)");
    return true;
}

bool PurchaseLedger::IsGranted(const std::string& orderId) {
    if (grantedThisRun().count(orderId)) return true;
    // Without a save database, only orders granted during this run can be recognised.
    if (!EnsureTable()) return false;
    return !LocalDatabase::ExecuteQuery("SELECT 1 FROM shop_granted_orders WHERE orderId = @order",
                                        {{"order", orderId}})
                .empty();
}

bool PurchaseLedger::RecordGrant(const Player& player, const std::string& orderId) {
    grantedThisRun().insert(orderId);
    if (!EnsureTable()) {
        engine::Log::Error("The purchase of order {} was granted but could not be saved: no save database.", orderId);
        return false;
    }
    const bool saved = LocalDatabase::RunInTransaction([&] {
        LocalDatabase::SaveCharacter(player);
        // Replacing lets the same order be recorded again; a plain insert would break the primary
        // key.
        LocalDatabase::ExecuteNonQuery(
            "INSERT OR REPLACE INTO shop_granted_orders (orderId, character) VALUES (@order, @character)",
            {{"order", orderId}, {"character", player.gameObject()->name}});
    });
    if (!saved) engine::Log::Error("The purchase of order {} was granted but its save failed.", orderId);
    return saved;
}

void PurchaseLedger::ResetForTests() { grantedThisRun().clear(); }

}  // namespace game
