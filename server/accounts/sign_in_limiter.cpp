#include "server/accounts/sign_in_limiter.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace server {

namespace {
using std::chrono::seconds;

// KEYS: the id's entry, the address's entry ("" for none). ARGV: mode (begin, success, failure, abandon), now in
// milliseconds, free failures per id and per address, first and longest lock in seconds, seconds an entry is kept.
// Entry fields: f failures, p checks under way, u locked until, l last failure (milliseconds). A begin answers the
// seconds of a lock, 0 for a reserved try, or -1 while the checks under way may use up what is left.
const redis::Script kSharedLimits(R"lua(
local mode, now = ARGV[1], tonumber(ARGV[2])
local free = {tonumber(ARGV[3]), tonumber(ARGV[4])}
local first, longest, keep = tonumber(ARGV[5]), tonumber(ARGV[6]), tonumber(ARGV[7])
local function field(key, name) return tonumber(redis.call('HGET', key, name) or '0') end
local function forgetOld(key)
    if field(key, 'f') > 0 and field(key, 'u') <= now and now - field(key, 'l') >= longest * 1000 then
        redis.call('HSET', key, 'f', 0)
    end
end
local function release(key)
    if field(key, 'p') > 0 then redis.call('HINCRBY', key, 'p', -1) end
    if field(key, 'p') == 0 and field(key, 'f') == 0 then redis.call('DEL', key) else redis.call('EXPIRE', key, keep) end
end
if mode == 'begin' then
    local wait, held = 0, false
    for i = 1, 2 do
        local key = KEYS[i]
        if key ~= '' then
            local u, f, p = field(key, 'u'), field(key, 'f'), field(key, 'p')
            if u > now then wait = math.max(wait, math.floor((u - now + 999) / 1000))
            elseif p > 0 and f + p > free[i] then held = true end
        end
    end
    if wait > 0 then return wait end
    if held then return -1 end
    for i = 1, 2 do
        if KEYS[i] ~= '' then
            forgetOld(KEYS[i])
            redis.call('HINCRBY', KEYS[i], 'p', 1)
            redis.call('EXPIRE', KEYS[i], keep)
        end
    end
    return 0
end
if mode == 'success' then
    redis.call('HSET', KEYS[1], 'f', 0, 'u', 0)
elseif mode == 'failure' then
    for i = 1, 2 do
        local key = KEYS[i]
        if key ~= '' then
            forgetOld(key)
            local f = redis.call('HINCRBY', key, 'f', 1)
            redis.call('HSET', key, 'l', now)
            local beyond = f - free[i]
            if beyond > 0 then
                local lock = first
                local n = 1
                while n < beyond and lock < longest do lock = lock * 2; n = n + 1 end
                redis.call('HSET', key, 'u', now + math.min(lock, longest) * 1000)
            end
        end
    end
end
for i = 1, 2 do if KEYS[i] ~= '' then release(KEYS[i]) end end
return 0
)lua");

int64_t Millis(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}
}  // namespace

std::optional<int64_t> SignInLimiter::Shared(std::string_view mode, std::string_view id, std::string_view address,
                                             TimePoint now, std::string_view what) {
    if (std::chrono::steady_clock::now().time_since_epoch().count() < redisPausedUntil_.load()) return std::nullopt;
    const std::string idKey = prefix_ + "signin:id:" + std::string(id);
    const std::string addressKey = address.empty() ? std::string() : prefix_ + "signin:address:" + std::string(address);
    const std::string args[] = {std::to_string(Millis(now)),
                                std::to_string(limits_.freeFailuresPerId),
                                std::to_string(limits_.freeFailuresPerAddress),
                                std::to_string(limits_.firstLockSeconds),
                                std::to_string(limits_.maxLockSeconds),
                                std::to_string(2 * limits_.maxLockSeconds)};
    try {
        return redis_
            ->Eval(kSharedLimits, {idKey, addressKey}, {mode, args[0], args[1], args[2], args[3], args[4], args[5]})
            .Int();
    } catch (const redis::Error& e) {
        redisPausedUntil_ = (std::chrono::steady_clock::now() + kRedisPause).time_since_epoch().count();
        engine::Log::Warning("{} did not reach Redis, so this instance counts sign-in tries meanwhile: {}", what,
                             e.what());
        return std::nullopt;
    }
}

bool SignInLimiter::LockedHere(std::string_view id, std::string_view address, TimePoint now) {
    std::lock_guard lock(mutex_);
    return Wait(ids_, id, limits_.freeFailuresPerId, now) > 0 ||
           (!address.empty() && Wait(addresses_, address, limits_.freeFailuresPerAddress, now) > 0);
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
    if (e.pending > 0 && e.failures + e.pending > freeFailures) return kHeld;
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

SignInLimiter::SignInLimiter(SignInLimits limits, const Clock& clock, redis::Client* shared, std::string prefix)
    : limits_(limits), clock_(clock), redis_(shared), prefix_(std::move(prefix)) {
    if (redis_) rechecker_ = std::thread([this] { RecheckLoop(); });
}

SignInLimiter::~SignInLimiter() { Stop(); }

int64_t SignInLimiter::Reserve(std::string_view id, std::string_view address, TimePoint now) {
    const int64_t byId = Wait(ids_, id, limits_.freeFailuresPerId, now);
    const int64_t byAddress = address.empty() ? 0 : Wait(addresses_, address, limits_.freeFailuresPerAddress, now);
    // A lock of either outweighs checks under way.
    if (byId > 0 || byAddress > 0) return std::max(byId, byAddress);
    if (byId == kHeld || byAddress == kHeld) return kHeld;
    ++EntryOf(ids_, id, now).pending;
    if (!address.empty()) ++EntryOf(addresses_, address, now).pending;
    return 0;
}

SignInLimiter::Verdict SignInLimiter::VerdictOf(int64_t reserved, bool shared) {
    if (reserved > 0) return {Verdict::Kind::Locked, reserved, shared};
    return {reserved == 0 ? Verdict::Kind::Through : Verdict::Kind::Busy, 0, shared};
}

bool SignInLimiter::ReserveHereOrWait(std::string_view id, std::string_view address, Go& go, int64_t& reserved) {
    std::lock_guard lock(mutex_);
    reserved = Reserve(id, address, clock_.Now());
    if (reserved != kHeld || stopped_ || waiting_.size() >= kMaxWaiting) return false;
    waiting_.push_back({std::string(id), std::string(address), std::move(go), false});
    return true;
}

void SignInLimiter::Begin(std::string_view id, std::string_view address, Go go) {
    // Redis is asked outside the lock; a check ending meanwhile is made up for by the rechecks. An id or address
    // this instance locked while Redis was away stays locked here.
    if (redis_ && !LockedHere(id, address, clock_.Now())) {
        if (auto reserved = Shared("begin", id, address, clock_.Now(), "A sign-in try")) {
            {
                std::lock_guard lock(mutex_);
                if (*reserved == kHeld && !stopped_ && waiting_.size() < kMaxWaiting) {
                    waiting_.push_back({std::string(id), std::string(address), std::move(go), true});
                    recheck_.notify_one();
                    return;
                }
            }
            go(VerdictOf(*reserved, true));
            return;
        }
    }
    int64_t reserved = 0;
    if (!ReserveHereOrWait(id, address, go, reserved)) go(VerdictOf(reserved, false));
}

void SignInLimiter::Wake(std::string_view id, std::string_view address) {
    auto concerned = [&](const Waiting& w) {
        return (id.empty() && address.empty()) || w.id == id || (!address.empty() && w.address == address);
    };
    std::vector<std::pair<Go, Verdict>> decided;
    std::vector<Waiting> asked;
    {
        std::lock_guard lock(mutex_);
        const TimePoint now = clock_.Now();
        // In the order they came, so that the first to wait is the first let through. Those held by the shared
        // counts are asked again in Redis, outside the lock.
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (!concerned(*it)) {
                ++it;
                continue;
            }
            if (it->shared) {
                asked.push_back(std::move(*it));
                it = waiting_.erase(it);
                continue;
            }
            const int64_t reserved = Reserve(it->id, it->address, now);
            if (reserved == kHeld) {
                ++it;
                continue;
            }
            decided.emplace_back(std::move(it->go), VerdictOf(reserved, false));
            it = waiting_.erase(it);
        }
    }
    std::vector<Waiting> still;
    for (Waiting& w : asked) {
        const auto reserved = Shared("begin", w.id, w.address, clock_.Now(), "A waiting sign-in try");
        if (!reserved) {
            int64_t here = 0;
            if (!ReserveHereOrWait(w.id, w.address, w.go, here))
                decided.emplace_back(std::move(w.go), VerdictOf(here, false));
        } else if (*reserved == kHeld) {
            still.push_back(std::move(w));
        } else {
            decided.emplace_back(std::move(w.go), VerdictOf(*reserved, true));
        }
    }
    if (!still.empty()) {
        std::lock_guard lock(mutex_);
        if (stopped_) {
            for (Waiting& w : still) decided.emplace_back(std::move(w.go), Verdict{Verdict::Kind::Busy, 0, true});
        } else {
            waiting_.insert(waiting_.begin(), std::make_move_iterator(still.begin()),
                            std::make_move_iterator(still.end()));
            // The rechecker may have found none waiting while these were out and gone to sleep for good.
            recheck_.notify_one();
        }
    }
    for (auto& [go, verdict] : decided) go(verdict);
}

void SignInLimiter::RecheckLoop() {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        if (waiting_.empty()) {
            recheck_.wait(lock);
            continue;
        }
        recheck_.wait_for(lock, std::chrono::milliseconds(100));
        if (stopped_ || waiting_.empty()) continue;
        lock.unlock();
        Wake({}, {});
        lock.lock();
    }
}

void SignInLimiter::Stop() {
    std::vector<Waiting> turnedAway;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        turnedAway.swap(waiting_);
    }
    recheck_.notify_all();
    if (rechecker_.joinable()) rechecker_.join();
    for (Waiting& w : turnedAway) w.go({Verdict::Kind::Busy, 0});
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

void SignInLimiter::CountHere(std::string_view id, std::string_view address, bool success, TimePoint now) {
    if (success) {
        if (auto it = ids_.find(id); it != ids_.end()) {
            it->second.failures = 0;
            it->second.lockedUntil = {};
        }
        return;
    }
    Fail(EntryOf(ids_, id, now), limits_.freeFailuresPerId, now);
    if (!address.empty()) Fail(EntryOf(addresses_, address, now), limits_.freeFailuresPerAddress, now);
}

void SignInLimiter::Finished(std::string_view id, std::string_view address, bool success, bool shared) {
    const TimePoint now = clock_.Now();
    if (shared) {
        // A failure Redis could not be told of counts here; a success also ends what this instance counted.
        const bool told = Shared(success ? "success" : "failure", id, address, now, "A sign-in outcome").has_value();
        if (!told || success) {
            std::lock_guard lock(mutex_);
            CountHere(id, address, success, now);
        }
    } else {
        std::lock_guard lock(mutex_);
        CountHere(id, address, success, now);
        Release(ids_, id);
        if (!address.empty()) Release(addresses_, address);
    }
    Wake(id, address);
}

void SignInLimiter::Abandoned(std::string_view id, std::string_view address, bool shared) {
    if (shared) {
        // Called while a failure is being handled: a lost Redis connection must not add another. The try's
        // reservation then lapses with its entry.
        Shared("abandon", id, address, TimePoint{}, "An unchecked sign-in try");
    } else {
        std::lock_guard lock(mutex_);
        Release(ids_, id);
        if (!address.empty()) Release(addresses_, address);
    }
    Wake(id, address);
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
