#pragma once

#include <cstdint>

#include "engine/core/math.hpp"

namespace game {

// A portal target: a field by key, or an open-world position.
struct PortalInfo {
    bool useButton = false;
    bool usePosition = false;
    int32_t targetFieldIntKey = 0;
    engine::Vector2 targetPos;
};

}  // namespace game
