#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace game {

// Stand-in for the rankings of the backend link until they land: the signed-in player's place and score in a
// race table, (-1, 0) while no ranking is known.
inline std::pair<int32_t, int64_t> GetMyRaceRanking(std::string_view table) {
    (void)table;
    return {-1, 0};
}

}  // namespace game
