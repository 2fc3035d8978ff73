#pragma once

#include <cstdint>

namespace game {

// How a received hit or heal is presented over the actor.
enum class DamageEffectType : uint8_t {
    Normal = 0,
    Block = 1,
    Crit = 2,
    healthHeal = 3,
    ManaHeal = 4,
    AddDamage = 5,
    Poison = 6,
    Miss = 7
};

}  // namespace game
