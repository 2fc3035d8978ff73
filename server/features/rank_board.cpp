#include "server/features/rank_board.hpp"

#include <algorithm>
#include <mutex>

namespace server {

bool MemoryRankBoard::Fill(const Stored& stored) {
    const std::vector<RankedAccount> bestFirst = stored();
    uint64_t maxSeq = 0;
    for (const RankedAccount& e : bestFirst) maxSeq = std::max(maxSeq, e.seq);
    std::unique_lock lock(mutex_);
    index_.Build(bestFirst);
    nextSeq_ = maxSeq + 1;
    return true;
}

void MemoryRankBoard::Set(const std::string& account, int64_t score, uint64_t seq) {
    std::unique_lock lock(mutex_);
    // Two updates of one account may commit in one order and arrive here in the other: keep the later.
    const auto current = index_.Find(account);
    if (!current || current->seq <= seq) index_.Set(account, score, seq);
}

std::optional<RankPage> MemoryRankBoard::Around(const std::string& account, int gap) const {
    std::shared_lock lock(mutex_);
    const auto mine = index_.Find(account);
    if (!mine) return std::nullopt;
    const RankWindow window = GapWindow(mine->rank, index_.Count(), gap);
    return RankPage{index_.Slice(window.firstRank, window.count), index_.Count()};
}

RankPage MemoryRankBoard::Slice(int64_t firstRank, std::size_t count) const {
    std::shared_lock lock(mutex_);
    return RankPage{index_.Slice(firstRank, count), index_.Count()};
}

}  // namespace server
