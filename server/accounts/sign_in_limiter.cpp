#include "server/accounts/sign_in_limiter.hpp"

#include <algorithm>

#include "engine/log/log.hpp"

namespace server {

namespace {
using std::chrono::seconds;

// KEYS: the id's entry, the address's entry ("" for none). ARGV: mode (begin, success, failure, abandon), now in
// milliseconds, free failures per id and per address, first and longest lock in seconds, seconds an entry is kept.
// Entry fields: f failures, p checks under way, u locked until, l last failure (milliseconds).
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
    local wait = 0
    for i = 1, 2 do
        local key = KEYS[i]
        if key ~= '' then
            local u, f, p = field(key, 'u'), field(key, 'f'), field(key, 'p')
            if u > now then wait = math.max(wait, math.floor((u - now + 999) / 1000))
            elseif p > 0 and f + p > free[i] then wait = math.max(wait, 1) end
        end
    end
    if wait > 0 then return wait end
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

int64_t SignInLimiter::Shared(std::string_view mode, std::string_view id, std::string_view address, TimePoint now) {
    const std::string idKey = prefix_ + "signin:id:" + std::string(id);
    const std::string addressKey = address.empty() ? std::string() : prefix_ + "signin:address:" + std::string(address);
    const std::string args[] = {std::to_string(Millis(now)),
                                std::to_string(limits_.freeFailuresPerId),
                                std::to_string(limits_.freeFailuresPerAddress),
                                std::to_string(limits_.firstLockSeconds),
                                std::to_string(limits_.maxLockSeconds),
                                std::to_string(2 * limits_.maxLockSeconds)};
    return redis_
        ->Eval(kSharedLimits, {idKey, addressKey}, {mode, args[0], args[1], args[2], args[3], args[4], args[5]})
        .Int();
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
    if (redis_) return Shared("begin", id, address, now);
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
    if (redis_) {
        Shared(success ? "success" : "failure", id, address, now);
        return;
    }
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
    if (redis_) {
        // Called while a failure is being handled: a lost Redis connection must not add another. The try's
        // reservation then lapses with its entry.
        try {
            Shared("abandon", id, address, TimePoint{});
        } catch (const redis::Error& e) {
            engine::Log::Warning("A sign-in try was not released in Redis: {}", e.what());
        }
        return;
    }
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
