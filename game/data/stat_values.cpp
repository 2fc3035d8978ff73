/*
 * Adds two stat records field by field and resets a record to its defaults.
 */
#include "game/data/stat_values.hpp"

namespace game {

// A field added to the class needs its own line here, or it stays 0 in every sum; Clear and the
// defaulted comparison pick it up by themselves.
StatValues StatValues::Add(const StatValues& a, const StatValues& b) {
    StatValues r;
    r.attack = a.attack + b.attack;
    r.attackPercent = a.attackPercent + b.attackPercent;
    r.healthMax = a.healthMax + b.healthMax;
    r.healthRecovery = a.healthRecovery + b.healthRecovery;
    r.healthMaxPercent = a.healthMaxPercent + b.healthMaxPercent;
    r.healthRecoveryPercent = a.healthRecoveryPercent + b.healthRecoveryPercent;
    r.criticalProb = a.criticalProb + b.criticalProb;
    r.moveSpeedPercent = a.moveSpeedPercent + b.moveSpeedPercent;
    r.cooldownPercent = a.cooldownPercent + b.cooldownPercent;
    r.addExpPercent = a.addExpPercent + b.addExpPercent;
    r.addSummonStone = a.addSummonStone + b.addSummonStone;
    r.addElementRate = a.addElementRate + b.addElementRate;
    return r;
}

void StatValues::Clear() { *this = StatValues{}; }

}  // namespace game
