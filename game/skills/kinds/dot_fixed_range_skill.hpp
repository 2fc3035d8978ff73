#pragma once

#include <string>

#include "game/skills/definitions/damage_skill.hpp"

namespace game {

class DotFixedRangeSkillEffect;
class OneTimeTargetSkillEffect;

// Places an area that stays where it is put, at the target, at the caster, or (healing) ahead of the caster;
// the area then strikes or heals around itself at fixed intervals. The skill deals nothing itself.
class DotFixedRangeSkill : public DamageSkill {
public:
    std::string dotSkillEffectPath;
    std::string nonTargetSkillEffectPath;
    float DotTick = 1;
    float DotRange = 1;
    float DotLife = 10;
    int32_t hitLimitCount = 0;
    bool HealSkill = false;
    float healsHealth = 0;
    bool IsMyPosition = false;
    bool chainDealt = false;
    bool nonTarget = false;
    float insideRange = 0;
    float nonTargetDelayDamageTime = 0;
    int32_t nonTargetMaxApplyCount = 0;
    int32_t hitOverCastCount = 0;
    float hitOverCastAddRangeRate = 0;
    bool isHitOverCastAddEffectSize = false;
    bool useHitCountDamage = false;
    float hitCountDamagePercent = 0;
    float hitCountDamageMaxPercent = 0;
    bool useMaxHitCount = false;
    int32_t maxHitCount = 0;

    // The area template at `dotSkillEffectPath`, or null.
    const DotFixedRangeSkillEffect* DotSkillEffect() const;
    // The ground effect template at `nonTargetSkillEffectPath`, or null.
    const OneTimeTargetSkillEffect* nonTargetSkillEffect() const;

    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    // The area's mode, its heal or damage, its extras and the tooltips of the linked skills.
    std::string BuildTooltip(int32_t level, double attack, bool next) const override;
    void Read(SkillDefinitionReader& r) override;
};

}  // namespace game
