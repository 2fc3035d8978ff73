#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/nav/nav_mesh_agent.hpp"

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

namespace game {

using NavMeshPathStatus = engine::NavMeshPathStatus;

// Conversion between the flat world (x, y) and navigation space, whose ground is the horizontal plane (x, 0, y).
struct NavPlane2D {
    static engine::Vector3 ToNavSpace(engine::Vector2 p) { return {p.x, 0, p.y}; }
    static engine::Vector2 ToPlane(engine::Vector3 p) { return {p.x, p.z}; }
    static engine::Vector3 RotationToNavSpace(engine::Vector3 euler) { return {0, -euler.z, 0}; }
};

// A planned path in plane coordinates.
struct NavPath2D {
    std::vector<engine::Vector2> corners;
    engine::NavMeshPathStatus status = engine::NavMeshPathStatus::PathInvalid;
};

// The answer of a mesh query in plane coordinates; all zero when nothing was found.
struct NavHit2D {
    engine::Vector2 position;
    engine::Vector2 normal;
    float distance = 0;
    int mask = 0;
    bool hit = false;
};

// Navigation-mesh queries of the active scene in plane coordinates.
struct NavQuery2D {
    static bool FindClosestPoint(engine::Vector2 point, NavHit2D& hit, float maxDistance, int areaMask);
    // True when the line is blocked before its end.
    static bool TraceLine(engine::Vector2 start, engine::Vector2 end, NavHit2D& hit, int areaMask);
};

// Walks a flat actor over the navigation mesh: a hidden proxy object carries the engine's agent in navigation
// space and the actor's object follows where the proxy walked (through its physics body when it has a dynamic
// one). All settings and queries go to the proxy's agent.
class NavMeshAgent2D : public engine::Component {
public:
    static constexpr const char* ProxyName = "NAVIGATION2D_AGENT";

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    bool _autoBraking = true;
    float _radius = 0.5f;
    engine::ObstacleAvoidanceType _quality = engine::ObstacleAvoidanceType::NoObstacleAvoidance;
    int _priority = 50;
    bool _autoRepath = true;

    engine::Ref<engine::NavMeshAgent> proxyAgent;
    engine::Ref<engine::Rigidbody2D> body;
    engine::Ref<engine::Collider2D> footprint;

    ~NavMeshAgent2D() override;

    engine::Vector2 destination() const;
    void SetDestination(engine::Vector2 target);
    engine::Vector2 velocity() const;
    void SetVelocity(engine::Vector2 v);
    engine::Vector2 truePosition() const;
    NavPath2D path() const;
    float speed() const;
    void SetSpeed(float v);
    float angularSpeed() const;
    void SetAngularSpeed(float v);
    float acceleration() const;
    void SetAcceleration(float v);
    float stoppingDistance() const;
    void SetStoppingDistance(float v);
    float radius() const;
    void SetRadius(float v);
    bool autoBraking() const;
    void SetAutoBraking(bool v);
    bool autoRepath() const;
    void SetAutoRepath(bool v);
    bool isStopped() const;
    void SetIsStopped(bool v);
    engine::ObstacleAvoidanceType obstacleAvoidanceType() const;
    void SetObstacleAvoidanceType(engine::ObstacleAvoidanceType v);
    int avoidancePriority() const;
    void SetAvoidancePriority(int v);
    // Whether the agent takes part in crowd separation (see engine::NavMeshAgent::inCrowd).
    bool inCrowd() const;
    void SetInCrowd(bool v);
    // Whether the agent walks on out of the frame steps (see engine::NavMeshAgent::SetStepsOnRequest); CatchUp
    // brings such an agent, and the object with it, to where its walk has put it by now.
    bool stepsOnRequest() const;
    void SetStepsOnRequest(bool v);
    void CatchUp();
    bool hasPath() const;
    bool pathPending() const;
    bool isPathStale() const;
    bool isOnNavMesh() const;
    engine::NavMeshPathStatus pathStatus() const;
    float remainingDistance() const;

    // The agent jumps to the point; only when it accepts does the actor's object move there.
    bool Warp(engine::Vector2 position);
    void ResetPath();
    bool CalculatePath(engine::Vector2 target, NavPath2D& path) const;
    // The proxy has drifted further from the actor's object than its footprint allows.
    bool IsSeparatedFromBody() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void CreateProxy();
    bool FollowsProxy() const;
    void CopyProxyPosition();
    engine::Ref<engine::GameObject> proxy_;
    engine::Vector3 lastWritten_;
    // Transform versions of the object and its proxy when the last pass left the object on the proxy.
    static constexpr uint64_t kUnseen = ~uint64_t(0);
    uint64_t seenVersion_ = kUnseen;
    uint64_t seenProxyVersion_ = kUnseen;
    // Whether that pass found no mesh under the object, and the meshes it looked in.
    bool seenOffMesh_ = false;
    uint64_t seenMeshVersion_ = 0;
};

}  // namespace game
