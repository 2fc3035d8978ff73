#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/features/rank_index.hpp"

namespace server {

// The largest score a board holds: the largest integer up to which every integer is exactly a double, as a
// shared board (Redis) keeps its scores, so that every board orders alike.
inline constexpr int64_t kMaxRankScore = int64_t{1} << 53;

// Accounts of a ranking in rank order, with the number of ranked accounts.
struct RankPage {
    std::vector<RankedAccount> entries;
    std::size_t total = 0;
};

// Where one ranking's order is kept: in this process, or shared by every instance (Redis). Thread-safe.
class RankBoard {
public:
    virtual ~RankBoard() = default;
    // Fills the board from the stored scores, best first, when nothing has done so yet.
    virtual void Load(const std::vector<RankedAccount>& bestFirst) = 0;
    // A number ordering equal scores: larger than every number handed out or loaded before.
    virtual uint64_t NextSeq() = 0;
    // Sets the account's score unless a later update (a larger seq) is already there.
    virtual void Set(const std::string& account, int64_t score, uint64_t seq) = 0;
    // The account with `gap` ranks above and below it; absent when it has no score.
    virtual std::optional<RankPage> Around(const std::string& account, int gap) const = 0;
    // Up to `count` accounts from the 1-based rank `firstRank` on.
    virtual RankPage Slice(int64_t firstRank, std::size_t count) const = 0;
};

// The board in this process: an order-statistic index.
class MemoryRankBoard final : public RankBoard {
public:
    void Load(const std::vector<RankedAccount>& bestFirst) override;
    uint64_t NextSeq() override { return nextSeq_++; }
    void Set(const std::string& account, int64_t score, uint64_t seq) override;
    std::optional<RankPage> Around(const std::string& account, int gap) const override;
    RankPage Slice(int64_t firstRank, std::size_t count) const override;

private:
    mutable std::shared_mutex mutex_;
    RankIndex index_;
    std::atomic<uint64_t> nextSeq_{1};
};

}  // namespace server
