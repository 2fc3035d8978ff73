#pragma once

#include "game/core/skills/scriptable_skill.hpp"

namespace game {

// Sends every summon of the casting player after the player's target, with all of its skills.
class ForcedSummonTargetSkill : public ScriptableSkill {
public:
    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
};

// Calls every summon that has a target back beside the casting player and out of battle.
class ForcedSummonDefence : public ScriptableSkill {
public:
    bool CheckTarget(const Entity*) const override { return true; }
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
};

// Leaves the casting player's summons to their forced skills only.
class SummonForcedSkillOnly : public ScriptableSkill {
public:
    bool CheckTarget(const Entity*) const override { return true; }
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
};

// Throws the local player's chosen summon stone at its target to tame it.
class SummonStoneSkill : public ScriptableSkill {
public:
    bool CheckSelf(const Entity* caster, int32_t level) const override;
    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
};

}  // namespace game
