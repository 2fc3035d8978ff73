#pragma once

#include <cstdint>
#include <string>

namespace game {

// One opponent of a damage race as the service's matchmaking names it.
struct RaceOpponentInfo {
    std::string gamerInDate;
    std::string nickName;
    int32_t rank = 0;
    int64_t score = 0;
};

}  // namespace game
