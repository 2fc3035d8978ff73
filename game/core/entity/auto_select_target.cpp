/*
 * Picks an actor's target by a timed circle search around it. OnLateUpdate counts the time and
 * calls RefreshTarget, which asks FindNearestTarget for the closest valid enemy and sets or clears
 * the owner's target to match. SetDeadAutoTarget takes the same path at once when a target dies.
 * The owner references are filled in on first use, so no explicit setup call is needed beforehand.
 */
#include "game/core/entity/auto_select_target.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/map/stage_link.hpp"
#include "game/core/player/player.hpp"

namespace game {

void AutoSelectTarget::Initialize() {
    ownerEntity = gameObject()->GetComponent<Entity>();
    ownerTransform = transform();
    // Starting at the full interval makes the first update with any elapsed time search at once
    // instead of waiting 0.25 s.
    searchTimer = SEARCH_INTERVAL;
}

void AutoSelectTarget::OnLateUpdate() {
    if (!ownerTransform) Initialize();
    searchTimer += engine::Time::deltaTime();
    if (searchTimer > SEARCH_INTERVAL) {
        searchTimer = 0;
        // The timer has already restarted, so a search skipped during a cast is tried again only
        // after another full interval.
        if (ownerEntity && ownerEntity->state() != EntityState::CASTING)
            RefreshTarget(nullptr, StageLink::Current().IsPvpMode());
    }
}

// Restarting the timer keeps the regular search from following right behind this one. The dead
// actor is excluded by pointer, whatever its health or state says at this moment.
void AutoSelectTarget::SetDeadAutoTarget(Entity* dead) {
    searchTimer = 0;
    RefreshTarget(dead, StageLink::Current().IsPvpMode());
}

void AutoSelectTarget::RefreshTarget(const Entity* excluded, bool pvp) {
    if (!ownerEntity) Initialize();
    Entity* owner = ownerEntity.get();
    if (!owner) return;
    // A summon that has fallen behind its owner keeps what it has until it is back within reach.
    if (owner->FallenBehindOwner()) return;
    if (owner->battleModeType == BattleModeType::None) return;
    float radius = StageLink::Current().IsAutoModeStage() ? AUTO_TARGET_RANGE : TARGET_RANGE;
    Entity* found = FindNearestTarget(excluded, pvp, radius);
    if (found) {
        // The command is sent only on a change, so an unchanged nearest enemy does not set the
        // target again four times a second.
        if (owner->target() != found) owner->CmdSetTarget(found);
    } else if (owner->target()) {
        owner->CmdClearTarget();
        owner->SetTarget(nullptr);
    }
}

Entity* AutoSelectTarget::FindNearestTarget(const Entity* excluded, bool pvp, float radius) {
    if (!ownerTransform) Initialize();
    Entity* owner = ownerEntity.get();
    if (!owner || !ownerTransform) return nullptr;
    engine::Vector2 centre(ownerTransform->position());
    const bool autoMode = owner->IsAutoMode();
    const engine::Vector3 autoCentre = owner->GetAutoCenter();
    int mask = pvp ? Entity::SkillLayerPlayer() : Entity::SkillLayerMonster();
    // The buffer has room for 20 colliders, so in a denser crowd the nearest is chosen among those
    // returned, not among all in the circle.
    int n = engine::Physics2D::OverlapCircle(centre, radius, colliderBuffer, mask);
    if (n < 1) return nullptr;
    // Larger than any distance the search radius allows, so the first valid candidate is taken.
    float best = 4294967296.0f;
    Entity* result = nullptr;
    for (int i = 0; i < n; ++i) {
        engine::Collider2D* c = colliderBuffer[static_cast<size_t>(i)];
        if (!c) continue;
        Entity* candidate = nullptr;
        if (pvp) {
            candidate = c->gameObject()->GetComponent<Entity>();
            // In PvP the enemy is whoever is on the other side from the owner, seen from the local
            // player's team.
            if (!candidate || owner->IsLocalPlayerTeam() == candidate->IsLocalPlayerTeam()) continue;
        } else {
            candidate = c->gameObject()->GetComponent<Entity>();
            if (candidate && candidate->Kind() != EntityKind::Monster) continue;
        }
        if (!candidate || candidate == owner || candidate == excluded || !Entity::CheckEnableTarget(candidate))
            continue;
        engine::Vector3 p = candidate->cachedTransform()->position();
        if (autoMode) {
            // Auto mode adds a second limit around the auto centre: an enemy 10 units from the
            // owner but 21 from that centre is passed over.
            if (engine::Vector3::Distance(autoCentre, p) >= 20.0f) continue;
        }
        float d = engine::Vector2::Distance(engine::Vector2(p), centre);
        // The strict comparison keeps the earlier collider when two are equally far.
        if (d < best) {
            best = d;
            result = candidate;
        }
    }
    return result;
}

}  // namespace game
