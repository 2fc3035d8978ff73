#pragma once

#include <string>
#include <vector>

#include "game/skills/kinds/target_damage_skill.hpp"

namespace game {

class DotTargetSkillEffect;

// Damage over time on one victim: the cast leaves an effect that strikes the victim every `DotTick` seconds for
// `DotLife` seconds. Every cast (or link application) adds an effect of its own beside those already running.
class DotTargetSkill : public TargetDamageSkill {
public:
    float DotTick = 1;
    float DotLife = 10;
    // Kept with the definition; nothing reads it.
    std::vector<const ScriptableSkill*> skillInfos;
    std::string dotSkillEffectPath;

    // The effect template at `dotSkillEffectPath`, or null.
    const DotTargetSkillEffect* DotSkillEffect() const;

    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    void Read(SkillDefinitionReader& r) override;
    void Link(SkillDefinitionReader& r) override;
};

}  // namespace game
