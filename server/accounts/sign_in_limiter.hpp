#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "server/clock.hpp"
#include "server/settings.hpp"
#include "server/shared/redis.hpp"

namespace server {

// Counts failed id/password sign-ins per login id and per client address and locks further tries for a while
// (SignInLimits). Checks under way count against what is left, so a burst of tries at once gets no more checks
// than tries one after the other would: a try beyond them waits for their outcome rather than being checked, and
// is let through (or locked out) once they end. So right passwords sent at once all get in, one after another.
// Unknown ids are counted like known ones, so the limit tells nothing about which ids exist. With Redis the counts
// are kept there, once for every instance sharing it (each entry expires after it has been quiet for twice the
// longest lock); while Redis cannot be reached they are kept by this instance alone, as without Redis, and a lock
// taken here meanwhile holds on this instance after Redis is back. Thread-safe.
class SignInLimiter {
public:
    SignInLimiter(SignInLimits limits, const Clock& clock, redis::Client* shared = nullptr, std::string prefix = {});
    ~SignInLimiter();
    SignInLimiter(const SignInLimiter&) = delete;
    SignInLimiter& operator=(const SignInLimiter&) = delete;

    // What a try is told: checked now (then ended with Finished or Abandoned), locked out for `seconds`, or turned
    // away for now (too many tries wait already, or the limiter stopped).
    // `shared`: the try was counted in Redis (false: by this instance), as its Finished or Abandoned must say.
    struct Verdict {
        enum class Kind { Through, Locked, Busy } kind = Kind::Through;
        int64_t seconds = 0;
        bool shared = false;
    };
    using Go = std::function<void(Verdict)>;

    // Reserves a try and tells `go` its verdict: at once, or, when the checks under way for the id or the address
    // may use up what is left before a lock, once one of them ended (on the thread that ended it).
    void Begin(std::string_view id, std::string_view address, Go go);
    // A success clears the id's failures; a failure counts for the id and the address (on this instance when Redis
    // cannot be reached). `shared` as the try's verdict said.
    void Finished(std::string_view id, std::string_view address, bool success, bool shared);
    // Ends a reserved try that was never checked (refused as busy, or the check itself failed).
    void Abandoned(std::string_view id, std::string_view address, bool shared);
    // Turns away the tries still waiting (Busy) and every one that would wait from now on.
    void Stop();

    // After Redis could not be reached, tries are counted here this long without asking it, so that a Redis that
    // stalls holds up a try now and then rather than every one.
    static constexpr std::chrono::seconds kRedisPause{2};
    // Entries kept at most; beyond it, entries that lock nothing are forgotten first.
    static constexpr std::size_t kMaxEntries = 100000;
    // Tries waiting at once at most; beyond it a try that would wait is turned away.
    static constexpr std::size_t kMaxWaiting = 1000;

private:
    struct Entry {
        int failures = 0;
        int pending = 0;
        TimePoint lockedUntil{};
        TimePoint lastFailure{};
    };
    using Table = std::map<std::string, Entry, std::less<>>;

    // A try waiting for the checks under way.
    struct Waiting {
        std::string id;
        std::string address;
        Go go;
        // Held by the shared counts (asked again in Redis) or by this instance's.
        bool shared = false;
    };
    // In-process: the seconds a try must wait while the id or the address is locked, 0 once it is reserved, or kHeld
    // while the checks under way may use up what is left (as the shared script answers).
    static constexpr int64_t kHeld = -1;
    int64_t Reserve(std::string_view id, std::string_view address, TimePoint now);
    // Reserves the try in this instance's counts, or has it wait there; false when it must be told `reserved` now.
    bool ReserveHereOrWait(std::string_view id, std::string_view address, Go& go, int64_t& reserved);
    // Tries again the waiting tries that share the ended try's id or address (all of them when both are empty).
    void Wake(std::string_view id, std::string_view address);
    // With Redis: what ends checks under way may be another instance, so the waiting tries are tried again now and
    // then as well.
    void RecheckLoop();
    static Verdict VerdictOf(int64_t reserved, bool shared);
    // Counts the outcome in this instance's tables (without ending a reservation there).
    void CountHere(std::string_view id, std::string_view address, bool success, TimePoint now);

    int64_t Wait(Table& table, std::string_view key, int freeFailures, TimePoint now) const;
    Entry& EntryOf(Table& table, std::string_view key, TimePoint now);
    void Fail(Entry& entry, int freeFailures, TimePoint now) const;
    void Release(Table& table, std::string_view key);
    void Prune(Table& table, TimePoint now);
    // The shared counts: the script's answer for the id and the address ("" for none), or nothing when Redis
    // could not be asked (logged with `what`).
    std::optional<int64_t> Shared(std::string_view mode, std::string_view id, std::string_view address, TimePoint now,
                                  std::string_view what);
    // Whether this instance locks the id or the address itself (counted while Redis was away).
    bool LockedHere(std::string_view id, std::string_view address, TimePoint now);

    SignInLimits limits_;
    const Clock& clock_;
    redis::Client* redis_;
    // Until when (steady clock) Redis is not asked again, after it could not be reached.
    std::atomic<std::chrono::steady_clock::rep> redisPausedUntil_{0};
    std::string prefix_;
    std::mutex mutex_;
    Table ids_;
    Table addresses_;
    std::vector<Waiting> waiting_;
    bool stopped_ = false;
    std::condition_variable recheck_;
    std::thread rechecker_;
};

}  // namespace server
