#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/skills/scriptable_skill.hpp"

namespace game {

class OneTimeTargetSkillEffect;

// The base of the damage kinds: the level-scaled damage factor, the hit division and the skills that ride on
// every hit.
class DamageSkill : public ScriptableSkill {
public:
    LevelBasedFloat damage{1, 0};
    int32_t HitDiv = 1;
    std::vector<const ScriptableSkill*> linkSkills;
    int32_t CriticalOverHitCount = 0;

    // Applies the linked skills to one victim of a hit.
    void ApplyLinkSkills(Entity* caster, Entity* target, int32_t level) const;
    // The kind's lines, then the damage of one hit (level 0 reads as level 1).
    std::string BuildTooltip(int32_t level, double attack, bool next) const override;
    void Read(SkillDefinitionReader& r) override;
    void Link(SkillDefinitionReader& r) override;
    int32_t CriticalOverHits() const override { return CriticalOverHitCount; }

protected:
    // The lines naming this kind, written ahead of the damage line.
    virtual void AppendTooltipKindLines(std::string&) const {}
    // The damage of one hit at a level of 1 or more, when the skill deals any.
    void AppendDamageLine(std::string& out, int32_t level, double attack, bool next) const;
    // The checks of the kinds aimed at the caster's current target: one is held and may be attacked; and it is
    // within the effective cast range (the destination is the target, or the caster itself without one).
    static bool HasAttackableTarget(const Entity* caster);
    bool TargetWithinReach(const Entity* caster, engine::Vector2& destination) const;
    // The entity credited with the blows of a caster's effects: a summon's owning player (none without one).
    static Entity* CreditedCaster(Entity* caster);
};

// The base of the heal kinds.
class HealSkill : public ScriptableSkill {
public:
    float healsHealth = 0;
    std::string effectPath;
    int32_t HitDiv = 1;

    // The heal's one-time effect template at `effectPath`, or null.
    const OneTimeTargetSkillEffect* effect() const;
    bool IsSelfCentered() const override { return true; }
    // The kind's line, then the share of health one heal restores.
    std::string BuildTooltip(int32_t level, double attack, bool next) const override;
    void Read(SkillDefinitionReader& r) override;

protected:
    virtual void AppendTooltipKindLines(std::string&) const {}
};

}  // namespace game
