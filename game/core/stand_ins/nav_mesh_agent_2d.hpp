#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace game {

class AgentStepper;

enum class NavMeshPathStatus : int32_t { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// Stand-in for the 2D navigation agent until the stage's agent (a proxy over the navigation mesh) lands: it
// walks in a straight line to its destination at its speed, and every point counts as on the mesh. Agents with a
// path are stepped after the components' update; idle ones cost nothing.
class NavMeshAgent2D : public engine::Component {
public:
    float speed() const { return speed_; }
    void SetSpeed(float v) { speed_ = v; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float v) { stoppingDistance_ = v; }
    engine::Vector2 velocity() const { return velocity_; }
    // Steers without a path: the agent moves at that velocity on its next step, then stops unless set again.
    void SetVelocity(engine::Vector2 v);
    engine::Vector2 destination() const { return destination_; }
    void SetDestination(engine::Vector2 target);
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    bool isOnNavMesh() const { return true; }
    // Every straight path is whole here; tests mark one broken through `status`.
    NavMeshPathStatus pathStatus() const { return status; }
    NavMeshPathStatus status = NavMeshPathStatus::PathComplete;
    float remainingDistance() const;
    void ResetPath();
    // Places the agent and its object at the point.
    bool Warp(engine::Vector2 position);

    void OnDisable() override;
    // One walking step of the frame's length.
    void Step(float dt);

private:
    float speed_ = 3.5f;
    float stoppingDistance_ = 0;
    engine::Vector2 velocity_;
    engine::Vector2 destination_;
    bool hasPath_ = false;
    bool queued_ = false;
    bool steering_ = false;
    friend class AgentStepper;
};

}  // namespace game
