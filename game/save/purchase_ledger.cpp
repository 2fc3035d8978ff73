/*
 * Grants each store order once by tying three writes together in one database transaction: the
 * order's row, the change made by the caller's `grant`, and the saved character. The transaction
 * covers only the database, so a snapshot of the character in memory is taken first and put back
 * when the transaction is refused. A set of orders granted during this run sits in front of the
 * table and answers repeat questions without a query. The set must match the open database, so it
 * is filled only after a successful save and emptied when the database changes.
 */
#include "game/save/purchase_ledger.hpp"

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"

namespace game {

namespace {

// What a purchase can change on the character, kept to put back when its grant is refused.
struct GrantSnapshot {
    explicit GrantSnapshot(const Player& p)
        : gold(p.gold),
          bmGem(p._bmGem),
          freeGem(p._freeGem),
          ruby(p.ruby),
          enchantStone(p.enchantStone),
          totalPayValue(p.TotalPayValue),
          equipments(p.equipments),
          costumes(p.costumes),
          armors(p.armors),
          summons(p.summons),
          contentResources(p.ContentResources),
          notSaveContentResources(p.notSaveContentResources),
          monsterPortalResources(p.monsterPortalResources),
          packages(p.packages),
          seasonPassList(p.seasonPassList) {}

    // Must mirror the constructor: a field that a grant changes but that is missing from either
    // list would keep its new value after a refused save.
    void Restore(Player& p) const {
        p.gold = gold;
        p._bmGem = bmGem;
        p._freeGem = freeGem;
        p.ruby = ruby;
        p.enchantStone = enchantStone;
        p.TotalPayValue = totalPayValue;
        p.equipments = equipments;
        p.costumes = costumes;
        p.armors = armors;
        p.summons = summons;
        p.ContentResources = contentResources;
        p.notSaveContentResources = notSaveContentResources;
        p.monsterPortalResources = monsterPortalResources;
        p.packages = packages;
        p.seasonPassList = seasonPassList;
        // Runs once the fields and lists are back, so that it works from the restored values.
        p.CacheStatAllRefresh();
        if (!p.isLocalPlayer()) return;
        // The counters on screen follow the balances put back.
        ObserverManager& hub = ObserverManager::Instance();
        hub.Notify(GemMessage(p.gem(), 0, false, {}));
        hub.Notify(GoldMessage(p.gold, 0));
        hub.Notify(RubyMessage(p.ruby, 0));
        hub.Notify(PackageShowListMessage());
    }

    double gold;
    int64_t bmGem;
    int64_t freeGem;
    int64_t ruby;
    int64_t enchantStone;
    int32_t totalPayValue;
    std::vector<EquipmentSlot> equipments;
    std::vector<CostumeSlot> costumes;
    std::vector<ArmorSlot> armors;
    std::vector<SummonSlot> summons;
    std::vector<ContentResourceSlot> contentResources;
    std::vector<ContentResourceSlot> notSaveContentResources;
    std::vector<ContentResourceSlot> monsterPortalResources;
    std::vector<PackageSlot> packages;
    std::vector<SeasonPassSlot> seasonPassList;
};

}  // namespace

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

// The set is asked first; the table covers orders granted in earlier runs. With no open database,
// an order outside the set counts as not granted.
bool PurchaseLedger::IsGranted(const std::string& orderId) {
    if (grantedThisRun().count(orderId)) return true;
    if (!EnsureTable()) return false;
    return !LocalDatabase::ExecuteQuery("SELECT 1 FROM shop_granted_orders WHERE orderId = @order",
                                        {{"order", orderId}})
                .empty();
}

// Does not ask IsGranted itself: for a repeated order, the primary key refuses the second row, and
// `grant` is not reached.
bool PurchaseLedger::Grant(Player& player, const std::string& orderId, const std::function<void()>& grant) {
    if (!EnsureTable()) {
        engine::Log::Error("The purchase of order {} was not granted: no save database.", orderId);
        return false;
    }
    const GrantSnapshot before(player);
    bool granted = false;
    // The order's row goes first: a refused ledger write fails the transaction before anything is given.
    const bool saved = LocalDatabase::RunInTransaction([&] {
        LocalDatabase::ExecuteNonQuery(
            "INSERT INTO shop_granted_orders (orderId, character) VALUES (@order, @character)",
            {{"order", orderId}, {"character", player.gameObject()->name}});
        // Set between the row and `grant`: a grant that fails halfway is still undone, while a
        // refused row leaves the character untouched and skips Restore.
        granted = true;
        if (grant) grant();
        LocalDatabase::SaveCharacter(player);
    });
    if (!saved) {
        if (granted) before.Restore(player);
        engine::Log::Error("The purchase of order {} was not granted: its save was refused.", orderId);
        return false;
    }
    // Waits for the save, since an order remembered earlier would be reported as granted even
    // after its transaction was rolled back.
    grantedThisRun().insert(orderId);
    return true;
}

// IsGranted trusts the set before the table, so leftover entries would answer for the wrong
// database.
void PurchaseLedger::DatabaseChanged() { grantedThisRun().clear(); }

void PurchaseLedger::ResetForTests() { DatabaseChanged(); }

}  // namespace game
