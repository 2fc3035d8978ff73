#pragma once

#include <array>
#include <cstdint>

#include "engine/core/events.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/skills/effects/decaying_skill_effect.hpp"

namespace engine {
class Collider2D;
class Transform;
}  // namespace engine

namespace game {

class DotRangeSkill;
class SkillEffectAnimation;

// An area of a moving damage-over-time skill: it flies from where it was placed toward the caster's target (plus
// its fan offset), turning by `RotationAngle` degrees a second, and every `DotTick` seconds strikes the live
// enemies of its owner within `DotRange`. It goes once its life or decay time runs out, its caster is gone, or it
// is more than `MaxCasterDistance` from the caster.
class DotRangeSkillEffect : public DecayingSkillEffect {
public:
    static constexpr float MaxCasterDistance = 25.0f;
    static constexpr size_t HitBufferSize = 40;

    float speed = 25;
    engine::Ref<SkillEffectAnimation> oneTimeEffect;
    double damage = 1;
    float DotLife = -1;
    float DotRange = 0;
    float DotTick = 0;
    float tickTimer = 0;
    int32_t skillIntKey = 0;
    // The skill's cast range; the area does not read it.
    float CastRange = 0;
    float RotationAngle = 0;
    float angleDist = 0;
    bool fixedEffectAngle = false;
    const DotRangeSkill* dotRangeSkill = nullptr;
    int32_t skillLevel = 0;
    engine::Ref<engine::Transform> selfTransform;
    engine::Vector3 moveDirection;
    bool isInitialized = false;
    // Fired up to three times at the start; its listeners must not mind repeats.
    engine::AuthoredEvent onSetInitialPosition;

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void InitializeDirection();
    void SetInitialPosition();

private:
    void StrikeAt(engine::Vector2 position);

    std::array<engine::Collider2D*, HitBufferSize> hitBuffer_{};
};

}  // namespace game
