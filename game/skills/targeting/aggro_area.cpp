/*
 * Picks targets for an owning entity through a timed physics search. Each late step adds the frame
 * time to a timer, and once the interval for the owner's state has passed, an overlap query
 * collects colliders and the nearest eligible entity becomes the target. A death notice takes the
 * same path at once with one entity left out. The timer, the cached transform and the collider
 * buffer carry over between searches.
 */
#include "game/skills/targeting/aggro_area.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/skills/kinds/area_query.hpp"

namespace game {

void AggroArea::LateUpdate() {
    if (drivenByOwner) {
        Component::LateUpdate();
        return;
    }
    Step();
}

void AggroArea::Step() {
    if (!ownerTransform) {
        ownerTransform = transform();
        searchTimer = 0;
    }
    searchTimer += engine::Time::deltaTime();
    Entity* o = owner.get();
    // The boss test comes first, so a boss keeps the 0.3 second interval even while it has a
    // target.
    float interval = AGGRO_INTERVAL_IDLE;
    if (o && o->IsBoss())
        interval = AGGRO_INTERVAL_BOSS;
    else if (o && o->target())
        interval = AGGRO_INTERVAL_ENGAGED;
    if (searchTimer > interval) {
        searchTimer = 0;
        RefreshTarget(nullptr);
    }
}

void AggroArea::SetDeadAutoTarget(Entity* entity) {
    searchTimer = 0;
    RefreshTarget(entity);
}

void AggroArea::RefreshTarget(const Entity* excluded) {
    Entity* o = owner.get();
    if (!o || o->battleModeType == BattleModeType::None) return;
    Entity* found = FindNearestTarget(excluded, AGGRO_RANGE);
    // The target command goes out just when the choice changes; when the search finds nothing, an
    // existing target is dropped.
    if (found) {
        if (o->target() != found) o->CmdSetTarget(found);
    } else if (o->target()) {
        o->CmdClearTarget();
        o->SetTarget(nullptr);
    }
}

Entity* AggroArea::FindNearestTarget(const Entity* excluded, float radius) {
    Entity* o = owner.get();
    if (!ownerTransform) ownerTransform = transform();
    if (!o) return nullptr;
    const engine::Vector2 centre(ownerTransform->position());
    area_query::EnsureBuffer(colliderBuffer, kBufferSize);
    // The flag picks the single layer searched; the team test below still rejects allies on it.
    const int mask = targetMonster ? Entity::SkillLayerMonster() : Entity::SkillLayerPlayer();
    const int n = area_query::Overlap(centre, radius, colliderBuffer, mask);
    double best = 4294967296.0;
    Entity* result = nullptr;
    for (int k = 0; k < n; ++k) {
        engine::Collider2D* c = colliderBuffer[static_cast<size_t>(k)];
        Entity* e = c ? c->gameObject()->GetComponent<Entity>() : nullptr;
        if (!e || e->IsLocalPlayerTeam() == o->IsLocalPlayerTeam() || e == o || e == excluded ||
            !Entity::CheckEnableTarget(e))
            continue;
        const double d = engine::Vector2::Distance(area_query::PositionOf(e), centre);
        // The strict comparison keeps the first of two equally distant entities.
        if (d < best) {
            best = d;
            result = e;
        }
    }
    return result;
}

void AggroArea::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("owner", owner);
    v.Field("targetMonster", targetMonster);
}

}  // namespace game
