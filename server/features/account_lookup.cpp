/*
 * Looks accounts up by key or nickname and turns each row into an AccountSummary through one
 * shared reader.
 */
#include "server/features/account_lookup.hpp"

namespace server {

namespace {
// Expects inDate, nickname and last_login as columns 0 to 2, so every query here selects them in
// that order. A NULL becomes an empty text.
AccountSummary Read(db::Statement& q) {
    return AccountSummary{q.Text(0), q.IsNull(1) ? std::string() : q.Text(1), q.IsNull(2) ? std::string() : q.Text(2)};
}
}  // namespace

std::optional<AccountSummary> AccountByKey(db::Connection& db, std::string_view key) {
    auto q = db.Cached("SELECT inDate, nickname, last_login FROM accounts WHERE inDate = ?1");
    q->Bind(1, key);
    if (!q->Step()) return std::nullopt;
    return Read(*q);
}

std::optional<AccountSummary> AccountByNickname(db::Connection& db, std::string_view nickname) {
    auto q = db.Cached("SELECT inDate, nickname, last_login FROM accounts WHERE nickname = ?1 COLLATE BINARY");
    q->Bind(1, nickname);
    if (!q->Step()) return std::nullopt;
    return Read(*q);
}

std::unordered_map<std::string, AccountSummary> AccountsByKeys(db::Connection& db,
                                                               const std::vector<std::string>& keys) {
    std::unordered_map<std::string, AccountSummary> out;
    auto q = db.Cached("SELECT inDate, nickname, last_login FROM accounts WHERE inDate = ?1");
    for (const std::string& key : keys) {
        if (out.count(key)) continue;
        // One statement serves all the keys, and SQLite refuses a new binding until a stepped
        // statement is reset.
        q->Reset();
        q->Bind(1, std::string_view(key));
        // A key without an account gets no entry, so callers must handle a miss.
        if (q->Step()) out.emplace(key, Read(*q));
    }
    return out;
}

}  // namespace server
