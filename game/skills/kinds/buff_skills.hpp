#pragma once

#include <vector>

#include "game/core/skills/buff.hpp"

namespace engine {
class Collider2D;
}

namespace game {

// Puts one buff on the caster or, with `TargetCast`, one debuff on the caster's current target at any distance.
class TargetBuffSkill : public BuffSkill {
public:
    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    bool DebuffsTarget() const override { return TargetCast; }
};

// Gives its buff to every ally within the cast range of the caster, or with `Dispel` strips them of their
// debuffs; each ally changed shows the skill's hit animation.
class AreaBuffSkill : public BuffSkill {
public:
    static constexpr size_t kBufferSize = 28;

    bool CancleBuff = false;
    float CancleBuffProb = 0;
    bool Dispel = false;
    mutable std::vector<engine::Collider2D*> colliders_Apply;

    bool CheckTarget(const Entity*) const override { return true; }
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    void Read(SkillDefinitionReader& r) override;
};

}  // namespace game
