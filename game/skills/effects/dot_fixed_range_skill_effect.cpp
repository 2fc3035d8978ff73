/*
 * Runs a skill area that strikes at intervals. Update first settles decay and caster distance,
 * then on a tick either strikes around itself through DealDotAt or, in non-target mode, picks a
 * random point whose strike waits in pendingHits. Due strikes land through the same DealDotAt, and
 * the life and tick timers are lowered last. DealDotAt also updates the hit budget, the chain
 * position and the over-cast growth, which later ticks read.
 */
#include "game/skills/effects/dot_fixed_range_skill_effect.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/player/player.hpp"
#include "game/skills/effects/skill_effect_animation.hpp"
#include "game/skills/kinds/dot_fixed_range_skill.hpp"

namespace game {
namespace {

// The collider may sit on a child object, so the entity is searched for upwards through the
// parents.
Entity* OwnerOf(engine::Collider2D* c) { return c ? c->gameObject()->GetComponentInParent<Entity>() : nullptr; }

}  // namespace

void DotFixedRangeSkillEffect::Start() { SetInitialPosition(); }

void DotFixedRangeSkillEffect::SetInitialPosition() {
    // The event runs before the turn below, so with changeLookDirection set the final local
    // rotation comes from lookDirection.
    if (ownerCaster) onSetInitialPosition.Invoke();
    if (changeLookDirection) {
        // The comparison is with exactly left; any other direction, zero included, turns the area
        // by 180 degrees.
        const bool left = lookDirection == engine::Vector2(-1, 0);
        transform()->SetLocalEulerAngles(left ? engine::Vector3(0, 0, 0) : engine::Vector3(0, 180, 0));
    }
}

// The flag is set at once so that the rest of the frame can see the area is ending and a second
// call does nothing.
void DotFixedRangeSkillEffect::DestroySelf() {
    if (destroyed_) return;
    destroyed_ = true;
    engine::Object::Destroy(gameObject());
}

void DotFixedRangeSkillEffect::ShowNonTargetStrike(engine::Vector2 point) {
    // Strike points are shown through a player: the owner, or the player the owner is fighting.
    Player* viewer = dynamic_cast<Player*>(ownerCaster.get());
    if (!viewer && ownerCaster) viewer = dynamic_cast<Player*>(ownerCaster->target());
    if (viewer) viewer->RpcDotRangeSkillNontargetEffect(skillIntKey, point, lookDirection);
}

void DotFixedRangeSkillEffect::PlayDotEffect() {
    // A looping animation is shown once for the rest of the area's life; a one-shot on every tick.
    if (!playDotEffect || !(isFirstDotEffect || !playDotEffect->IsLoop)) return;
    isFirstDotEffect = false;
    engine::GameObject* go = engine::Instantiate(playDotEffect->gameObject(), transform()->position());
    auto* animation = go ? go->GetComponent<SkillEffectAnimation>() : nullptr;
    if (!animation) return;
    // A looping copy gets the life the area has left, a one-shot its own play time.
    animation->SetDestroyTime(playDotEffect->IsLoop ? DotLife : animation->playTime);
    const bool look = animation->directionType == BaseSkillAnimation::DirectionType::look;
    go->transform()->SetLocalEulerAngles(look ? transform()->localEulerAngles() : engine::Vector3{});
}

void DotFixedRangeSkillEffect::DecayCheck() {
    decayTime -= 1;
    if (decayTime <= 0) DestroySelf();
}

void DotFixedRangeSkillEffect::Update() {
    if (destroyed_) return;
    const float dt = engine::Time::deltaTime();
    // The decay check runs once per second of game time from the start.
    decayClock_ += dt;
    while (decayClock_ >= 1.0f && !destroyed_) {
        decayClock_ -= 1.0f;
        DecayCheck();
    }
    if (destroyed_) return;
    // Both sides in world space, so a caster under a moved parent is measured where it stands.
    if (!CasterWithin(MaxCasterDistance)) {
        DestroySelf();
        return;
    }
    const engine::Vector2 here(transform()->position());
    if (tickTimer <= 0) {
        // The timer is reset, not added to, so overshoot is not carried over: with DotTick 0.25
        // and frames of 0.1 s it goes 0.15, 0.05, -0.05, and strikes come 0.3 s apart.
        tickTimer = DotTick;
        // The budget is tested before a strike, not during it: a budget of 5 with 4 hits a strike
        // goes to 1, then -3, and the next tick ends the area.
        if (useMaxHitCount && maxHitCount <= 0) {
            DestroySelf();
            return;
        }
        if (!nonTarget) {
            DealDotAt(here);
        } else if (nonTargetApplyCount < nonTargetMaxApplyCount) {
            engine::Vector2 p = here + engine::Random::insideUnitCircle() * nonTargetInsideRange;
            ShowNonTargetStrike(p);
            if (!pendingHits) pendingHits.emplace();
            pendingHits->emplace_back(p, nonTargetDelayDamageTime);
            // Counts the points chosen, not the strikes landed. Once the limit is reached, the
            // area stays until the last pending strike has landed and ends on a later tick.
            ++nonTargetApplyCount;
        } else if (!pendingHits || pendingHits->empty()) {
            DestroySelf();
            return;
        }
        // An empty list after a strike means the chain found nobody new to jump to. The list does
        // not exist before the first strike, hence the test for it.
        if (chainDealt && chainHitEntities && chainHitEntities->empty()) {
            DestroySelf();
            return;
        }
        PlayDotEffect();
    }
    if (nonTarget && pendingHits) {
        for (size_t i = 0; i < pendingHits->size();) {
            PendingHit& hit = (*pendingHits)[i];
            // A strike queued earlier in this frame is lowered here too, so one with a delay of 0
            // lands at once.
            hit.delay -= dt;
            if (hit.delay <= 0) {
                // The position is copied first because the erase invalidates the reference to the
                // entry.
                const engine::Vector2 at = hit.position;
                pendingHits->erase(pendingHits->begin() + static_cast<std::ptrdiff_t>(i));
                DealDotAt(at);
                if (destroyed_) return;
            } else {
                ++i;
            }
        }
    }
    // Life is tested after the strikes, so an area that starts with a negative life can still
    // strike on its first update.
    if (DotLife < 0) {
        DestroySelf();
        return;
    }
    tickTimer -= dt;
    DotLife -= dt;
}

// Strikes the entities around a position; without a caster and its owner it does nothing. The
// overlap query must come first, as HitCountDamageRate and the loop both read the buffer it fills.
void DotFixedRangeSkillEffect::DealDotAt(engine::Vector2 position) {
    if (!caster || !ownerCaster) return;
    const int n =
        engine::Physics2D::OverlapCircle(position, DotRange, hitBuffer, Entity::SkillLayer(caster.get(), isHeal));
    // Only the preceding strike is remembered: its targets are barred from this one, but an entity
    // can be hit again two strikes later.
    std::vector<engine::Ref<Entity>> previous;
    if (chainDealt) {
        if (chainHitEntities) {
            previous = *chainHitEntities;
            chainHitEntities->clear();
        } else {
            chainHitEntities.emplace();
        }
    }
    const float rate = HitCountDamageRate(n);
    int32_t hits = 0;
    Entity* owner = ownerCaster.get();
    for (int j = 0; j < n; ++j) {
        // A limit of 0 means no limit. Entities skipped below do not count towards it.
        if (hitLimitCount != 0 && hits >= hitLimitCount) break;
        Entity* e = OwnerOf(hitBuffer[static_cast<size_t>(j)]);
        if (!e || e->Health <= 0) continue;
        // Healing needs the same team and the same party standing as the owner; damage needs a
        // different team.
        if (isHeal) {
            if (e->IsLocalPlayerTeam() != owner->IsLocalPlayerTeam() ||
                e->IsLocalPlayerParty() != owner->IsLocalPlayerParty())
                continue;
        } else if (e->IsLocalPlayerTeam() == owner->IsLocalPlayerTeam()) {
            continue;
        }
        if (chainDealt) {
            if (std::any_of(previous.begin(), previous.end(), [e](const auto& p) { return p.get() == e; })) continue;
            chainHitEntities->push_back(e);
            // The area moves to each entity hit, so it ends up on the last one and the next tick
            // searches from there.
            transform()->SetPosition(e->transform()->position());
        }
        if (isHeal)
            caster->AddHpAt(e, skillIntKey, healsHealth, HitDiv);
        else
            owner->DealDamageAt(e, caster.get(), skillIntKey, damage * static_cast<double>(rate), HitDiv, 0.0f);
        if (dotFixedRangeSkill) dotFixedRangeSkill->ApplyLinkSkills(owner, e, skillLevel);
        ++hits;
    }
    if (useMaxHitCount) maxHitCount -= hits;
    if (hits > 0 && hitOverCastCount >= 1) {
        --hitOverCastCount;
        // In a strike made directly by a tick, tickTimer has just been reset, so the life grows by
        // a full DotTick; a delayed strike adds only the time left to the next tick.
        DotLife += tickTimer;
        // The growth compounds: a range of 2 at a rate of 0.1 becomes 2.2, then 2.42.
        DotRange += DotRange * hitOverCastAddRangeRate;
        if (isHitOverCastAddEffectSize) {
            engine::Vector3 s = transform()->localScale();
            transform()->SetLocalScale(
                s + engine::Vector3(s.x * hitOverCastAddRangeRate, s.y * hitOverCastAddRangeRate, 0));
        }
    }
}

// Gives a damage multiplier that rises with the number of live entities in the buffer, counted up
// to hitLimitCount.
float DotFixedRangeSkillEffect::HitCountDamageRate(int n) const {
    if (!useHitCountDamage) return 1.0f;
    int count = 0;
    for (int j = 0; j < n; ++j) {
        if (hitLimitCount != 0 && count >= hitLimitCount) break;
        Entity* e = OwnerOf(hitBuffer[static_cast<size_t>(j)]);
        if (e && e->Health > 0) ++count;
    }
    // The maximum caps the whole multiplier, not just the bonus: 0.1 for each of 3 entities gives
    // 1.3, which a maximum of 1.2 lowers to 1.2.
    return std::min(hitCountDamagePercent * static_cast<float>(count) + 1.0f, hitCountDamageMaxPercent);
}

// Running state such as tickTimer, pendingHits, nonTargetApplyCount and chainHitEntities is not
// among the visited fields.
void DotFixedRangeSkillEffect::VisitFields(engine::FieldVisitor& v) {
    SkillEffect::VisitFields(v);
    v.Field("damage", damage);
    v.Field("isHeal", isHeal);
    v.Field("healsHealth", healsHealth);
    v.Field("hitLimitCount", hitLimitCount);
    v.Field("DotLife", DotLife);
    v.Field("DotRange", DotRange);
    v.Field("DotTick", DotTick);
    v.Field("skillIntKey", skillIntKey);
    v.Field("chainDealt", chainDealt);
    v.Field("nonTargetSkillEffectPath", nonTargetSkillEffectPath);
    v.Field("skillLevel", skillLevel);
    v.Field("onSetInitialPosition", onSetInitialPosition);
    v.Field("hitOverCastCount", hitOverCastCount);
    v.Field("hitOverCastAddRangeRate", hitOverCastAddRangeRate);
    v.Field("isHitOverCastAddEffectSize", isHitOverCastAddEffectSize);
    v.Field("useHitCountDamage", useHitCountDamage);
    v.Field("hitCountDamagePercent", hitCountDamagePercent);
    v.Field("hitCountDamageMaxPercent", hitCountDamageMaxPercent);
    v.Field("useMaxHitCount", useMaxHitCount);
    v.Field("maxHitCount", maxHitCount);
    v.Field("nonTarget", nonTarget);
    v.Field("nonTargetInsideRange", nonTargetInsideRange);
    v.Field("nonTargetDelayDamageTime", nonTargetDelayDamageTime);
    v.Field("nonTargetMaxApplyCount", nonTargetMaxApplyCount);
    v.Field("lookDirection", lookDirection);
    v.Field("decayTime", decayTime);
    v.Field("changeLookDirection", changeLookDirection);
    v.Field("playDotEffect", playDotEffect);
}

}  // namespace game
