#pragma once

#include <string>
#include <vector>

#include "game/skills/definitions/damage_skill.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class OneTimeTargetSkillEffect;

// Strikes the live enemies whose colliders overlap a circle on the caster's target, or on the caster itself when
// self-centred or full screen. A target limit, a rise for crowded circles, or a fixed number of hits spread over
// randomly drawn enemies decide who is hit and how hard.
class RangeDamageSkill : public DamageSkill {
public:
    static constexpr size_t kBufferSize = 60;
    // Most random hits one cast may spread over the crowd.
    static constexpr int32_t kMaxOverlapRandomHits = 1000;

    std::string effectPath;
    bool IsFollow = false;
    bool castTargetSelft = false;
    float hitRange = 1.0f;
    int32_t maxTarget = 0;
    bool isOverlabRandomTarget = false;
    int32_t overlabRandomTargetCount = 0;
    float overlapTargetAddDamageRate = 0;
    // Shared by every cast of this definition; only valid during one application.
    mutable std::vector<engine::Collider2D*> colliders_Apply;

    // The one-time effect template at `effectPath`, or null.
    const OneTimeTargetSkillEffect* effect() const;

    bool IsSelfCentered() const override { return castTargetSelft; }
    bool CheckTarget(const Entity* caster) const override;
    bool CheckDistance(const Entity* caster, int32_t level, engine::Vector2& destination) const override;
    void ApplySkill(Entity* caster, int32_t level, Entity* hitTarget) const override;

    // One hit on the entity behind the collider; false when it is not a live enemy of the caster.
    bool DealDamageToCollider(const engine::Collider2D* collider, Entity* caster, int32_t level,
                              int32_t overlapCount) const;
    void DealRandomOverlapHits(const std::vector<engine::Collider2D*>& colliders, int32_t count, Entity* caster,
                               int32_t level) const;
    static bool IsLiveEnemyCollider(const engine::Collider2D* collider, const Entity* caster);
    void Read(SkillDefinitionReader& r) override;

protected:
    void AppendTooltipKindLines(std::string& out) const override;
};

}  // namespace game
