/*
 * Flies a shot in a straight line and delivers one blow, with an optional splash. Launch aims it
 * and makes the first hit check; Update repeats the check on a timer and moves the shot.
 * SweepHitCheck and OverlapHitCheck both deliver through HitAt, which destroys the shot, so a
 * caller must stop working with it once they return true. lastCheckPosition_ joins one sweep to
 * the next.
 */
#include "game/skills/effects/projectile_skill_effect.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/kinds/projectile_skill.hpp"

namespace game {
namespace {

Entity* EntityOf(engine::Collider2D* c) { return c ? c->gameObject()->GetComponentInParent<Entity>() : nullptr; }

}  // namespace

void ProjectileSkillEffect::Start() { Launch(); }

void ProjectileSkillEffect::Launch() {
    isLaunched_ = true;
    // An unaimed shot sweeps from where it stands, never from the origin.
    lastCheckPosition_ = transform()->position();
    if (!target || !caster) return;
    // Invoked before the position is read, so a listener that moves the shot also changes its aim.
    onSetInitialPosition.Invoke();
    // The first sweep starts at the caster, which covers enemies standing between the caster and
    // the point where the shot appears.
    lastCheckPosition_ = caster->GetHitPosition();
    startPosition_ = transform()->position();
    const engine::Vector3 v = target->GetHitPosition() - startPosition_;
    // angleDist is in radians: a target straight above gives 1.571, and an offset of 0.2 turns the
    // shot to 1.771, about 101.5 degrees.
    const float a = std::atan2(v.y, v.x) + angleDist;
    direction_ = engine::Vector3(std::cos(a), std::sin(a), 0);
    const engine::Vector3 e = transform()->eulerAngles();
    const float degrees = a * 57.29578f;
    transform()->SetEulerAngles({e.x, e.y, e.y == 0 ? degrees : 180.0f - degrees});
    checkTimer_ = 0;
    if (!SweepHitCheck()) OverlapHitCheck();
}

void ProjectileSkillEffect::Update() {
    const float dt = engine::Time::deltaTime();
    if (destroyed() || RunDecayChecks(dt)) return;
    if (!isLaunched_) return;
    if (ownerCaster) {
        if (checkTimer_ > HIT_CHECK_INTERVAL) {
            // Subtracting keeps the overshoot, so 0.13 leaves 0.03 toward the next check. There is
            // at most one check an update, but the sweep covers the whole stretch since the last
            // one, however long the frame was.
            checkTimer_ -= HIT_CHECK_INTERVAL;
            if (SweepHitCheck() || OverlapHitCheck()) return;
            lastCheckPosition_ = transform()->position();
        }
        checkTimer_ += dt;
    }
    // Moves after the check, so this step is covered by the next sweep.
    transform()->SetPosition(transform()->position() + direction_ * (speed * dt));
}

bool ProjectileSkillEffect::IsEnemyOfOwner(const Entity* e) const {
    return e && ownerCaster && e->IsLocalPlayerTeam() != ownerCaster->IsLocalPlayerTeam();
}

bool ProjectileSkillEffect::SweepHitCheck() {
    if (!ownerCaster) return false;
    const engine::Vector2 from(lastCheckPosition_);
    const engine::Vector2 to(transform()->position());
    const float distance = engine::Vector2::Distance(from, to);
    // A zero distance gives the ray no direction. The negated test turns away NaN as well.
    if (!(distance > 0)) return false;
    const auto hits =
        engine::Physics2D::RaycastAll(from, to - from, distance, Entity::SkillLayer(ownerCaster.get(), false));
    for (const engine::RaycastHit2D& hit : hits) {
        // The sweep takes the first enemy on the stretch, alive or not.
        Entity* e = EntityOf(hit.collider);
        if (IsEnemyOfOwner(e)) return HitAt(e, engine::Vector2(e->transform()->position()));
    }
    return false;
}

bool ProjectileSkillEffect::OverlapHitCheck() { return HitAt(nullptr, engine::Vector2(transform()->position())); }

// The point matters only when no entity is given. False means nothing was struck and the shot
// flies on.
bool ProjectileSkillEffect::HitAt(Entity* entity, engine::Vector2 point) {
    if (!ownerCaster) return false;
    Entity* owner = ownerCaster.get();
    const int32_t mask = Entity::SkillLayer(caster.get(), false);
    if (!entity) {
        const int n = engine::Physics2D::OverlapCircle(point, ColliderRange, overlapResults_, mask);
        // The choice is kept in entity because the splash query below overwrites overlapResults_.
        for (int i = 0; i < n && !entity; ++i) {
            Entity* e = EntityOf(overlapResults_[static_cast<size_t>(i)]);
            if (e && e->Health > 0 && IsEnemyOfOwner(e)) entity = e;
        }
        if (!entity) return false;
    }
    const float hitAngle = std::atan2(direction_.y, direction_.x) * 57.29578f;
    owner->DealDamageAt(entity, caster.get(), skillIntKey, damage, HitDiv, hitAngle);
    if (projectileSkill) projectileSkill->ApplyLinkSkills(caster.get(), entity, skillLevel);
    // A HitRange of 0 means no splash. Otherwise the circle is centred on the struck entity, not
    // on the shot.
    if (HitRange != 0) {
        const int n = engine::Physics2D::OverlapCircle(engine::Vector2(entity->GetHitPosition()), HitRange,
                                                       overlapResults_, mask);
        for (int i = 0; i < n; ++i) {
            Entity* e = EntityOf(overlapResults_[static_cast<size_t>(i)]);
            // The splash spares the owner's side, which the opposing layer holds too in player fights.
            if (!e || e == entity || e->Health <= 0 || !IsEnemyOfOwner(e)) continue;
            // Splash blows carry the full damage but pass 0 in place of the skill key.
            owner->DealDamageAt(e, caster.get(), 0, damage, HitDiv, hitAngle);
            if (projectileSkill) projectileSkill->ApplyLinkSkills(caster.get(), e, skillLevel);
        }
    }
    // Comes last because the splash still reads the shot's members.
    DestroySelf();
    return true;
}

void ProjectileSkillEffect::VisitFields(engine::FieldVisitor& v) {
    DecayingSkillEffect::VisitFields(v);
    v.Field("ColliderRange", ColliderRange);
    v.Field("speed", speed);
    v.Field("damage", damage);
    v.Field("skillIntKey", skillIntKey);
    v.Field("angleDist", angleDist);
    v.Field("onSetInitialPosition", onSetInitialPosition);
    v.Field("CastRange", CastRange);
    v.Field("HitRange", HitRange);
    v.Field("skillLevel", skillLevel);
}

}  // namespace game
