#include "server/realtime/shared_flood_guard.hpp"

#include <chrono>

namespace server::realtime {

namespace {

// KEYS: the account's state (hash: until, line, repeats) and its recent line times (list, newest first).
// ARGV: now, window, timeout (milliseconds), most lines in the window, most repeats, the line.
// Answers 0 (allowed), 1 (repeated line) or 2 (timed out), as FloodGuard::Check decides.
const redis::Script kCheck(R"lua(
local now, window, timeout = tonumber(ARGV[1]), tonumber(ARGV[2]), tonumber(ARGV[3])
local maxLines, maxRepeats, line = tonumber(ARGV[4]), tonumber(ARGV[5]), ARGV[6]
local keep = math.ceil((window + timeout) / 1000) + 60
if now < tonumber(redis.call('HGET', KEYS[1], 'until') or '0') then return 2 end
while true do
    local oldest = redis.call('LINDEX', KEYS[2], -1)
    if not oldest or now - tonumber(oldest) < window then break end
    redis.call('RPOP', KEYS[2])
end
if redis.call('LLEN', KEYS[2]) >= maxLines then
    redis.call('HSET', KEYS[1], 'until', now + timeout)
    redis.call('DEL', KEYS[2])
    redis.call('EXPIRE', KEYS[1], keep)
    return 2
end
if redis.call('HGET', KEYS[1], 'line') == line then
    if tonumber(redis.call('HGET', KEYS[1], 'repeats') or '0') >= maxRepeats then return 1 end
    redis.call('HINCRBY', KEYS[1], 'repeats', 1)
else
    redis.call('HSET', KEYS[1], 'line', line, 'repeats', 1)
end
redis.call('LPUSH', KEYS[2], now)
redis.call('EXPIRE', KEYS[1], keep)
redis.call('EXPIRE', KEYS[2], keep)
return 0
)lua");

std::string Millis(std::chrono::milliseconds ms) { return std::to_string(ms.count()); }

}  // namespace

FloodVerdict SharedFloodGuard::Check(std::string_view accountId, std::string_view line) {
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
    const std::string base = prefix_ + "flood:" + std::string(accountId);
    const std::string args[] = {Millis(now), Millis(rules_.window), Millis(rules_.timeout),
                                std::to_string(rules_.maxLines), std::to_string(rules_.maxRepeats)};
    const int64_t verdict =
        redis_.Eval(kCheck, {base, base + ":times"}, {args[0], args[1], args[2], args[3], args[4], line}).Int();
    if (verdict == 1) return FloodVerdict::RepeatedLine;
    if (verdict == 2) return FloodVerdict::TimedOut;
    return FloodVerdict::Allow;
}

}  // namespace server::realtime
