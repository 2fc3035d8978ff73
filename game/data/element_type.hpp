#pragma once

#include <cstdint>

namespace game {

// The element of an attack or a defence; damage between two elements is scaled by their pairing.
enum class ElementType : int32_t {
    normal = 0,
    fire = 1,
    water = 2,
    grass = 3,
    earth = 4,
    dark = 5,
    light = 6,
    max = 7
};

}  // namespace game
