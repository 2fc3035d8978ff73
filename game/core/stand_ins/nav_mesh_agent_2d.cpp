/*
 * Walks agents in a straight line to a destination, or moves them at a set velocity for one step.
 * SetVelocity and SetDestination put an agent on a shared list; each Update steps the enabled
 * ones, then drops those with neither a path nor pending steering. queued_ mirrors list
 * membership, so it must change together with the push and the removal, or an agent could be
 * listed twice.
 */
#include "game/core/stand_ins/nav_mesh_agent_2d.hpp"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/frame_system.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace game {

// Steps the walking agents; agents leave the list when they arrive or stop.
class AgentStepper final : public engine::FrameSystem {
public:
    std::vector<engine::Ref<NavMeshAgent2D>> walking;

    static AgentStepper& Get() {
        engine::Scene& scene = engine::SceneManager::GetPersistentScene();
        if (auto* s = scene.GetService<AgentStepper>()) return *s;
        auto* s = scene.AdoptSystem(std::make_unique<AgentStepper>());
        scene.SetService<AgentStepper>(s);
        return *s;
    }
    void Update(double dt) override {
        // Indexing stays valid if a step makes another agent join and the vector reallocates.
        for (size_t i = 0; i < walking.size(); ++i)
            if (NavMeshAgent2D* a = walking[i].get(); a && a->isActiveAndEnabled()) a->Step(static_cast<float>(dt));
        std::erase_if(walking, [](const engine::Ref<NavMeshAgent2D>& a) {
            if (a && (a->hasPath() || a->steering_)) return false;
            if (a) a->queued_ = false;
            return true;
        });
    }
};

void NavMeshAgent2D::SetVelocity(engine::Vector2 v) {
    velocity_ = v;
    // An existing path wins over steering, and a zero velocity cancels a steer not yet taken.
    steering_ = v != engine::Vector2{} && !hasPath_;
    if (steering_ && !queued_) {
        queued_ = true;
        AgentStepper::Get().walking.push_back(this);
    }
}

void NavMeshAgent2D::SetDestination(engine::Vector2 target) {
    destination_ = target;
    hasPath_ = true;
    if (!queued_) {
        queued_ = true;
        AgentStepper::Get().walking.push_back(this);
    }
}

void NavMeshAgent2D::OnDisable() { ResetPath(); }

float NavMeshAgent2D::remainingDistance() const {
    if (!hasPath_) return 0;
    return engine::Vector2::Distance(engine::Vector2(transform()->position()), destination_);
}

// Leaves the agent on the list; the stepper's next pass removes it and clears queued_.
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

void NavMeshAgent2D::Step(float dt) {
    if (steering_ && !hasPath_) {
        // Cleared before moving, so one SetVelocity call buys one step.
        steering_ = false;
        const engine::Vector3 p = transform()->position();
        transform()->SetPosition({p.x + velocity_.x * dt, p.y + velocity_.y * dt, p.z});
        return;
    }
    if (!hasPath_) return;
    engine::Vector3 p = transform()->position();
    engine::Vector2 here(p);
    engine::Vector2 to = destination_ - here;
    // At distance 5 with stopping distance 1, left is 4; speed 3.5 and dt 0.1 then give a step of
    // 0.35. The last step is cut to left, so arrival is noticed on the following call.
    float left = to.magnitude() - stoppingDistance_;
    if (left <= 1e-4f) {
        hasPath_ = false;
        velocity_ = {};
        return;
    }
    float step = std::min(left, speed_ * dt);
    engine::Vector2 dir = to.normalized();
    // Reports the speed really covered, which is lower on a shortened last step; the check avoids
    // dividing by a zero dt.
    velocity_ = dt > 0 ? dir * (step / dt) : engine::Vector2{};
    engine::Vector2 next = here + dir * step;
    transform()->SetPosition({next.x, next.y, p.z});
}

}  // namespace game
