#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class Entity;

// What the area kinds share: the reusable result buffer of a circle query and the entity behind a collider.
namespace area_query {

// The buffer, made with `size` slots when it is absent or empty and then kept as it is.
void EnsureBuffer(std::vector<engine::Collider2D*>& buffer, size_t size);
// Colliders overlapping the circle on the mask, written into the buffer; the count written.
int Overlap(engine::Vector2 centre, float radius, std::vector<engine::Collider2D*>& buffer, int layerMask);
// The entity on the collider's object or its nearest ancestor that has one, or null.
Entity* OwnerOf(const engine::Collider2D* collider);
// A live entity on the caster's side: same team and same party answers.
bool IsLiveAlly(const Entity* entity, const Entity* caster);
engine::Vector2 PositionOf(const Entity* entity);
// For kinds that never need to move: the caster's own position as the destination, and always in reach.
bool OwnPositionInReach(const Entity* caster, engine::Vector2& destination);

}  // namespace area_query
}  // namespace game
