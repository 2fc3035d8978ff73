#pragma once

#include <cstdint>

#include "game/data/stat_values.hpp"

namespace game {

// A value that grows with a level: `baseValue` below level 1, else `baseValue` + `bonusPerLevel` × level (level 1
// already adds one bonus). Each type computes in its own precision.
struct LevelBasedDouble {
    double baseValue = 0;
    double bonusPerLevel = 0;
    double GetValue(int32_t level) const {
        return level < 1 ? baseValue : baseValue + bonusPerLevel * static_cast<double>(level);
    }
};

struct LevelBasedFloat {
    float baseValue = 0;
    float bonusPerLevel = 0;
    float GetValue(int32_t level) const {
        return level < 1 ? baseValue : baseValue + bonusPerLevel * static_cast<float>(level);
    }
};

// The integer forms saturate at their type's limits instead of overflowing.
struct LevelBasedInt {
    int32_t baseValue = 0;
    int32_t bonusPerLevel = 0;
    int32_t GetValue(int32_t level) const;
};

struct LevelBasedLong {
    int64_t baseValue = 0;
    int64_t bonusPerLevel = 0;
    int64_t GetValue(int32_t level) const;
};

// The twelve stat values of a buff or bonus skill, each growing with the level.
struct LevelBasedStatInfo {
    LevelBasedDouble attack;
    LevelBasedDouble attackPercent;
    LevelBasedDouble healthMax;
    LevelBasedDouble healthRecovery;
    LevelBasedDouble healthMaxPercent;
    LevelBasedDouble healthRecoveryPercent;
    LevelBasedFloat criticalProb;
    LevelBasedFloat moveSpeedPercent;
    LevelBasedFloat cooldownPercent;
    LevelBasedDouble addExpPercent;
    LevelBasedInt addSummonStone;
    LevelBasedFloat addElementRate;

    // A new record of the twelve values at the level.
    StatValues GetStatBundle(int32_t level) const;
};

}  // namespace game
