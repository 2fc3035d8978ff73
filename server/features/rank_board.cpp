/*
 * Keeps one ranking's order in process memory: a RankIndex behind a shared mutex, which updates
 * lock exclusively and reads lock shared. Loading pulls rows through a paged reader until it
 * returns an empty part, then rebuilds the index in one step. StoredInParts makes such a reader
 * from rows already in memory.
 */
#include "server/features/rank_board.hpp"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace server {

RankBoard::Stored StoredInParts(std::vector<RankedAccount> rows, std::size_t part) {
    std::sort(rows.begin(), rows.end(), [](const RankedAccount& a, const RankedAccount& b) {
        return a.score > b.score || (a.score == b.score && a.seq < b.seq);
    });
    // A part holds at least one row, because an empty part tells the reader's caller that nothing
    // is left.
    return [rows = std::move(rows), part = std::max<std::size_t>(part, 1)](const std::optional<RankedAccount>& after) {
        auto first = rows.begin();
        if (after) {
            first = std::partition_point(rows.begin(), rows.end(), [&](const RankedAccount& e) {
                // Equality on seq skips the cursor row itself: after score 50, seq 3, the next
                // part starts at score 50, seq 4 if there is one.
                return e.score > after->score || (e.score == after->score && e.seq <= after->seq);
            });
        }
        const auto last = first + static_cast<std::ptrdiff_t>(std::min<std::size_t>(part, rows.end() - first));
        return std::vector<RankedAccount>(first, last);
    };
}

bool MemoryRankBoard::Fill(const Stored& stored) {
    std::vector<RankedAccount> bestFirst;
    for (std::vector<RankedAccount> part = stored(std::nullopt); !part.empty(); part = stored(bestFirst.back())) {
        bestFirst.insert(bestFirst.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    }
    // The lock is taken only once the parts are in, so readers are not held up by the loading.
    std::unique_lock lock(mutex_);
    index_.Build(bestFirst);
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
    // The rank, the window and the total come from one hold of the lock, so they describe the same
    // state.
    return RankPage{index_.Slice(window.firstRank, window.count), index_.Count()};
}

RankPage MemoryRankBoard::Slice(int64_t firstRank, std::size_t count) const {
    std::shared_lock lock(mutex_);
    return RankPage{index_.Slice(firstRank, count), index_.Count()};
}

}  // namespace server
