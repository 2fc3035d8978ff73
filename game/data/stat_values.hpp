#pragma once

#include <cstdint>

namespace game {

// The twelve stat values that equipment, cards and relics grant. Percent fields are fractions (0.1 is 10 %).
class StatValues {
public:
    double attack = 0;
    double attackPercent = 0;
    double healthMax = 0;
    double healthRecovery = 0;
    double healthMaxPercent = 0;
    double healthRecoveryPercent = 0;
    float criticalProb = 0;
    float moveSpeedPercent = 0;
    float cooldownPercent = 0;
    double addExpPercent = 0;
    int32_t addSummonStone = 0;
    float addElementRate = 0;

    // A new record, field by field the sum of both; each field adds in its own type.
    static StatValues Add(const StatValues& a, const StatValues& b);
    void Clear();

    bool operator==(const StatValues&) const = default;
};

}  // namespace game
