/*
 * Computes the integer level values with clamping and gathers a whole set of stats for one level.
 */
#include "game/data/level_based_stat_info.hpp"

#include <limits>

namespace game {

int32_t LevelBasedInt::GetValue(int32_t level) const {
    if (level < 1) return baseValue;
    // Two 32-bit factors and a 32-bit base cannot overflow 64 bits, so clamping afterwards is
    // enough. Base 10 with bonus 5 gives 25 at level 3, and 10 at level 0.
    int64_t v = static_cast<int64_t>(baseValue) + static_cast<int64_t>(bonusPerLevel) * level;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

int64_t LevelBasedLong::GetValue(int32_t level) const {
    if (level < 1) return baseValue;
    constexpr int64_t hi = std::numeric_limits<int64_t>::max();
    constexpr int64_t lo = std::numeric_limits<int64_t>::min();
    int64_t product = 0;
    // No wider type is at hand, so overflow is detected by the builtin. The level is positive
    // here, so the sign of the bonus tells which limit was passed.
    if (__builtin_mul_overflow(bonusPerLevel, static_cast<int64_t>(level), &product))
        return bonusPerLevel > 0 ? hi : lo;
    int64_t sum = 0;
    // A sum overflows only when both terms have the same sign, so the product's sign picks the
    // limit.
    if (__builtin_add_overflow(baseValue, product, &sum)) return product > 0 ? hi : lo;
    return sum;
}

StatValues LevelBasedStatInfo::GetStatBundle(int32_t level) const {
    // Stats are copied one by one: a stat added to LevelBasedStatInfo has no effect on the bundle
    // until it gets a line here.
    StatValues s;
    s.attack = attack.GetValue(level);
    s.attackPercent = attackPercent.GetValue(level);
    s.healthMax = healthMax.GetValue(level);
    s.healthRecovery = healthRecovery.GetValue(level);
    s.healthMaxPercent = healthMaxPercent.GetValue(level);
    s.healthRecoveryPercent = healthRecoveryPercent.GetValue(level);
    s.criticalProb = criticalProb.GetValue(level);
    s.moveSpeedPercent = moveSpeedPercent.GetValue(level);
    s.cooldownPercent = cooldownPercent.GetValue(level);
    s.addExpPercent = addExpPercent.GetValue(level);
    s.addSummonStone = addSummonStone.GetValue(level);
    s.addElementRate = addElementRate.GetValue(level);
    return s;
}

}  // namespace game
