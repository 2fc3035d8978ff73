#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "protocol/answer.hpp"
#include "server/clock.hpp"

namespace server {

class Store;
namespace db {
class Connection;
}

// How much one account may hold at once (the kept answers of today and yesterday).
struct KeptAnswerLimits {
    int64_t keys = 20000;
    int64_t bytes = 8 * 1024 * 1024;
};

// The answers of state-changing calls of signed-in accounts by their idempotency key, so that a resent request is
// answered as the first one was instead of acting again. A key belongs to one account and is kept for at least a
// day; it is written in the transaction of the change it answers. Each account holds a bounded number of keys and
// bytes at once; expired keys are cleared on a thread of their own, a small batch per transaction, so that no
// write waits for the clearing of many.
class IdempotencyKeys {
public:
    // Expired keys cleared per transaction.
    static constexpr int kClearBatch = 256;

    // A key is 1 to 64 letters, digits, "-" or "_".
    static bool IsValidKey(std::string_view key);
    // What identifies a request's content: a repeated key must come with the same operation and body.
    static int64_t Fingerprint(std::string_view operation, std::string_view body);

    explicit IdempotencyKeys(Store& store, KeptAnswerLimits limits = {});
    ~IdempotencyKeys();
    IdempotencyKeys(const IdempotencyKeys&) = delete;
    IdempotencyKeys& operator=(const IdempotencyKeys&) = delete;

    struct Kept {
        int64_t fingerprint = 0;
        protocol::Answer answer;
    };
    // The kept answer of the account's key, if it is known.
    std::optional<Kept> Find(db::Connection& db, int64_t account, std::string_view key, TimePoint now) const;
    // Counts a new key against the account's bound before the call's write (never inside one): refuses (429, a
    // Refusal) when the account holds as many keys or bytes as it may. The store counts what each account holds in
    // shares that this process hands out one key at a time, so that a keyed write seldom writes the count.
    void Hold(int64_t account, TimePoint now);
    // Gives back a held key whose call kept nothing (refused, or answered from a kept answer).
    void Release(int64_t account, TimePoint now);
    // Keeps the answer of a held key. The first key of a new day has the expired ones cleared.
    void Keep(db::Connection& db, int64_t account, std::string_view key, int64_t fingerprint,
              const protocol::Answer& answer, TimePoint now);
    // Forgets the account's key if it is kept from before yesterday (expired, not cleared yet).
    void ForgetExpired(int64_t account, std::string_view key, TimePoint now);
    // Clears the keys of the days before `day`, one batch per write, until none is left or the clearing stops;
    // answers the number cleared.
    int64_t ClearBefore(int64_t day);
    // Stops the clearing thread (before the store goes).
    void Stop();

    // Answers kept now: on SQLite, which this process alone writes, counted as they are kept and cleared; on
    // PostgreSQL, which other instances write too, counted in the table.
    int64_t Count() const;

    // For tests: the clearing thread tells each of its steps, on its own thread, so that a test can hold it there
    // or learn it is over: inside a batch's write once its keys are deleted (the batch's keys given), once the
    // batch is committed but before its keys are counted out, and once a clearing is over and counted (the keys
    // it cleared given). Set before the first key is kept.
    enum class ClearingStep { kBatchDeleted, kBatchCommitted, kOver };
    using ClearingObserver = std::function<void(ClearingStep step, int64_t keys)>;
    void SetClearingObserver(ClearingObserver observer) { onClearing_ = std::move(observer); }

private:
    // What this process may still keep of the account's share of its bound, for one day; bytes below 0 are
    // kept beyond the share (an answer larger than what was left), to be taken from the next one.
    struct Share {
        int64_t day = 0;
        int64_t keys = 0;
        int64_t bytes = 0;
    };
    static constexpr int64_t kShareKeys = 64;
    static constexpr int64_t kShareBytes = 64 * 1024;
    // Counts a new share of the account's bound in the store; false when nothing of it is left.
    bool TakeShare(int64_t account, int64_t day, Share& share);
    void ClearLoop();

    // Answers gone from the table once what removed them is committed.
    void Removed(int64_t answers);
    void Tell(ClearingStep step, int64_t keys) const {
        if (onClearing_) onClearing_(step, keys);
    }

    Store& store_;
    KeptAnswerLimits limits_;
    // Answers in the table (SQLite).
    std::atomic<int64_t> kept_{0};
    // The day before which keys are (being) cleared.
    std::atomic<int64_t> clearedBefore_{0};
    std::mutex clearMutex_;
    std::condition_variable clearWanted_;
    int64_t clearDue_ = 0;
    bool stopping_ = false;
    std::atomic<bool> stop_{false};
    std::thread clearer_;
    ClearingObserver onClearing_;
    // The shares by account, spread over a few locks: every keyed write takes its account's twice.
    struct Shares {
        std::mutex mutex;
        std::unordered_map<int64_t, Share> byAccount;
    };
    std::array<Shares, 16> shares_;
    Shares& SharesOf(int64_t account) { return shares_[static_cast<uint64_t>(account) % shares_.size()]; }
};

}  // namespace server
