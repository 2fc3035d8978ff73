#include "server/accounts/sign_in_limiter.hpp"

#include <algorithm>

namespace server {

namespace {
using std::chrono::seconds;
}

int64_t SignInLimiter::Wait(Table& table, std::string_view key, int freeFailures, TimePoint now) const {
    auto it = table.find(key);
    if (it == table.end()) return 0;
    const Entry& e = it->second;
    if (e.lockedUntil > now) {
        // Whole seconds, rounded up, so that a client that waits as told is let in.
        auto left = e.lockedUntil - now;
        return std::chrono::duration_cast<seconds>(left + seconds(1) - std::chrono::nanoseconds(1)).count();
    }
    // As many checks under way as failures left: this try waits for their outcome.
    if (e.pending > 0 && e.failures + e.pending > freeFailures) return 1;
    return 0;
}

SignInLimiter::Entry& SignInLimiter::EntryOf(Table& table, std::string_view key, TimePoint now) {
    auto it = table.find(key);
    if (it == table.end()) {
        if (table.size() >= kMaxEntries) Prune(table, now);
        it = table.emplace(std::string(key), Entry{}).first;
    }
    Entry& e = it->second;
    // Failures long past are forgotten.
    if (e.failures > 0 && e.lockedUntil <= now && now - e.lastFailure >= seconds(limits_.maxLockSeconds)) {
        e.failures = 0;
    }
    return e;
}

int64_t SignInLimiter::Begin(std::string_view id, std::string_view address, TimePoint now) {
    std::lock_guard lock(mutex_);
    int64_t wait = Wait(ids_, id, limits_.freeFailuresPerId, now);
    if (!address.empty()) wait = std::max(wait, Wait(addresses_, address, limits_.freeFailuresPerAddress, now));
    if (wait > 0) return wait;
    ++EntryOf(ids_, id, now).pending;
    if (!address.empty()) ++EntryOf(addresses_, address, now).pending;
    return 0;
}

void SignInLimiter::Fail(Entry& e, int freeFailures, TimePoint now) const {
    ++e.failures;
    e.lastFailure = now;
    int beyond = e.failures - freeFailures;
    if (beyond <= 0) return;
    // 1, 2, 4 ... times the first lock, up to the longest.
    int64_t lock = limits_.firstLockSeconds;
    for (int i = 1; i < beyond && lock < limits_.maxLockSeconds; ++i) lock *= 2;
    e.lockedUntil = now + seconds(std::min(lock, limits_.maxLockSeconds));
}

void SignInLimiter::Release(Table& table, std::string_view key) {
    auto it = table.find(key);
    if (it == table.end()) return;
    if (it->second.pending > 0) --it->second.pending;
    if (it->second.pending == 0 && it->second.failures == 0) table.erase(it);
}

void SignInLimiter::Finished(std::string_view id, std::string_view address, bool success, TimePoint now) {
    std::lock_guard lock(mutex_);
    if (success) {
        Entry& e = EntryOf(ids_, id, now);
        e.failures = 0;
        e.lockedUntil = {};
    } else {
        Fail(EntryOf(ids_, id, now), limits_.freeFailuresPerId, now);
        if (!address.empty()) Fail(EntryOf(addresses_, address, now), limits_.freeFailuresPerAddress, now);
    }
    Release(ids_, id);
    if (!address.empty()) Release(addresses_, address);
}

void SignInLimiter::Abandoned(std::string_view id, std::string_view address) {
    std::lock_guard lock(mutex_);
    Release(ids_, id);
    if (!address.empty()) Release(addresses_, address);
}

void SignInLimiter::Prune(Table& table, TimePoint now) {
    for (auto it = table.begin(); it != table.end();) {
        const Entry& e = it->second;
        it = e.pending == 0 && e.lockedUntil <= now ? table.erase(it) : std::next(it);
    }
    // Every entry locks something: the oldest failures go, so the table stays bounded under any flood.
    while (table.size() >= kMaxEntries) {
        auto oldest = std::min_element(table.begin(), table.end(), [](const auto& a, const auto& b) {
            return a.second.lastFailure < b.second.lastFailure;
        });
        table.erase(oldest);
    }
}

}  // namespace server
