#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/skills/definitions/damage_skill.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class OneTimeTargetSkillEffect;

// The shape of a ground strike: a grid of solid and empty cells laid over the square around the struck point.
// The skill that owns it lays it anew before every strike.
class NonTargetAreaSkillEffect {
public:
    static constexpr float PROBE_OFFSET = 0.1f;

    // The picture the grid was drawn from; not read while playing.
    std::string AreaDataSprite;
    // Column by column: the cell in column x and row y is entry x * SpriteHeight + y.
    std::vector<bool> AlphaDatas;
    int32_t SpriteWidth = 0;
    int32_t SpriteHeight = 0;
    engine::Vector2 areaCenter;
    engine::Vector2 cellsPerUnit;
    engine::Vector2 areaHalfSize;

    void OnInitialize(float range, engine::Vector2 center);
    // Whether the entity's effect anchor, or a point within the probe offset of it along x or y, is solid.
    bool IsCollisionSkill(const Entity* entity) const;
    // Whether the cell under a point, given from the square's corner of least x and y, is solid.
    bool IsSolidAt(engine::Vector2 point) const;
};

// Strikes the ground point recorded on the caster when its cast started: every opponent standing inside the shape
// around the point takes one hit, and the linked skills ride on it. The point serves one strike.
class NonTargetAreaDamage : public DamageSkill {
public:
    static constexpr size_t kBufferSize = 60;

    std::string effectPath;
    int32_t PatternType = 0;
    std::unique_ptr<NonTargetAreaSkillEffect> nonTargetSkillEffect;
    bool IsFollow = false;
    bool castTargetSelft = false;
    float hitRange = 1.0f;
    mutable std::vector<engine::Collider2D*> colliders_Apply;

    // The one-time effect template at `effectPath`, or null.
    const OneTimeTargetSkillEffect* effect() const;

    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    // Records the strike point: the target's position, or ahead of the caster by the cast range.
    void OnSkillCastStarted(Entity* caster) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* anchor) const override;
    void Read(SkillDefinitionReader& r) override;
};

}  // namespace game
