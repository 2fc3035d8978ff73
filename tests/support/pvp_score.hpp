#pragma once

// A PvP score reached the way play reaches it, for tests that start from players already ranked: the service
// takes a PvP score only in the game's own steps.

#include <cstdint>

#include "game/backend/server_table_util.hpp"

namespace test_support {

// Uploads, as the signed-in player's game, a first score of 0, then a win of 3 at a time up to `score` or just
// past it, then a loss of 1 at a time down to it.
inline void ReachPvpScore(int64_t score) {
    constexpr const char* kRanking = "account_pvp_ranking";
    int64_t now = 0;
    game::ServerTableUtil::UpdateRankingScore(kRanking, now, false);
    while (now < score) game::ServerTableUtil::UpdateRankingScore(kRanking, now += 3, false);
    while (now > score) game::ServerTableUtil::UpdateRankingScore(kRanking, --now, false);
}

}  // namespace test_support
