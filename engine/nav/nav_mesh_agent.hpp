#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/nav/nav_mesh_world.hpp"

namespace engine {

enum class ObstacleAvoidanceType {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4
};

// Walks its object over the scene's navigation mesh, in navigation space (y up). A destination is planned at the
// navigation world's next step (pathPending until then); the agent then follows the path's corners, speeding up
// and slowing down with `acceleration`, braking towards the end when `autoBraking`, and stops `stoppingDistance`
// short of the end. It turns its y rotation towards its motion at `angularSpeed`.
// Agents whose obstacle avoidance is on do not stand on one another: after each step the navigation world pushes
// overlapping ones apart by their radii (a moving agent gives way to one standing still).
class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;
    float angularSpeed = 120.0f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius = 0.5f;
    float height = 2.0f;
    ObstacleAvoidanceType obstacleAvoidanceType = ObstacleAvoidanceType::NoObstacleAvoidance;
    int avoidancePriority = 50;
    bool autoRepath = true;
    int areaMask = NavMeshWorld::AllAreas;
    // While set the agent keeps its path but slows to a halt.
    bool isStopped = false;

    ~NavMeshAgent() override;

    // Cleared while nobody watches the agent (its actor is out of view): it then neither pushes nor is pushed by
    // the crowd, whatever its obstacle avoidance, and walks its path as if alone. Such an agent standing with
    // nothing to do (no path, or at the end of its path) sleeps out of the navigation world's steps until it is
    // moved, given a destination, a velocity or a warp, put back in the crowd, or the meshes change.
    bool inCrowd() const { return inCrowd_; }
    void SetInCrowd(bool value);
    bool isAsleep() const { return asleep_; }
    // Back into the steps at once: for code that changed a setting (stopping distance, speed) of a sleeper.
    void WakeUp();

    // Set while nobody could see the agent walk (its actor is far from the player): once its path is planned the
    // world leaves it out of the frame steps (and of the crowd), while time keeps running for it. CatchUp walks it
    // along its path by all the time gone since its last step, at the pace the frame steps would have kept.
    // Whatever wakes a sleeper (a destination, a velocity, a warp, a setting, clearing this) catches it up first.
    bool stepsOnRequest() const { return stepsOnRequest_; }
    void SetStepsOnRequest(bool value);
    // Left out of the frame steps until caught up and woken (see SetStepsOnRequest).
    bool isHeld() const { return held_; }
    void CatchUp();

    const Vector3& destination() const { return destination_; }
    // False (nothing changes) when the agent is not on a navigation mesh.
    bool SetDestination(const Vector3& target);
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(const Vector3& v);

    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return pathPending_; }
    bool isPathStale() const { return false; }
    bool isOnNavMesh() const { return place_.mesh != nullptr; }
    // Changes whenever a mesh is added to or removed from the agent's world (0 outside any world).
    uint64_t worldMeshVersion() const { return world_ ? world_->meshVersion() : 0; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    // Along the path from the agent to the end; 0 without a path.
    float remainingDistance() const { return remainingDistance_; }
    const NavMeshPath& path() const { return path_; }
    // The corner the agent is heading for (its own position without a path).
    Vector3 steeringTarget() const;

    // Moves the agent onto the mesh at the point (the nearest mesh point) and drops its path; refused (false,
    // nothing changes) when the point is not on or near a mesh.
    bool Warp(const Vector3& position);
    void ResetPath();
    // Plans from the agent's position without moving; false (path untouched) when no path can be planned.
    bool CalculatePath(const Vector3& target, NavMeshPath& path) const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class NavMeshWorld;
    void Step(float dt);
    // The held agent's walk over `time` along its path, in one go.
    void Walk(float time);
    // A held agent can be left alone: nothing to plan, and walking its path or standing.
    bool CanBeHeld() const;
    void TryPlace();
    void Plan();
    void UpdateRemaining(const Vector3& position);

    NavMeshWorld* world_ = nullptr;
    NavMeshWorld::Place place_;
    uint64_t placedMeshVersion_ = ~uint64_t(0);
    Vector3 lastWritten_;
    bool hasWritten_ = false;
    bool warnedOffMesh_ = false;
    // The transform version at the end of a step that left the agent standing with nothing to do.
    static constexpr uint64_t kNotResting = ~uint64_t(0);
    uint64_t restingAt_ = kNotResting;
    bool inCrowd_ = true;
    bool asleep_ = false;
    bool stepsOnRequest_ = false;
    bool held_ = false;
    // The world's time at the agent's last step.
    double steppedAt_ = 0;
    // When the agent joined its world: the order of the steps.
    uint64_t stepOrder_ = 0;

    Vector3 destination_;
    Vector3 velocity_;
    NavMeshPath path_;
    size_t corner_ = 0;
    bool hasPath_ = false;
    bool pathPending_ = false;
    float remainingDistance_ = 0;
};

}  // namespace engine

namespace engine {
// Registers NavMeshAgent by type name for templates.
void RegisterNavComponents();
}  // namespace engine
