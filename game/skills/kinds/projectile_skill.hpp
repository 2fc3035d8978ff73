#pragma once

#include <string>

#include "game/skills/definitions/damage_skill.hpp"

namespace game {

class ProjectileSkillEffect;

// Shoots one projectile, or a fan of them over `Angle` degrees, at the caster's current target when the cast
// finishes. The shots carry the damage fixed at the cast and strike on their own.
class TargetProjectileSkill : public DamageSkill {
public:
    int32_t projectileCount = 1;
    float Angle = 0;
    float ColliderRange = 0.5f;
    float HitRange = 0;
    std::string projectilePath;

    // The projectile template at `projectilePath`, or null.
    const ProjectileSkillEffect* projectile() const;

    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    void Read(SkillDefinitionReader& r) override;

protected:
    void AppendTooltipKindLines(std::string& out) const override;
};

}  // namespace game
