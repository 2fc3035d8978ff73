#pragma once

#include <memory>
#include <vector>

#include "engine/core/frame_system.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform_watcher.hpp"
#include "engine/nav/crowd_separation.hpp"
#include "engine/nav/nav_mesh_data.hpp"

namespace engine {

class NavMeshAgent;
class Scene;

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A planned path in navigation space: corner points from start to end.
struct NavMeshPath {
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
};

// Result of a point or line query; all zero when nothing was found.
struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0;
    int mask = 0;  // area mask of the place found
    bool hit = false;
};

// The navigation meshes of one scene and its agents; a scene service and frame system (Get installs it).
// Navigation space has y up: a map's plane point (x, y) is (x, 0, y) here. Agents are stepped in the frame's
// update with the frame's delta time, after the components' Update, in the order they were enabled.
class NavMeshWorld final : public FrameSystem, public TransformWatcher {
public:
    static constexpr int AllAreas = -1;

    NavMeshWorld();
    ~NavMeshWorld() override;
    NavMeshWorld(const NavMeshWorld&) = delete;
    NavMeshWorld& operator=(const NavMeshWorld&) = delete;

    static NavMeshWorld* Get(Scene& scene);

    NavMeshData* AddNavMesh(std::unique_ptr<NavMeshData> data);
    // Agents on the mesh lose their place and path.
    void RemoveNavMesh(NavMeshData* data);
    const std::vector<std::unique_ptr<NavMeshData>>& meshes() const { return meshes_; }

    // The closest point of any mesh within maxDistance (across the plane) of the point.
    bool FindClosestPoint(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas) const;
    // Traces a straight line over the mesh; true when something blocks it before `end` (hit filled), false with an
    // all-zero hit when the line is clear. A start off the mesh is blocked at once.
    bool Raycast(const Vector3& start, const Vector3& end, NavMeshHit& hit, int areaMask = AllAreas) const;
    // Plans from source to target; false (path left unchanged) when either end is off every mesh.
    bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const;

    // How far off the mesh a warp, an agent's start or a path end may lie and still be taken to the mesh.
    float snapDistance = 0.75f;

    void Update(double dt) override;
    void StepAgents(float dt);

    size_t agentCount() const { return agents_.size(); }
    // Agents stepped each frame (the others sleep, see NavMeshAgent::inCrowd).
    size_t awakeAgentCount() const { return awake_.size(); }
    uint64_t meshVersion() const { return meshVersion_; }
    // Seconds stepped so far.
    double elapsed() const { return elapsed_; }

    // Called by the agents.
    void AddAgent(NavMeshAgent* agent);
    void RemoveAgent(NavMeshAgent* agent);
    void Sleep(NavMeshAgent* agent);
    void WakeAgent(NavMeshAgent* agent);
    // Out of the frame steps until woken; unlike a sleeper it walks on (NavMeshAgent::SetStepsOnRequest).
    void Hold(NavMeshAgent* agent);
    void OnTransformChanged(Transform& transform, uintptr_t tag) override;

    struct Place {
        NavMeshData* mesh = nullptr;
        unsigned int ref = 0;
        Vector3 point;
        float distance = 0;
    };
    // The nearest mesh polygon within `distance` across the plane.
    bool FindPlace(const Vector3& point, float distance, int areaMask, Place& place) const;
    // Plans between two places on the same mesh. `target` is the wanted end point.
    bool PlanPath(const Place& from, const Vector3& target, int areaMask, NavMeshPath& path) const;
    bool MoveAlongSurface(Place& place, const Vector3& to, int areaMask) const;
    // The nearest polygon of one mesh within `distance`.
    bool FindPlaceOn(NavMeshData* mesh, const Vector3& point, float distance, int areaMask, Place& place) const;

private:
    // Agents with obstacle avoidance on are kept from standing on one another after each step.
    void SeparateAgents();
    // A mesh came or went: every sleeper looks for its place again, and so does everything at rest.
    void WakeAll();

    std::vector<std::unique_ptr<NavMeshData>> meshes_;
    CrowdSeparation separation_;
    std::vector<NavMeshAgent*> crowd_;
    std::vector<NavMeshAgent*> agents_;
    // The agents that are not asleep, in the order they joined.
    std::vector<NavMeshAgent*> awake_;
    uint64_t nextStepOrder_ = 0;
    uint64_t meshVersion_ = 0;
    double elapsed_ = 0;
};

// Queries on the active scene's navigation meshes.
struct NavMesh {
    static constexpr int AllAreas = -1;
    static bool FindClosestPoint(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
    static bool Raycast(const Vector3& start, const Vector3& end, NavMeshHit& hit, int areaMask = AllAreas);
    static bool CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path);
};

}  // namespace engine
