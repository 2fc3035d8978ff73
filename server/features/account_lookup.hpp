#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/store/database.hpp"

namespace server {

// What the feature modules show of an account: its key (the id other accounts see), nickname and last sign-in.
struct AccountSummary {
    std::string key;
    std::string nickname;
    std::string lastLogin;  // UTC date-time text; empty when never signed in
};

std::optional<AccountSummary> AccountByKey(db::Connection& db, std::string_view key);
// Exact (case-sensitive) nickname match.
std::optional<AccountSummary> AccountByNickname(db::Connection& db, std::string_view nickname);
// The accounts of the given keys that exist, by key.
std::unordered_map<std::string, AccountSummary> AccountsByKeys(db::Connection& db,
                                                               const std::vector<std::string>& keys);

}  // namespace server
