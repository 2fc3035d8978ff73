#include "server/accounts/sign_in_limiter.hpp"

#include <algorithm>

namespace server {

namespace {
using std::chrono::seconds;
}

int64_t SignInLimiter::Remaining(const Table& table, std::string_view key, TimePoint now) const {
    auto it = table.find(key);
    if (it == table.end() || it->second.lockedUntil <= now) return 0;
    // Whole seconds, rounded up, so that a client that waits as told is let in.
    auto left = it->second.lockedUntil - now;
    return std::chrono::duration_cast<seconds>(left + seconds(1) - std::chrono::nanoseconds(1)).count();
}

int64_t SignInLimiter::RetryAfter(std::string_view id, std::string_view address, TimePoint now) {
    std::lock_guard lock(mutex_);
    return std::max(Remaining(ids_, id, now), address.empty() ? 0 : Remaining(addresses_, address, now));
}

void SignInLimiter::Fail(Table& table, std::string_view key, int freeFailures, TimePoint now) {
    auto it = table.find(key);
    if (it == table.end()) {
        if (table.size() >= kMaxEntries) Prune(table, now);
        it = table.emplace(std::string(key), Entry{}).first;
    } else if (now - it->second.lastFailure >= seconds(limits_.maxLockSeconds) && it->second.lockedUntil <= now) {
        it->second = Entry{};
    }
    Entry& e = it->second;
    ++e.failures;
    e.lastFailure = now;
    int beyond = e.failures - freeFailures;
    if (beyond <= 0) return;
    // 1, 2, 4 ... times the first lock, up to the longest.
    int64_t lock = limits_.firstLockSeconds;
    for (int i = 1; i < beyond && lock < limits_.maxLockSeconds; ++i) lock *= 2;
    e.lockedUntil = now + seconds(std::min(lock, limits_.maxLockSeconds));
}

void SignInLimiter::Failed(std::string_view id, std::string_view address, TimePoint now) {
    std::lock_guard lock(mutex_);
    Fail(ids_, id, limits_.freeFailuresPerId, now);
    if (!address.empty()) Fail(addresses_, address, limits_.freeFailuresPerAddress, now);
}

void SignInLimiter::Succeeded(std::string_view id) {
    std::lock_guard lock(mutex_);
    if (auto it = ids_.find(id); it != ids_.end()) ids_.erase(it);
}

void SignInLimiter::Prune(Table& table, TimePoint now) {
    for (auto it = table.begin(); it != table.end();) {
        it = it->second.lockedUntil <= now ? table.erase(it) : std::next(it);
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
