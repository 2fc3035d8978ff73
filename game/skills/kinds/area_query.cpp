/*
 * Answers the questions area skills share: a circle query fills the caller's buffer, and each
 * collider in it is then traced to its entity and tested for side and health.
 */
#include "game/skills/kinds/area_query.hpp"

#include <span>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "game/core/entity/entity.hpp"

namespace game::area_query {

void EnsureBuffer(std::vector<engine::Collider2D*>& buffer, size_t size) {
    if (buffer.empty()) buffer.assign(size, nullptr);
}

int Overlap(engine::Vector2 centre, float radius, std::vector<engine::Collider2D*>& buffer, int layerMask) {
    // The span carries the buffer's length, which bounds how many colliders one query can write.
    return engine::Physics2D::OverlapCircle(centre, radius, std::span<engine::Collider2D*>(buffer), layerMask);
}

Entity* OwnerOf(const engine::Collider2D* collider) {
    return collider ? collider->gameObject()->GetComponentInParent<Entity>() : nullptr;
}

// The caster passes its own test while it is alive.
bool IsLiveAlly(const Entity* entity, const Entity* caster) {
    return entity && caster && entity->Health > 0 && entity->IsLocalPlayerTeam() == caster->IsLocalPlayerTeam() &&
           entity->IsLocalPlayerParty() == caster->IsLocalPlayerParty();
}

engine::Vector2 PositionOf(const Entity* entity) { return engine::Vector2(entity->transform()->position()); }

// A null caster leaves the destination as it was, and the answer is still true.
bool OwnPositionInReach(const Entity* caster, engine::Vector2& destination) {
    if (caster) destination = PositionOf(caster);
    return true;
}

}  // namespace game::area_query
