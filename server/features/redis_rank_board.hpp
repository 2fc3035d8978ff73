#pragma once

#include <string>

#include "server/features/rank_board.hpp"
#include "server/shared/redis.hpp"

namespace server {

// A ranking every instance shares: a Redis sorted set whose members are the update's seq (fixed width) and the
// account, scored by the negated score, so that the set's ascending order is the rank order (higher scores first,
// then earlier updates) and an account's rank is found in logarithmic time; a hash names each account's member.
// Scores stay within +-kMaxRankScore, where Redis's doubles keep them exactly.
class RedisRankBoard final : public RankBoard {
public:
    // `key` names the ranking's keys on the server (the service's prefix and the ranking's id).
    RedisRankBoard(redis::Client& redis, std::string key);

    void Load(const std::vector<RankedAccount>& bestFirst) override;
    uint64_t NextSeq() override;
    void Set(const std::string& account, int64_t score, uint64_t seq) override;
    std::optional<RankPage> Around(const std::string& account, int gap) const override;
    RankPage Slice(int64_t firstRank, std::size_t count) const override;

private:
    std::vector<RankedAccount> Range(int64_t firstRank, std::size_t count) const;

    redis::Client& redis_;
    std::string order_;    // sorted set
    std::string members_;  // hash: account -> member
    std::string seq_;      // counter
    std::string loaded_;   // set once the stored scores are in
};

}  // namespace server
