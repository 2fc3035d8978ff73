#include "server/idempotency.hpp"

#include <algorithm>

#include "server/store/database.hpp"
#include "server/store/store.hpp"

namespace server {

namespace {

// Keys are kept by the day they were written: a day's keys are looked up until the end of the next day, then
// dropped together (a range of the primary key, so forgetting costs no index of its own).
int64_t DayOf(TimePoint t) { return UnixSeconds(t) / 86400; }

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

IdempotencyKeys::IdempotencyKeys(Store& store) {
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
    // Where writes do not look their key up first (PostgreSQL), this lets only one copy of a key keep its answer,
    // whichever day each would keep it under.
    if (store.dialect() == db::Dialect::PostgreSQL) {
        store.Migrate("CREATE UNIQUE INDEX IF NOT EXISTS kept_answers_once ON kept_answers(key, account)");
    }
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

void IdempotencyKeys::Keep(db::Connection& db, int64_t account, std::string_view key, int64_t fingerprint,
                           const protocol::Answer& answer, TimePoint now) {
    const int64_t today = DayOf(now);
    if (purgedBefore_.load(std::memory_order_relaxed) < today - 1) {
        auto purge = db.Cached("DELETE FROM kept_answers WHERE day < ?1");
        purge->Bind(1, today - 1);
        purge->Run();
        purgedBefore_.store(today - 1, std::memory_order_relaxed);
    }
    const std::string text = answer.BodyText();
    auto q = db.Cached(
        "INSERT INTO kept_answers(day, account, key, fingerprint, status, answer) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
    q->Bind(1, today).Bind(2, account).Bind(3, key).Bind(4, fingerprint).Bind(5, answer.status).Bind(6, text);
    q->Run();
}

int64_t IdempotencyKeys::Count(db::Connection& db) const {
    auto count = db.Cached("SELECT COUNT(*) FROM kept_answers");
    return count->Step() ? count->Int64(0) : 0;
}

}  // namespace server
