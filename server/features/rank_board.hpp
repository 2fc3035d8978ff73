#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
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

// A read of a board that is not whole (a shared board gone with its server, restored from an older copy, or being
// filled again from the stored scores): it answers nothing rather than part of the ranking.
class RankBoardUnready : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where one ranking's order is kept: in this process, or shared by every instance (Redis). Thread-safe.
class RankBoard {
public:
    // Reads the stored scores best first, a part at a time: the part that ranks after `after` (from the best when
    // absent); an empty part once none is left. Each part is one short read of the store, so that a ranking of
    // millions is never one long read; an update committed between two parts reaches the board by Set.
    using Stored = std::function<std::vector<RankedAccount>(const std::optional<RankedAccount>& after)>;

    virtual ~RankBoard() = default;
    // Makes the board whole from the stored scores (read only when it is not); false when it is not whole yet
    // (another instance fills it).
    virtual bool Fill(const Stored& stored) = 0;
    // Why the board is not whole; nothing when it is.
    virtual std::optional<std::string> Unready() const = 0;
    // Sets the account's score unless a later update (a larger seq) is already there.
    virtual void Set(const std::string& account, int64_t score, uint64_t seq) = 0;
    // The account with `gap` ranks above and below it; absent when it has no score. Throws RankBoardUnready.
    virtual std::optional<RankPage> Around(const std::string& account, int gap) const = 0;
    // Up to `count` accounts from the 1-based rank `firstRank` on. Throws RankBoardUnready.
    virtual RankPage Slice(int64_t firstRank, std::size_t count) const = 0;
};

// Reads scores held in memory (in any order) as a board reads the store's: best first, `part` at a time.
RankBoard::Stored StoredInParts(std::vector<RankedAccount> rows, std::size_t part);

// The board in this process: an order-statistic index.
class MemoryRankBoard final : public RankBoard {
public:
    // Builds the index from the stored scores, each time it is called (once, at start).
    bool Fill(const Stored& stored) override;
    std::optional<std::string> Unready() const override { return std::nullopt; }
    void Set(const std::string& account, int64_t score, uint64_t seq) override;
    std::optional<RankPage> Around(const std::string& account, int gap) const override;
    RankPage Slice(int64_t firstRank, std::size_t count) const override;

private:
    mutable std::shared_mutex mutex_;
    RankIndex index_;
};

}  // namespace server
