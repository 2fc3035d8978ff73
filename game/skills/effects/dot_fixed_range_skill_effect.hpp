#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/skills/effects/skill_components.hpp"
#include "game/skills/effects/skill_effect.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class DotFixedRangeSkill;
class SkillEffectAnimation;
class Entity;

// The area a fixed-range damage-over-time skill leaves behind: every `DotTick` seconds it strikes the live
// enemies (or heals the allies) inside `DotRange`, until its life, its decay time, its hit budget or its
// caster's presence within reach runs out.
class DotFixedRangeSkillEffect : public SkillEffect {
public:
    static constexpr float MaxCasterDistance = 15.0f;
    static constexpr size_t HitBufferSize = 40;

    struct PendingHit {
        PendingHit(engine::Vector2 p, float d) : delay(d), position(p) {}
        float delay;
        engine::Vector2 position;
    };

    double damage = 1;
    bool isHeal = false;
    float healsHealth = 0;
    int32_t hitLimitCount = 0;
    float DotLife = -1;
    float DotRange = 0;
    float DotTick = 0;
    float tickTimer = 0;
    int32_t skillIntKey = 0;
    bool chainDealt = false;
    std::string nonTargetSkillEffectPath;
    int32_t skillLevel = 0;
    const DotFixedRangeSkill* dotFixedRangeSkill = nullptr;
    engine::AuthoredEvent onSetInitialPosition;
    int32_t hitOverCastCount = 0;
    float hitOverCastAddRangeRate = 0;
    bool isHitOverCastAddEffectSize = false;
    bool useHitCountDamage = false;
    float hitCountDamagePercent = 0;
    float hitCountDamageMaxPercent = 0;
    bool useMaxHitCount = false;
    int32_t maxHitCount = 0;
    bool nonTarget = false;
    float nonTargetInsideRange = 0;
    float nonTargetDelayDamageTime = 0;
    int32_t nonTargetMaxApplyCount = 0;
    engine::Vector2 lookDirection;
    std::optional<std::vector<PendingHit>> pendingHits;
    int32_t nonTargetApplyCount = 0;
    std::optional<std::vector<engine::Ref<Entity>>> chainHitEntities;
    float decayTime = 10;
    bool changeLookDirection = false;
    // The animation template shown on ticks.
    engine::Ref<SkillEffectAnimation> playDotEffect;
    bool isFirstDotEffect = true;

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

    void SetInitialPosition();
    void DealDotAt(engine::Vector2 position);
    // The ground effect of one non-target strike point.
    void ShowNonTargetStrike(engine::Vector2 point);
    void PlayDotEffect();
    float HitCountDamageRate(int n) const;
    // Counts the decay time down by a second; called once a second of game time from the start.
    void DecayCheck();
    bool destroyed() const { return destroyed_; }

private:
    void DestroySelf();
    std::array<engine::Collider2D*, HitBufferSize> hitBuffer{};
    float decayClock_ = 0;
    bool destroyed_ = false;
};

}  // namespace game
