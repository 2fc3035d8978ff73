/*
 * Registers one operation that turns a nickname from the request body into the matching account's
 * key with a single store read, keeping no state between calls.
 */
#include "server/features/user_lookup.hpp"

#include <nlohmann/json.hpp>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/features/account_lookup.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

using nlohmann::json;
using protocol::Answer;

void UserLookupModule::Register(Service& service) {
    service.router().Register(protocol::op::kUserByNickname, Access::Account, [](const Call& call) {
        const std::string nickname = RequireString(call.body, "nickname", 256);
        const auto account =
            call.context.store.Read([&](db::Connection& db) { return AccountByNickname(db, nickname); });
        // A nickname without an account is refused, so a successful answer always carries a row.
        if (!account) {
            throw Refusal(protocol::status::kNotFound, protocol::error::kNotFound, "no account has that nickname");
        }
        // The nickname is taken from the account found, and its key goes out as inDate.
        return Answer::Success(json{{"row", json{{"nickname", account->nickname}, {"inDate", account->key}}}});
    });
}

}  // namespace server
