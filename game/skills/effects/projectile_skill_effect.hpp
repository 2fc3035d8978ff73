#pragma once

#include <array>
#include <cstdint>

#include "engine/core/events.hpp"
#include "engine/core/math.hpp"
#include "game/skills/effects/decaying_skill_effect.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class TargetProjectileSkill;

// A shot of a projectile skill: aimed once at its target when it starts, it flies straight on. Every tenth of a
// second it looks for an enemy of its owner along the stretch flown since the last look and around itself; the
// first one found takes the blow (and those around it the splash), and the shot is gone. A shot that meets
// nobody goes when its decay time has run out.
class ProjectileSkillEffect : public DecayingSkillEffect {
public:
    static constexpr float HIT_CHECK_INTERVAL = 0.1f;
    static constexpr size_t OverlapBufferSize = 20;

    float ColliderRange = 0.5f;
    float speed = 25;
    double damage = 1;
    int32_t skillIntKey = 0;
    float angleDist = 0;
    engine::AuthoredEvent onSetInitialPosition;
    // One and a half times the skill's cast range; the flight does not read it.
    float CastRange = 0;
    float HitRange = 0;
    const TargetProjectileSkill* projectileSkill = nullptr;
    int32_t skillLevel = 0;

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void Launch();
    bool SweepHitCheck();
    bool OverlapHitCheck();
    // Strikes the entity given, or the first live enemy within `ColliderRange` of the point without one; true when
    // a blow landed and the shot is going.
    bool HitAt(Entity* entity, engine::Vector2 point);
    void DecayTick() { DecayCheck(); }

    const engine::Vector3& direction() const { return direction_; }

private:
    bool IsEnemyOfOwner(const Entity* e) const;

    engine::Vector3 startPosition_;
    engine::Vector3 direction_;
    float checkTimer_ = 0;
    bool isLaunched_ = false;
    engine::Vector3 lastCheckPosition_;
    std::array<engine::Collider2D*, OverlapBufferSize> overlapResults_{};
};

}  // namespace game
