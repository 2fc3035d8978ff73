#pragma once

#include <string>

#include "game/skills/definitions/damage_skill.hpp"

namespace game {

class DotRangeSkillEffect;

// Damage over time in a moving range: the cast sends one area, or a fan of them over `Angle` degrees, from the
// caster toward its target. Each area flies on, may turn as it goes, and strikes the live enemies within
// `DotRange` of itself every `DotTick` seconds for `DotLife` seconds.
class DotRangeSkill : public DamageSkill {
public:
    std::string dotSkillEffectPath;
    float DotTick = 1;
    float DotRange = 1;
    float DotLife = 10;
    // Kept with the definition; nothing reads it.
    bool IsFixedSkillTime = false;
    bool fixedEffectAngle = false;
    int32_t projectileCount = 1;
    float Angle = 0;
    float RotationAngle = 0;
    bool isFollowCaster = false;

    // The area template at `dotSkillEffectPath`, or null.
    const DotRangeSkillEffect* DotSkillEffect() const;

    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    void Read(SkillDefinitionReader& r) override;

protected:
    void AppendTooltipKindLines(std::string& out) const override;
};

}  // namespace game
