#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/clock.hpp"
#include "server/settings.hpp"

namespace server {

// Counts failed id/password sign-ins per login id and per client address and locks further tries for a while
// (SignInLimits). Unknown ids are counted like known ones, so the limit tells nothing about which ids exist.
// Thread-safe.
class SignInLimiter {
public:
    explicit SignInLimiter(SignInLimits limits) : limits_(limits) {}

    // Seconds until the id may be tried from the address again; 0 when it may be tried now.
    int64_t RetryAfter(std::string_view id, std::string_view address, TimePoint now);
    void Failed(std::string_view id, std::string_view address, TimePoint now);
    // A success clears the id's failures.
    void Succeeded(std::string_view id);

    // Entries kept at most; beyond it, entries that lock nothing are forgotten first.
    static constexpr std::size_t kMaxEntries = 100000;

private:
    struct Entry {
        int failures = 0;
        TimePoint lockedUntil{};
        TimePoint lastFailure{};
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    void Fail(Table& table, std::string_view key, int freeFailures, TimePoint now);
    int64_t Remaining(const Table& table, std::string_view key, TimePoint now) const;
    void Prune(Table& table, TimePoint now);

    SignInLimits limits_;
    std::mutex mutex_;
    Table ids_;
    Table addresses_;
};

}  // namespace server
