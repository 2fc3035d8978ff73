#pragma once

#include "game/skills/definitions/damage_skill.hpp"

namespace game {

// Strikes the caster's current target when the cast finishes, once or a set number of times.
class TargetDamageSkill : public DamageSkill {
public:
    bool isOverlabTargetDamage = false;
    int32_t overlabTargetDamageCount = 0;

    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    void DealTargetDamage(Entity* caster, Entity* victim, int32_t level, double amount, float angle) const;
    void Read(SkillDefinitionReader& r) override;

protected:
    void AppendTooltipKindLines(std::string& out) const override;
};

}  // namespace game
