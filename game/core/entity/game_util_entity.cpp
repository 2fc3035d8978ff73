#include <limits>

#include "engine/core/transform.hpp"
#include "game/core/entity/entity.hpp"
#include "game/data/game_util.hpp"

namespace game {

// A missing entity has no position; callers test for it, and the distance then reads as unreachable.
float GameUtil::GetDistance(const Entity* a, const Entity* b) {
    if (!a || !b) return std::numeric_limits<float>::infinity();
    engine::Vector3 pa = a->transform()->position(), pb = b->transform()->position();
    return engine::Vector2::Distance(engine::Vector2(pa), engine::Vector2(pb));
}

}  // namespace game
