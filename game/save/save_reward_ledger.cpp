/*
 * Keeps the last payment's time as a single row with id 1, in whole seconds since the epoch, in a
 * table made on demand.
 */
#include "game/save/save_reward_ledger.hpp"

#include <variant>

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "game/core/player/player.hpp"
#include "game/save/local_database.hpp"

namespace game {

// Returns false only when no database is open; a refused statement throws SqliteError, which both
// callers catch.
bool SaveRewardLedger::EnsureTable() {
    if (!LocalDatabase::connection) return false;
    LocalDatabase::ExecuteNonQuery(
        "CREATE TABLE IF NOT EXISTS save_reward_paid (id INTEGER NOT NULL PRIMARY KEY, "
        "paidAtSeconds INTEGER NOT NULL)");
    return true;
}

SaveRewardLedger::Time SaveRewardLedger::LastPaid() {
    // Asked every frame: a disk that refuses the table's statement is logged once, and no reward is due meanwhile.
    static bool refusalLogged = false;
    try {
        if (!EnsureTable()) return {};
        const SqlValue v = LocalDatabase::ExecuteScalar("SELECT paidAtSeconds FROM save_reward_paid WHERE id = 1");
        // Clearing the flag after a good read lets a later, separate failure be logged again.
        refusalLogged = false;
        const auto* seconds = std::get_if<int64_t>(&v);
        return seconds ? Time(std::chrono::seconds(*seconds)) : Time{};
    } catch (const SqliteError& e) {
        if (!refusalLogged)
            engine::Log::Warning("The last save reward's time cannot be read ({}); none is due.", e.what());
        refusalLogged = true;
        // The current time makes the last payment look as if it had just happened; the epoch would
        // make it look long overdue.
        return engine::Clock::UtcNow();
    }
}

bool SaveRewardLedger::RecordPayment(const Player& player, Time paidAt) {
    bool ready = false;
    try {
        ready = EnsureTable();
    } catch (const SqliteError& e) {
        engine::Log::Error("The save reward's table cannot be made: {}", e.what());
    }
    if (!ready) {
        engine::Log::Error("The save reward of {} was paid but could not be saved: no save database.",
                           player.gameObject()->name);
        return false;
    }
    // Fractions of a second are cut off, so a payment at 100.9 seconds is read back as 100.
    const int64_t seconds = std::chrono::duration_cast<std::chrono::seconds>(paidAt.time_since_epoch()).count();
    const bool saved = LocalDatabase::RunInTransaction([&] {
        LocalDatabase::SaveCharacter(player);
        // The id is fixed at 1, so each payment replaces the one before and the table never grows.
        LocalDatabase::ExecuteNonQuery(
            "INSERT OR REPLACE INTO save_reward_paid (id, paidAtSeconds) VALUES (1, @seconds)", {{"seconds", seconds}});
    });
    if (!saved) engine::Log::Error("The save reward of {} was paid but its save failed.", player.gameObject()->name);
    return saved;
}

}  // namespace game
