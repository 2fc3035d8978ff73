#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "game/core/skills/scriptable_skill.hpp"

namespace game {

class Entity;

// One skill known by one entity: the key, the level (0 = not learned) and the game-clock end times of the cast,
// the attack pose and the cooldown.
class SkillSlot {
public:
    int32_t intKey = 0;
    int32_t level = 0;
    double castTimeEnd = 0;
    double cooldownEnd = 0;
    double attackTimeEnd = 0;
    mutable const ScriptableSkill* cachedData = nullptr;

    SkillSlot() = default;
    // Ready at once: every end time is now.
    explicit SkillSlot(const ScriptableSkill& skill);

    // The definition, or null (logged once per key) when no definition has the key.
    const ScriptableSkill* data() const;
    std::string name() const;
    float attackTime() const;
    float castTime() const;
    float cooldown() const;
    bool showCastBar() const;
    bool summonForcedSkill() const;
    float hitSkillAnimationPlayTime() const;
    int32_t upgradeRequiredLevel() const;

    bool CheckSelf(const Entity* caster, bool checkCooldown) const;
    bool CheckTarget(const Entity* caster) const;
    bool CheckDistance(const Entity* caster, engine::Vector2& destination) const;
    float EffectiveCastRange(const Entity* caster, const Entity* target) const;
    void ApplySkill(Entity* caster) const;

    float CooldownRemaining() const;
    bool IsReady() const { return CooldownRemaining() == 0; }
    float CastTimeRemaining() const;
    float AttackTimeRemaining() const;
    void ResetTimers();
};

}  // namespace game
