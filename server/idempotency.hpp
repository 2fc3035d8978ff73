#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "protocol/answer.hpp"
#include "server/clock.hpp"

namespace server {

class Store;
namespace db {
class Connection;
}

// The answers of state-changing calls by their idempotency key, so that a resent request is answered as the
// first one was instead of acting again. A key belongs to one account (0 for calls without a session) and is kept
// for at least a day; it is written in the transaction of the change it answers.
class IdempotencyKeys {
public:
    // A key is 1 to 64 letters, digits, "-" or "_".
    static bool IsValidKey(std::string_view key);
    // What identifies a request's content: a repeated key must come with the same operation and body.
    static int64_t Fingerprint(std::string_view operation, std::string_view body);

    explicit IdempotencyKeys(Store& store);

    struct Kept {
        int64_t fingerprint = 0;
        protocol::Answer answer;
    };
    // The kept answer of the account's key, if it is known.
    std::optional<Kept> Find(db::Connection& db, int64_t account, std::string_view key, TimePoint now) const;
    // Keeps the answer of the account's key (and forgets the keys of the day before yesterday).
    void Keep(db::Connection& db, int64_t account, std::string_view key, int64_t fingerprint,
              const protocol::Answer& answer, TimePoint now);

    // Answers kept now.
    int64_t Count(db::Connection& db) const;

private:
    std::atomic<int64_t> purgedBefore_{0};
};

}  // namespace server
