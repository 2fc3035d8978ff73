#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "server/clock.hpp"
#include "server/settings.hpp"
#include "server/shared/redis.hpp"

namespace server {

// Counts failed id/password sign-ins per login id and per client address and locks further tries for a while
// (SignInLimits). Checks under way count against what is left, so a burst of tries at once gets no more checks
// than tries one after the other would. Unknown ids are counted like known ones, so the limit tells nothing
// about which ids exist. With Redis the counts are kept there, once for every instance sharing it (each entry
// expires after it has been quiet for twice the longest lock). Thread-safe.
class SignInLimiter {
public:
    explicit SignInLimiter(SignInLimits limits, redis::Client* shared = nullptr, std::string prefix = {})
        : limits_(limits), redis_(shared), prefix_(std::move(prefix)) {}

    // Reserves a try: the seconds to wait when the id or the address may not be tried now; 0 when the try may
    // go ahead, which is then ended with Finished.
    int64_t Begin(std::string_view id, std::string_view address, TimePoint now);
    // A success clears the id's failures; a failure counts for the id and the address.
    void Finished(std::string_view id, std::string_view address, bool success, TimePoint now);
    // Ends a reserved try that was never checked (refused as busy, or the check itself failed).
    void Abandoned(std::string_view id, std::string_view address);

    // Entries kept at most; beyond it, entries that lock nothing are forgotten first.
    static constexpr std::size_t kMaxEntries = 100000;

private:
    struct Entry {
        int failures = 0;
        int pending = 0;
        TimePoint lockedUntil{};
        TimePoint lastFailure{};
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    int64_t Wait(Table& table, std::string_view key, int freeFailures, TimePoint now) const;
    Entry& EntryOf(Table& table, std::string_view key, TimePoint now);
    void Fail(Entry& entry, int freeFailures, TimePoint now) const;
    void Release(Table& table, std::string_view key);
    void Prune(Table& table, TimePoint now);
    // The shared counts: the script's answer for the id and the address ("" for none).
    int64_t Shared(std::string_view mode, std::string_view id, std::string_view address, TimePoint now);

    SignInLimits limits_;
    redis::Client* redis_;
    std::string prefix_;
    std::mutex mutex_;
    Table ids_;
    Table addresses_;
};

}  // namespace server
