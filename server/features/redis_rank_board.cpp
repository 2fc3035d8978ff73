#include "server/features/redis_rank_board.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace server {

namespace {

constexpr std::size_t kSeqDigits = 20;
// Accounts sent to the server per command while loading.
constexpr std::size_t kLoadChunk = 500;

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

// KEYS: order, members, seq. ARGV: (score, member, account)... ; the counter is raised to the largest seq.
const redis::Script kLoad(R"lua(
local top = tonumber(redis.call('GET', KEYS[3]) or '0')
for i = 1, #ARGV, 3 do
    redis.call('ZADD', KEYS[1], ARGV[i], ARGV[i + 1])
    redis.call('HSET', KEYS[2], ARGV[i + 2], ARGV[i + 1])
    local seq = tonumber(string.sub(ARGV[i + 1], 1, 20))
    if seq > top then top = seq end
end
redis.call('SET', KEYS[3], string.format('%d', top))
return 1
)lua");

// The account's 0-based place and the number of ranked accounts; nothing when it has no score.
const redis::Script kPlace(R"lua(
local m = redis.call('HGET', KEYS[2], ARGV[1])
if not m then return {} end
return {redis.call('ZRANK', KEYS[1], m), redis.call('ZCARD', KEYS[1])}
)lua");

}  // namespace

RedisRankBoard::RedisRankBoard(redis::Client& redis, std::string key)
    : redis_(redis),
      order_(key + ":order"),
      members_(key + ":members"),
      seq_(key + ":seq"),
      loaded_(std::move(key) + ":loaded") {}

void RedisRankBoard::Load(const std::vector<RankedAccount>& bestFirst) {
    // The first instance to start fills the board; the others find it filled (or being filled) and share it.
    if (redis_.Run({"SET", loaded_, "1", "NX"}).IsNil()) return;
    std::vector<std::string> args;
    auto flush = [&] {
        std::vector<std::string_view> views(args.begin(), args.end());
        redis_.Eval(kLoad, {order_, members_, seq_}, views);
        args.clear();
    };
    for (const RankedAccount& e : bestFirst) {
        args.push_back(std::to_string(-e.score));
        args.push_back(Member(e.seq, e.account));
        args.push_back(e.account);
        if (args.size() >= 3 * kLoadChunk) flush();
    }
    flush();
}

uint64_t RedisRankBoard::NextSeq() { return static_cast<uint64_t>(redis_.Run({"INCR", seq_}).Int()); }

void RedisRankBoard::Set(const std::string& account, int64_t score, uint64_t seq) {
    redis_.Eval(kSet, {order_, members_}, {account, std::to_string(-score), Member(seq, account)});
}

std::vector<RankedAccount> RedisRankBoard::Range(int64_t firstRank, std::size_t count) const {
    std::vector<RankedAccount> out;
    if (count == 0 || firstRank < 1) return out;
    const std::string first = std::to_string(firstRank - 1);
    const std::string last = std::to_string(firstRank - 1 + static_cast<int64_t>(count) - 1);
    const redis::Reply reply = redis_.Run({"ZRANGE", order_, first, last, "WITHSCORES"});
    out.reserve(reply.items.size() / 2);
    for (std::size_t i = 0; i + 1 < reply.items.size(); i += 2) {
        const std::string& member = reply.items[i].text;
        if (member.size() <= kSeqDigits) continue;
        RankedAccount e;
        e.seq = std::strtoull(member.substr(0, kSeqDigits).c_str(), nullptr, 10);
        e.account = member.substr(kSeqDigits + 1);
        e.score = RankScoreOf(reply.items[i + 1].text);
        e.rank = firstRank + static_cast<int64_t>(out.size());
        out.push_back(std::move(e));
    }
    return out;
}

std::optional<RankPage> RedisRankBoard::Around(const std::string& account, int gap) const {
    const redis::Reply place = redis_.Eval(kPlace, {order_, members_}, {account});
    if (place.items.size() != 2) return std::nullopt;
    const auto total = static_cast<std::size_t>(place.items[1].Int());
    const RankWindow window = GapWindow(place.items[0].Int() + 1, total, gap);
    return RankPage{Range(window.firstRank, window.count), total};
}

RankPage RedisRankBoard::Slice(int64_t firstRank, std::size_t count) const {
    RankPage page;
    page.total = static_cast<std::size_t>(redis_.Run({"ZCARD", order_}).Int());
    page.entries = Range(firstRank, count);
    return page;
}

}  // namespace server
