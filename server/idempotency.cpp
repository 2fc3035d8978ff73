#include "server/idempotency.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "engine/log/log.hpp"
#include "protocol/error_codes.hpp"
#include "server/call.hpp"
#include "server/store/database.hpp"
#include "server/store/store.hpp"

namespace server {

namespace {

// Keys are kept by the day they were written: a day's keys are looked up until the end of the next day, then
// dropped together (a range of the primary key, so forgetting costs no index of its own).
int64_t DayOf(TimePoint t) { return UnixSeconds(t) / 86400; }

int64_t CountTable(Store& store) {
    return store.Read([](db::Connection& db) {
        auto count = db.Cached("SELECT COUNT(*) FROM kept_answers");
        return count->Step() ? count->Int64(0) : 0;
    });
}

}  // namespace

bool IdempotencyKeys::IsValidKey(std::string_view key) {
    return !key.empty() && key.size() <= 64 && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

int64_t IdempotencyKeys::Fingerprint(std::string_view operation, std::string_view body) {
    // FNV-1a over the operation, a separator and the body as sent.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::string_view text) {
        for (char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
    };
    mix(operation);
    mix(std::string_view("\n", 1));
    mix(body);
    return static_cast<int64_t>(h);
}

IdempotencyKeys::IdempotencyKeys(Store& store, KeptAnswerLimits limits) : store_(store), limits_(limits) {
    // Keys sort by day, then by key: clients put the time first in their keys, so the keys of one moment share the
    // last page of the table instead of each writing a page of its own. Keys kept in the table of the earlier
    // layout (by day, account, then key) are moved over once.
    store.Migrate(
        "CREATE TABLE IF NOT EXISTS kept_answers(day INTEGER NOT NULL, key TEXT NOT NULL, account INTEGER NOT NULL, "
        "fingerprint INTEGER NOT NULL, status INTEGER NOT NULL, answer TEXT NOT NULL, "
        "PRIMARY KEY(day, key, account)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS idempotency_keys(day INTEGER NOT NULL, account INTEGER NOT NULL, "
        "key TEXT NOT NULL, fingerprint INTEGER NOT NULL, status INTEGER NOT NULL, answer TEXT NOT NULL, "
        "PRIMARY KEY(day, account, key)) WITHOUT ROWID;"
        "INSERT INTO kept_answers(day, key, account, fingerprint, status, answer) "
        "SELECT day, key, account, fingerprint, status, answer FROM idempotency_keys;"
        "DROP TABLE idempotency_keys;");
    // What each account holds: the keys and bytes of its last day of keys and of the day before that one, so that
    // one row tells what it holds now, and expired days need no clearing of their own here.
    store.Migrate(
        "CREATE TABLE IF NOT EXISTS kept_answer_holdings(account INTEGER NOT NULL, day INTEGER NOT NULL, "
        "day_keys INTEGER NOT NULL, day_bytes INTEGER NOT NULL, earlier_keys INTEGER NOT NULL, "
        "earlier_bytes INTEGER NOT NULL, PRIMARY KEY(account))");
    // Where writes do not look their key up first (PostgreSQL), this lets only one copy of a key keep its answer,
    // whichever day each would keep it under.
    if (store.dialect() == db::Dialect::PostgreSQL) {
        store.Migrate("CREATE UNIQUE INDEX IF NOT EXISTS kept_answers_once ON kept_answers(key, account)");
    } else {
        kept_.store(CountTable(store), std::memory_order_relaxed);
    }
}

IdempotencyKeys::~IdempotencyKeys() { Stop(); }

void IdempotencyKeys::Stop() {
    stop_.store(true, std::memory_order_relaxed);
    {
        std::lock_guard lock(clearMutex_);
        stopping_ = true;
    }
    clearWanted_.notify_all();
    if (clearer_.joinable()) clearer_.join();
}

std::optional<IdempotencyKeys::Kept> IdempotencyKeys::Find(db::Connection& db, int64_t account, std::string_view key,
                                                           TimePoint now) const {
    const int64_t today = DayOf(now);
    auto read = [](db::Statement& q) {
        Kept kept;
        kept.fingerprint = q.Int64(0);
        kept.answer.status = static_cast<int>(q.Int64(1));
        kept.answer.body = nlohmann::json::parse(q.TextView(2), nullptr, false);
        if (kept.answer.body.is_discarded()) kept.answer.body = nlohmann::json::object();
        return kept;
    };
    if (db.dialect() == db::Dialect::PostgreSQL) {
        // One round trip to the server for both days (a key is kept once: the unique index).
        auto q = db.Cached(
            "SELECT fingerprint, status, answer FROM kept_answers WHERE day IN (?1, ?2) AND key = ?3 AND account = ?4");
        q->Bind(1, today).Bind(2, today - 1).Bind(3, key).Bind(4, account);
        if (q->Step()) return read(*q);
        return std::nullopt;
    }
    // Today's keys, then yesterday's: a seek of the primary key each.
    auto q =
        db.Cached("SELECT fingerprint, status, answer FROM kept_answers WHERE day = ?1 AND key = ?2 AND account = ?3");
    for (const int64_t day : {today, today - 1}) {
        q->Reset();
        q->Bind(1, day).Bind(2, key).Bind(3, account);
        if (q->Step()) return read(*q);
    }
    return std::nullopt;
}

void IdempotencyKeys::Hold(int64_t account, TimePoint now) {
    const int64_t today = DayOf(now);
    Share share;
    {
        Shares& shares = SharesOf(account);
        std::lock_guard lock(shares.mutex);
        Share& mine = shares.byAccount[account];
        if (mine.day != today) mine = Share{today, 0, 0};
        if (mine.keys > 0 && mine.bytes > 0) {
            --mine.keys;
            return;
        }
        share = std::exchange(mine, Share{today, 0, 0});
    }
    // Another share, counted in a write of its own; what is left of this one goes with it.
    const bool taken = TakeShare(account, today, share);
    {
        Shares& shares = SharesOf(account);
        std::lock_guard lock(shares.mutex);
        Share& mine = shares.byAccount[account];
        if (mine.day != today) mine = Share{today, 0, 0};
        mine.keys += share.keys - (taken ? 1 : 0);
        mine.bytes += share.bytes;
    }
    if (!taken) {
        throw Refusal(protocol::status::kTooManyRequests, protocol::error::kTooManyRequests,
                      fmt::format("the account holds as many answers of Idempotency-Keys as it may ({} answers, {} "
                                  "bytes) until its older ones expire",
                                  limits_.keys, limits_.bytes));
    }
}

void IdempotencyKeys::Release(int64_t account, TimePoint now) {
    Shares& shares = SharesOf(account);
    std::lock_guard lock(shares.mutex);
    Share& mine = shares.byAccount[account];
    if (mine.day == DayOf(now)) ++mine.keys;
}

bool IdempotencyKeys::TakeShare(int64_t account, int64_t day, Share& share) {
    // What the write counted, given to the share once it is committed: a write refused as conflicting runs again
    // from its start and must find the share as it was (granted twice, one grant would never be counted).
    struct Grant {
        int64_t keys = 0;
        int64_t bytes = 0;
    };
    const std::optional<Grant> granted = store_.Write([&](db::Connection& db) -> std::optional<Grant> {
        // The account's counts move on to today: yesterday's become the earlier ones, older ones are dropped.
        int64_t rowDay = day, dayKeys = 0, dayBytes = 0, earlierKeys = 0, earlierBytes = 0;
        {
            auto q = db.Cached(
                "SELECT day, day_keys, day_bytes, earlier_keys, earlier_bytes FROM kept_answer_holdings "
                "WHERE account = ?1");
            q->Bind(1, account);
            if (q->Step()) {
                const int64_t stored = q->Int64(0);
                if (stored >= day) {
                    rowDay = stored;
                    dayKeys = q->Int64(1);
                    dayBytes = q->Int64(2);
                    earlierKeys = q->Int64(3);
                    earlierBytes = q->Int64(4);
                } else if (stored == day - 1) {
                    earlierKeys = q->Int64(1);
                    earlierBytes = q->Int64(2);
                }
            }
        }
        const int64_t keysLeft = limits_.keys - dayKeys - earlierKeys;
        const int64_t bytesLeft = limits_.bytes - dayBytes - earlierBytes;
        const int64_t moreKeys = share.keys > 0 ? 0 : std::clamp<int64_t>(keysLeft, 0, kShareKeys);
        const int64_t moreBytes = share.bytes > 0 ? 0 : std::clamp<int64_t>(bytesLeft, 0, kShareBytes - share.bytes);
        if (share.keys + moreKeys <= 0 || share.bytes + moreBytes <= 0) return std::nullopt;
        auto q = db.Cached(
            "INSERT INTO kept_answer_holdings(account, day, day_keys, day_bytes, earlier_keys, earlier_bytes) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (account) DO UPDATE SET day = excluded.day, "
            "day_keys = excluded.day_keys, day_bytes = excluded.day_bytes, earlier_keys = excluded.earlier_keys, "
            "earlier_bytes = excluded.earlier_bytes");
        q->Bind(1, account).Bind(2, rowDay).Bind(3, dayKeys + moreKeys).Bind(4, dayBytes + moreBytes);
        q->Bind(5, earlierKeys).Bind(6, earlierBytes);
        q->Run();
        return Grant{moreKeys, moreBytes};
    });
    if (!granted) return false;
    share.keys += granted->keys;
    share.bytes += granted->bytes;
    return true;
}

void IdempotencyKeys::Keep(db::Connection& db, int64_t account, std::string_view key, int64_t fingerprint,
                           const protocol::Answer& answer, TimePoint now) {
    const int64_t today = DayOf(now);
    const std::string text = answer.BodyText();
    auto q = db.Cached(
        "INSERT INTO kept_answers(day, account, key, fingerprint, status, answer) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    q->Bind(1, today).Bind(2, account).Bind(3, key).Bind(4, fingerprint).Bind(5, answer.status).Bind(6, text);
    q->Run();
    // Counted once the answer is committed: a write run again, or undone, spends nothing of the share.
    const auto bytes = static_cast<int64_t>(key.size() + text.size());
    store_.AfterCommit([this, account, today, bytes] {
        if (store_.dialect() == db::Dialect::SQLite) kept_.fetch_add(1, std::memory_order_relaxed);
        Shares& shares = SharesOf(account);
        std::lock_guard lock(shares.mutex);
        Share& mine = shares.byAccount[account];
        if (mine.day == today) mine.bytes -= bytes;
    });
    // Keys of the day before yesterday are cleared off this write, on the clearing thread.
    int64_t before = clearedBefore_.load(std::memory_order_relaxed);
    if (before < today - 1 && clearedBefore_.compare_exchange_strong(before, today - 1)) {
        {
            // The shares of earlier days are spent.
            for (Shares& shares : shares_) {
                std::lock_guard lock(shares.mutex);
                std::erase_if(shares.byAccount, [today](const auto& entry) { return entry.second.day < today; });
            }
        }
        std::lock_guard lock(clearMutex_);
        if (stopping_) return;
        clearDue_ = today - 1;
        if (!clearer_.joinable()) clearer_ = std::thread([this] { ClearLoop(); });
        clearWanted_.notify_one();
    }
}

void IdempotencyKeys::ForgetExpired(int64_t account, std::string_view key, TimePoint now) {
    store_.Write([&](db::Connection& db) {
        auto q = db.Cached("DELETE FROM kept_answers WHERE key = ?1 AND account = ?2 AND day < ?3");
        q->Bind(1, key).Bind(2, account).Bind(3, DayOf(now) - 1);
        q->Run();
        Removed(db.Changes());
    });
}

void IdempotencyKeys::Removed(int64_t answers) {
    if (answers == 0 || store_.dialect() != db::Dialect::SQLite) return;
    store_.AfterCommit([this, answers] { kept_.fetch_sub(answers, std::memory_order_relaxed); });
}

int64_t IdempotencyKeys::ClearBefore(int64_t day) {
    int64_t cleared = 0;
    while (!stop_.load(std::memory_order_relaxed)) {
        // A batch is the first keys in the table's order (ranges of its primary key): those of the days before the
        // last one's, and that day's up to its key.
        const int removed = store_.Write([&](db::Connection& db) {
            auto last =
                db.Cached("SELECT day, key FROM kept_answers WHERE day < ?1 ORDER BY day, key LIMIT 1 OFFSET ?2");
            last->Bind(1, day).Bind(2, kClearBatch - 1);
            const bool full = last->Step();
            const int64_t lastDay = full ? last->Int64(0) : day;
            const std::string lastKey = full ? last->Text(1) : std::string();
            auto before = db.Cached("DELETE FROM kept_answers WHERE day < ?1");
            before->Bind(1, lastDay);
            before->Run();
            int changes = db.Changes();
            if (full) {
                auto upTo = db.Cached("DELETE FROM kept_answers WHERE day = ?1 AND key <= ?2");
                upTo->Bind(1, lastDay).Bind(2, std::string_view(lastKey));
                upTo->Run();
                changes += db.Changes();
            }
            Tell(ClearingStep::kBatchDeleted, changes);
            if (onClearing_) store_.AfterCommit([this, changes] { Tell(ClearingStep::kBatchCommitted, changes); });
            Removed(changes);
            return changes;
        });
        cleared += removed;
        if (removed < kClearBatch) break;
        // The batches' pages must not outrun the checkpoints, nor come while the log starts over: the other
        // writes would wait for their copy.
        store_.WaitForLog(std::chrono::milliseconds(100));
    }
    return cleared;
}

void IdempotencyKeys::ClearLoop() {
    std::unique_lock lock(clearMutex_);
    for (;;) {
        clearWanted_.wait(lock, [this] { return stopping_ || clearDue_ != 0; });
        if (stopping_) return;
        const int64_t day = std::exchange(clearDue_, 0);
        lock.unlock();
        int64_t cleared = 0;
        try {
            cleared = ClearBefore(day);
            if (cleared > 0) engine::Log::Info("Cleared {} expired Idempotency-Key answers", cleared);
        } catch (const std::exception& e) {
            // The next day's first key tries again.
            engine::Log::Warning("Clearing expired Idempotency-Key answers failed: {}", e.what());
            clearedBefore_.store(0, std::memory_order_relaxed);
        }
        Tell(ClearingStep::kOver, cleared);
        lock.lock();
    }
}

int64_t IdempotencyKeys::Count() const {
    if (store_.dialect() == db::Dialect::SQLite) return kept_.load(std::memory_order_relaxed);
    return CountTable(store_);
}

}  // namespace server
