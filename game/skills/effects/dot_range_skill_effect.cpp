/*
 * Moves a damage area along a heading and strikes from it at intervals. Start settles the heading
 * through InitializeDirection; Update then runs tickTimer and DotLife down, calls StrikeAt when a
 * tick is due, and moves the object. StrikeAt refills hitBuffer_ on each call and deals its damage
 * through ownerCaster, while caster decides the layer searched.
 */
#include "game/skills/effects/dot_range_skill_effect.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/kinds/dot_range_skill.hpp"

namespace game {
namespace {

Entity* EntityOf(engine::Collider2D* c) { return c ? c->gameObject()->GetComponentInParent<Entity>() : nullptr; }

}  // namespace

void DotRangeSkillEffect::Start() {
    InitializeDirection();
    SetInitialPosition();
}

void DotRangeSkillEffect::SetInitialPosition() {
    if (ownerCaster) onSetInitialPosition.Invoke();
    InitializeDirection();
}

// Marks the area initialized even on the early return, so one without a target still ticks and
// ages in Update, with moveDirection left as it was. A repeated call takes the aim afresh from the
// current positions.
void DotRangeSkillEffect::InitializeDirection() {
    isInitialized = true;
    selfTransform = transform();
    if (!ownerCaster || !target || !caster) return;
    onSetInitialPosition.Invoke();
    const engine::Vector3 from = caster->cachedTransform()->position();
    const engine::Vector3 to = target->cachedTransform()->position();
    // angleDist is in radians: a target at (3, 3) from the caster gives 0.785, and an offset of
    // 0.2 makes it 0.985.
    const float a = std::atan2(to.y - from.y, to.x - from.x) + angleDist;
    moveDirection = engine::Vector3(std::cos(a), std::sin(a), 0);
    if (fixedEffectAngle) return;
    const engine::Vector3 e = transform()->eulerAngles();
    const float degrees = a * 57.29578f;
    // A nonzero y turn is treated as a mirrored sprite, so the angle is mirrored to match: a
    // heading of 30 degrees is written as 150.
    transform()->SetEulerAngles({e.x, e.y, e.y == 0 ? degrees : 180.0f - degrees});
}

void DotRangeSkillEffect::Update() {
    const float dt = engine::Time::deltaTime();
    if (destroyed() || RunDecayChecks(dt) || !isInitialized) return;
    if (!CasterWithin(MaxCasterDistance)) {
        DestroySelf();
        return;
    }
    const engine::Vector2 here(transform()->position());
    // The timer is reset, not topped up, so a late tick delays those after it. With DotTick 0.5
    // and frames of 0.2 seconds, strikes come 0.6 seconds apart. A DotTick of 0 strikes on each
    // update.
    if (tickTimer <= 0) {
        tickTimer = DotTick;
        StrikeAt(here);
    }
    tickTimer -= dt;
    // Tested after the strike, so a tick that is due still lands on the last update. The default
    // life of -1 therefore allows a single strike.
    if (DotLife < 0) {
        DestroySelf();
        return;
    }
    DotLife -= dt;
    if (RotationAngle != 0) {
        // Turning changes the course only; the sprite keeps its rotation.
        const float a = std::atan2(moveDirection.y, moveDirection.x) + RotationAngle * dt * 0.017453292f;
        moveDirection = engine::Vector3(std::cos(a), std::sin(a), 0);
    }
    transform()->SetLocalPosition(transform()->localPosition() + moveDirection * (speed * dt));
}

void DotRangeSkillEffect::StrikeAt(engine::Vector2 position) {
    if (Entity* owner = ownerCaster.get()) {
        const int n =
            engine::Physics2D::OverlapCircle(position, DotRange, hitBuffer_, Entity::SkillLayer(caster.get(), false));
        for (int i = 0; i < n; ++i) {
            Entity* e = EntityOf(hitBuffer_[static_cast<size_t>(i)]);
            if (!e || e->Health <= 0 || e->IsLocalPlayerTeam() == owner->IsLocalPlayerTeam()) continue;
            owner->DealDamageAt(e, caster.get(), skillIntKey, damage, HitDiv, 0.0f);
            if (dotRangeSkill) dotRangeSkill->ApplyLinkSkills(caster.get(), e, skillLevel);
        }
    }
    // The visual appears on each tick, whether or not anyone was struck, and lives for its own
    // playTime.
    if (!oneTimeEffect) return;
    engine::GameObject* go = engine::Instantiate(oneTimeEffect->gameObject(), transform()->position());
    if (auto* animation = go ? go->GetComponent<SkillEffectAnimation>() : nullptr)
        animation->SetDestroyTime(animation->playTime);
}

void DotRangeSkillEffect::VisitFields(engine::FieldVisitor& v) {
    DecayingSkillEffect::VisitFields(v);
    v.Field("speed", speed);
    v.Field("oneTimeEffect", oneTimeEffect);
    v.Field("damage", damage);
    v.Field("DotLife", DotLife);
    v.Field("DotRange", DotRange);
    v.Field("DotTick", DotTick);
    v.Field("skillIntKey", skillIntKey);
    v.Field("CastRange", CastRange);
    v.Field("RotationAngle", RotationAngle);
    v.Field("angleDist", angleDist);
    v.Field("fixedEffectAngle", fixedEffectAngle);
    v.Field("skillLevel", skillLevel);
    v.Field("onSetInitialPosition", onSetInitialPosition);
}

}  // namespace game
