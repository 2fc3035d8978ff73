#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.hpp"

namespace game {

// A stage record of another player met through chat synchronisation.
struct ChatPlayerInfo {
    std::string nickname;
    int32_t level = 1;
    double damage = 0;
    float speed = 0;
    engine::Vector2 position;
    int32_t costumeIndex = 1;
    int32_t costumeLevel = 1;
    int32_t monsterSlot1IntKey = -1;
    int32_t monsterSlot1Level = 1;
    int32_t monsterSlot2IntKey = -1;
    int32_t monsterSlot2Level = 1;
    bool inBattle = false;
    int32_t chunkIndex = -1;
    double expiryTime = 0;
};

}  // namespace game
