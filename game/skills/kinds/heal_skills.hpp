#pragma once

#include <vector>

#include "game/skills/definitions/damage_skill.hpp"

namespace engine {
class Collider2D;
}

namespace game {

// Heals the allies inside a circle placed on the most wounded member of the caster's group (the player and the
// player's summons) within the cast range, or the caster alone.
class TargetHealSkill : public HealSkill {
public:
    static constexpr size_t kBufferSize = 14;

    float hitRange = 3;
    bool isSelfOnly = false;
    mutable std::vector<engine::Collider2D*> colliders_Apply;

    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    void Read(SkillDefinitionReader& r) override;

protected:
    void AppendTooltipKindLines(std::string& out) const override;
};

// Heals the allies inside the cast range around the caster, with one effect per cast.
class AreaHealSkill : public HealSkill {
public:
    static constexpr size_t kBufferSize = 60;

    bool IsFollow = false;
    mutable std::vector<engine::Collider2D*> colliders_Apply;

    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;
    void Read(SkillDefinitionReader& r) override;

protected:
    void AppendTooltipKindLines(std::string& out) const override;
};

}  // namespace game
