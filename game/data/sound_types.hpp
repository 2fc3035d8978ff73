#pragma once

#include <cstdint>

namespace game {

// The music groups, one per kind of place; each map cell names one.
enum class MapBGMType : int32_t { none = 0, title = 1, town = 2, field_classic = 3, field_default = 4, field_fun = 5 };

// The effect sounds; skill definitions name one for casting and one for hits.
enum class EffectSoundType : int32_t {
    none = 0,
    hitDefault = 1,
    cast = 2,
    bash = 3,
    hitDivision = 4,
    hitElect = 5,
    hitFire = 6,
    ice = 7,
    heal = 8,
    Max = 9
};

}  // namespace game
