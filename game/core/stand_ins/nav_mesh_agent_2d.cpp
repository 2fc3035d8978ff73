#include "game/core/stand_ins/nav_mesh_agent_2d.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace game {

void NavMeshAgent2D::SetDestination(engine::Vector2 target) {
    destination_ = target;
    hasPath_ = true;
}

float NavMeshAgent2D::remainingDistance() const {
    if (!hasPath_) return 0;
    return engine::Vector2::Distance(engine::Vector2(transform()->position()), destination_);
}

void NavMeshAgent2D::ResetPath() {
    hasPath_ = false;
    velocity_ = {};
}

bool NavMeshAgent2D::Warp(engine::Vector2 position) {
    engine::Vector3 p = transform()->position();
    transform()->SetPosition({position.x, position.y, p.z});
    ResetPath();
    return true;
}

void NavMeshAgent2D::Update() {
    if (!hasPath_) return;
    float dt = engine::Time::deltaTime();
    engine::Vector3 p = transform()->position();
    engine::Vector2 here(p);
    engine::Vector2 to = destination_ - here;
    float left = to.magnitude() - stoppingDistance_;
    if (left <= 1e-4f) {
        hasPath_ = false;
        velocity_ = {};
        return;
    }
    float step = std::min(left, speed_ * dt);
    engine::Vector2 dir = to.normalized();
    velocity_ = dt > 0 ? dir * (step / dt) : engine::Vector2{};
    engine::Vector2 next = here + dir * step;
    transform()->SetPosition({next.x, next.y, p.z});
}

}  // namespace game
