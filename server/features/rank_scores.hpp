#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "server/features/rank_index.hpp"
#include "server/store/database.hpp"

namespace server {

class Store;

// The store's record of the rankings: each account's score with the seq of its update, and the counter the seqs
// come from.
void MigrateRankScores(Store& store);

// The next seq, taken in the write that stores the score: larger than every seq handed out before.
uint64_t NextRankSeq(db::Connection& db);

// One part of a ranking's stored scores within 0 to `maxScore`, best first: at most `count` that rank after
// `after` (from the best when absent). Equal scores after `after` are read first, then lower ones: each an exact
// range of the index, however many accounts share a score.
std::vector<RankedAccount> StoredRankPart(db::Connection& db, std::string_view uuid, int64_t maxScore,
                                          const std::optional<RankedAccount>& after, std::size_t count);

}  // namespace server
