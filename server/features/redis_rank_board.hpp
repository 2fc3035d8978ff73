#pragma once

#include <cstddef>
#include <string>

#include "server/features/rank_board.hpp"
#include "server/shared/redis.hpp"

namespace server {

// A ranking every instance shares: a Redis sorted set whose members are the update's seq (fixed width) and the
// account, scored by the negated score, so that the set's ascending order is the rank order (higher scores first,
// then earlier updates) and an account's rank is found in logarithmic time; a hash names each account's member.
// Scores stay within +-kMaxRankScore, where Redis's doubles keep them exactly.
// The store holds the record of the scores; the board is whole while its `whole` key names the Redis server's run:
// a server that restarted (empty, or from an older copy) or was flushed leaves it absent or naming another run,
// and the board is filled again from the store. One instance fills it at a time, holding the `filling` key for a
// lease it renews with every part it loads (the store is read a part at a time, each part loaded before the next
// is read); when that instance dies the lease runs out and another fills it over. Reads compare the `whole` key
// with the run of the server in the script that reads, so none answers part of a board or an older copy of it.
class RedisRankBoard final : public RankBoard {
public:
    // `key` names the ranking's keys on the server (the service's prefix and the ranking's id).
    RedisRankBoard(redis::Client& redis, std::string key);

    bool Fill(const Stored& stored) override;
    std::optional<std::string> Unready() const override;
    void Set(const std::string& account, int64_t score, uint64_t seq) override;
    std::optional<RankPage> Around(const std::string& account, int gap) const override;
    RankPage Slice(int64_t firstRank, std::size_t count) const override;

    // Makes every instance take the board for not whole, so that it is filled again (after updates it may have
    // missed); a fill under way then stops at its next part, so that the next one reads the store anew.
    void Forget();

    // The ranking's keys on the server.
    const std::string& orderKey() const { return order_; }
    const std::string& wholeKey() const { return whole_; }
    const std::string& fillingKey() const { return filling_; }

private:
    // The page from `firstRank` on with the number ranked; throws RankBoardUnready.
    RankPage Range(int64_t firstRank, std::size_t count) const;
    [[noreturn]] void ThrowUnready() const;

    redis::Client& redis_;
    std::string name_;     // the ranking's key, for messages
    std::string order_;    // sorted set
    std::string members_;  // hash: account -> member
    std::string whole_;    // the run id of the server the board was filled on
    std::string filling_;  // the filler's token, for its lease
};

}  // namespace server
