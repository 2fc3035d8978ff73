#pragma once

#include <cstdint>

#include "game/core/player/summon_slot.hpp"

namespace game {

// How many mixes two owned monsters allow: one record mixed with itself gives half its copies, rounded down;
// two records give the fewer copies of the two.
inline int32_t MixMaxAmount(const SummonSlot& first, const SummonSlot& second) {
    if (&first == &second || first.intKey == second.intKey) return first.amount / 2;
    return first.amount < second.amount ? first.amount : second.amount;
}

}  // namespace game
