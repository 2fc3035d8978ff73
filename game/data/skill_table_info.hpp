#pragma once

#include <cstdint>

namespace game {

class ScriptableSkill;

// One entry of a skill list (costumes, monsters, summons, spirits). Tables name the skill by its key; the skill
// table resolves `skill` from `skillIntKey`.
struct SkillTableInfo {
    const ScriptableSkill* skill = nullptr;
    int32_t skillIntKey = 0;
    int32_t skillAnimationIndex = 0;  // 1..3 select attack1..attack3, other values the skill's own animation
    int32_t minLevel = 0;
    int32_t maxLevel = 0;  // 0 or less: no upper bound
    int32_t prevUpgradeSkillIndex = -1;
    int32_t upgradeSkillIndex = -1;

    // The entry applies to an entity of this level.
    bool CoversLevel(int32_t level) const { return minLevel <= level && (maxLevel <= 0 || level <= maxLevel); }
};

}  // namespace game
