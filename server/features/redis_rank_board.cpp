#include "server/features/redis_rank_board.hpp"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <random>

#include "engine/log/log.hpp"

namespace server {

namespace {

constexpr std::size_t kSeqDigits = 20;
// Accounts sent to the server per command while filling.
constexpr std::size_t kLoadChunk = 500;
// How long a filler's hold lasts (milliseconds) unless it loads another part or finishes meanwhile.
constexpr std::string_view kLease = "15000";

std::string Member(uint64_t seq, std::string_view account) { return fmt::format("{:020}:{}", seq, account); }

// The rank score of a member's score as Redis sends it (its negation, in a double's shortest text): exact within
// the boards' range, which is all the service writes; held at the range's edge beyond it.
int64_t RankScoreOf(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    int64_t whole = 0;
    if (const auto [end, ec] = std::from_chars(first, last, whole); ec == std::errc() && end == last) {
        return -std::clamp(whole, -kMaxRankScore, kMaxRankScore);
    }
    double value = 0;
    std::from_chars(first, last, value);
    if (std::isnan(value)) return 0;
    return static_cast<int64_t>(
        -std::clamp(value, -static_cast<double>(kMaxRankScore), static_cast<double>(kMaxRankScore)));
}

// KEYS: order, members. ARGV: account, score, member. An older update than the one on the board changes nothing.
const redis::Script kSet(R"lua(
local old = redis.call('HGET', KEYS[2], ARGV[1])
if old then
    if string.sub(old, 1, 20) > string.sub(ARGV[3], 1, 20) then return 0 end
    redis.call('ZREM', KEYS[1], old)
end
redis.call('ZADD', KEYS[1], ARGV[2], ARGV[3])
redis.call('HSET', KEYS[2], ARGV[1], ARGV[3])
return 1
)lua");

// What every script that judges the board begins with: the board is whole only while its `whole` key names the
// run of the server the script runs on, read there and then (a server restarted from an older copy of itself
// holds the `whole` key of the run that wrote the copy, with the scores of that moment).
constexpr std::string_view kWholeNow = R"lua(
local function whole_now(key)
    local run = string.match(redis.call('INFO', 'server'), 'run_id:(%x+)')
    return run ~= nil and redis.call('GET', key) == run, run
end
)lua";

redis::Script Judging(std::string_view body) { return redis::Script(std::string(kWholeNow) + std::string(body)); }

// KEYS: whole. 1 while the board is whole.
const redis::Script kWhole = Judging(R"lua(
if whole_now(KEYS[1]) then return 1 end
return 0
)lua");

// KEYS: whole, filling. ARGV: token, lease. 1: the board is whole; 2: the token holds the lease now; 0: another
// filler holds it.
const redis::Script kTake = Judging(R"lua(
if whole_now(KEYS[1]) then return 1 end
if redis.call('SET', KEYS[2], ARGV[1], 'NX', 'PX', ARGV[2]) then return 2 end
return 0
)lua");

// KEYS: filling, order, members. ARGV: token, lease, then (score, member, account)... While the token holds the
// lease: renews it and adds the stored scores, each unless the board holds a later update of its account (made
// while the board was filled, or loaded from an earlier part or by a filler before).
const redis::Script kLoad(R"lua(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end
redis.call('PEXPIRE', KEYS[1], ARGV[2])
for i = 3, #ARGV, 3 do
    local old = redis.call('HGET', KEYS[3], ARGV[i + 2])
    if not old or string.sub(old, 1, 20) < string.sub(ARGV[i + 1], 1, 20) then
        if old then redis.call('ZREM', KEYS[2], old) end
        redis.call('ZADD', KEYS[2], ARGV[i], ARGV[i + 1])
        redis.call('HSET', KEYS[3], ARGV[i + 2], ARGV[i + 1])
    end
end
return 1
)lua");

// KEYS: filling, whole. ARGV: token. While the token holds the lease: the board is whole on this run.
const redis::Script kFinish = Judging(R"lua(
if redis.call('GET', KEYS[1]) ~= ARGV[1] then return 0 end
local _, run = whole_now(KEYS[2])
redis.call('SET', KEYS[2], run)
redis.call('DEL', KEYS[1])
return 1
)lua");

// KEYS: order, members, whole. ARGV: account. The account's 0-based place and the number of ranked accounts; an
// empty list when it has no score; nothing when the board is not whole.
const redis::Script kPlace = Judging(R"lua(
if not whole_now(KEYS[3]) then return false end
local m = redis.call('HGET', KEYS[2], ARGV[1])
if not m then return {} end
return {redis.call('ZRANK', KEYS[1], m), redis.call('ZCARD', KEYS[1])}
)lua");

// KEYS: order, whole. ARGV: first, last (0-based places). The number ranked and the members with their scores;
// nothing when the board is not whole.
const redis::Script kRange = Judging(R"lua(
if not whole_now(KEYS[2]) then return false end
return {redis.call('ZCARD', KEYS[1]), redis.call('ZRANGE', KEYS[1], ARGV[1], ARGV[2], 'WITHSCORES')}
)lua");

// A token no other filler holds: the lease is this filler's alone.
std::string FillerToken() {
    static std::atomic<uint64_t> counter{0};
    std::random_device random;
    return fmt::format("{:08x}{:08x}-{}-{}", random(), random(), ::getpid(), counter.fetch_add(1));
}

}  // namespace

RedisRankBoard::RedisRankBoard(redis::Client& redis, std::string key)
    : redis_(redis),
      name_(key),
      order_(key + ":order"),
      members_(key + ":members"),
      whole_(key + ":whole"),
      filling_(std::move(key) + ":filling") {}

void RedisRankBoard::ThrowUnready() const {
    throw RankBoardUnready(fmt::format("the ranking {} is being filled again from the database", name_));
}

bool RedisRankBoard::Fill(const Stored& stored) {
    const std::string token = FillerToken();
    const std::string lease(kLease);
    // Looked at with the hold taken, so that a filler that just finished is not followed by another.
    const int64_t taken = redis_.Eval(kTake, {whole_, filling_}, {token, lease}).Int();
    if (taken == 1) return true;
    // Another instance fills it; should it die, its lease runs out and the next Fill takes over.
    if (taken == 0) return false;
    engine::Log::Info("Ranking board {} is not whole on Redis: filling it from the database", name_);
    const auto lost = [&] {
        engine::Log::Warning("Ranking board {}: another filler took over, or Redis lost the board meanwhile", name_);
        return false;
    };
    // Each part read is loaded before the next is read, and every load renews the lease: however many parts the
    // ranking has, the lease never waits for more than one part's read.
    std::vector<std::string> args{token, lease};
    auto flush = [&] {
        std::vector<std::string_view> views(args.begin(), args.end());
        const bool held = redis_.Eval(kLoad, {filling_, order_, members_}, views).Int() == 1;
        args.resize(2);
        return held;
    };
    std::size_t loaded = 0;
    for (std::vector<RankedAccount> part = stored(std::nullopt); !part.empty(); part = stored(part.back())) {
        for (const RankedAccount& e : part) {
            args.push_back(std::to_string(-e.score));
            args.push_back(Member(e.seq, e.account));
            args.push_back(e.account);
            if (args.size() >= 2 + 3 * kLoadChunk && !flush()) return lost();
        }
        if (args.size() > 2 && !flush()) return lost();
        loaded += part.size();
    }
    if (redis_.Eval(kFinish, {filling_, whole_}, {token}).Int() != 1) return lost();
    engine::Log::Info("Ranking board {} is whole again: {} accounts", name_, loaded);
    return true;
}

std::optional<std::string> RedisRankBoard::Unready() const {
    if (redis_.Eval(kWhole, {whole_}, {}).Int() == 1) return std::nullopt;
    return fmt::format("the ranking {} is being filled again from the database", name_);
}

void RedisRankBoard::Forget() { redis_.Run({"DEL", whole_, filling_}); }

void RedisRankBoard::Set(const std::string& account, int64_t score, uint64_t seq) {
    redis_.Eval(kSet, {order_, members_}, {account, std::to_string(-score), Member(seq, account)});
}

RankPage RedisRankBoard::Range(int64_t firstRank, std::size_t count) const {
    // An empty range of places when nothing is asked for (ZRANGE 0 -1 would be the whole set).
    const bool none = count == 0 || firstRank < 1;
    const std::string first = none ? "1" : std::to_string(firstRank - 1);
    const std::string last = none ? "0" : std::to_string(firstRank - 1 + static_cast<int64_t>(count) - 1);
    const redis::Reply reply = redis_.Eval(kRange, {order_, whole_}, {first, last});
    if (reply.IsNil() || reply.items.size() != 2) ThrowUnready();
    RankPage page;
    page.total = static_cast<std::size_t>(reply.items[0].Int());
    const std::vector<redis::Reply>& items = reply.items[1].items;
    page.entries.reserve(items.size() / 2);
    for (std::size_t i = 0; i + 1 < items.size(); i += 2) {
        const std::string& member = items[i].text;
        if (member.size() <= kSeqDigits) continue;
        RankedAccount e;
        e.seq = std::strtoull(member.substr(0, kSeqDigits).c_str(), nullptr, 10);
        e.account = member.substr(kSeqDigits + 1);
        e.score = RankScoreOf(items[i + 1].text);
        e.rank = firstRank + static_cast<int64_t>(page.entries.size());
        page.entries.push_back(std::move(e));
    }
    return page;
}

std::optional<RankPage> RedisRankBoard::Around(const std::string& account, int gap) const {
    const redis::Reply place = redis_.Eval(kPlace, {order_, members_, whole_}, {account});
    if (place.IsNil()) ThrowUnready();
    if (place.items.size() != 2) return std::nullopt;
    const auto total = static_cast<std::size_t>(place.items[1].Int());
    const RankWindow window = GapWindow(place.items[0].Int() + 1, total, gap);
    RankPage page = Range(window.firstRank, window.count);
    // What the place was counted in, not a later count of a board that changed since.
    page.total = total;
    return page;
}

RankPage RedisRankBoard::Slice(int64_t firstRank, std::size_t count) const { return Range(firstRank, count); }

}  // namespace server
