/*
 * Answers point, line and path queries over a scene's navigation meshes and steps the agents
 * registered with it. Queries first turn a point into a Place (mesh, polygon and point on it)
 * through FindPlace, then walk or search from that polygon with Detour. StepAgents advances a
 * clock, steps the awake agents and finally pushes overlapping ones apart along the mesh. Agents
 * move between the awake list and two resting states, asleep with a watched transform or held
 * without one, and WakeAgent brings both back in joining order. Places hold raw mesh pointers, so
 * they are cleared before the mesh behind them goes away.
 */
#include "engine/nav/nav_mesh_world.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/nav/nav_mesh_agent.hpp"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// Every agent step asks for a filter, nearly always with one mask: the last one made is kept. A caller holds it
// only for its own call and the calls it makes with the same mask.
const dtQueryFilter& FilterFor(int areaMask) {
    // The reference is to one object per thread, so a later call with another mask rewrites the
    // filter an earlier caller still holds. `made` is needed because madeFor starts at 0, which
    // would otherwise match a first request for mask 0 and return a filter that was not set up.
    thread_local dtQueryFilter filter;
    thread_local int madeFor = 0;
    thread_local bool made = false;
    if (!made || madeFor != areaMask) {
        filter = dtQueryFilter();
        // Polygon flags are 16 bits wide, so the mask is cut to its low half: -1 (AllAreas)
        // becomes 0xffff, which admits a polygon with at least one flag set. Mask 0 admits none.
        filter.setIncludeFlags(static_cast<unsigned short>(static_cast<uint32_t>(areaMask) & 0xffffu));
        filter.setExcludeFlags(0);
        madeFor = areaMask;
        made = true;
    }
    return filter;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float PlaneDistance(float ax, float az, float bx, float bz) { return std::hypot(ax - bx, az - bz); }

int AreaMaskOf(const NavMeshData* mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh->mesh()->getTileAndPolyByRef(ref, &tile, &poly)) || !poly) return 0;
    // The area index becomes a single bit, so area 3 gives mask 8. A reference the mesh no longer
    // resolves gives 0 above.
    return 1 << poly->getArea();
}

}  // namespace

NavMeshWorld::NavMeshWorld() = default;

// Agents can outlive the world. Sleeping ones are unwatched so that their transforms do not call
// back into a destroyed object, and places are cleared because the meshes they point to are freed
// with the world.
NavMeshWorld::~NavMeshWorld() {
    for (auto* a : agents_) {
        if (a->asleep_) {
            if (Transform* t = a->transform()) t->Unwatch(this, reinterpret_cast<uintptr_t>(a));
            a->asleep_ = false;
            a->held_ = false;
        }
        a->world_ = nullptr;
        a->place_ = {};
    }
}

// Returns the scene's existing world, or installs one if the scene is live; otherwise null. A
// request for the persistent scene without a world of its own is served by the active scene's
// world.
NavMeshWorld* NavMeshWorld::Get(Scene& scene) {
    if (auto* w = scene.GetService<NavMeshWorld>()) return w;
    if (!scene.isLive()) return nullptr;
    Scene& persistent = SceneManager::GetPersistentScene();
    Scene* target = &scene;
    if (&scene == &persistent) {
        target = &SceneManager::GetActiveScene();
        // The active scene may already have a world even though the persistent one has none;
        // without this second look a duplicate would be installed over it.
        if (auto* w = target->GetService<NavMeshWorld>()) return w;
    }
    auto* world = target->AdoptSystem(std::make_unique<NavMeshWorld>());
    target->SetService<NavMeshWorld>(world);
    if (target != &persistent) {
        // Enabled agents in the persistent scene that have no world yet are taken in by the new
        // one. Those already registered elsewhere stay where they are.
        for (GameObject* root : persistent.GetRootGameObjects())
            for (auto* a : root->GetComponentsInChildren<NavMeshAgent>())
                if (a->isActiveAndEnabled() && !a->world_) world->AddAgent(a);
    }
    return world;
}

// Takes ownership. The returned pointer survives later additions, since the vector moves the
// owning pointers and not the meshes, and is valid until RemoveNavMesh or the world's end.
NavMeshData* NavMeshWorld::AddNavMesh(std::unique_ptr<NavMeshData> data) {
    if (!data) return nullptr;
    meshes_.push_back(std::move(data));
    ++meshVersion_;
    WakeAll();
    return meshes_.back().get();
}

void NavMeshWorld::RemoveNavMesh(NavMeshData* data) {
    auto it = std::find_if(meshes_.begin(), meshes_.end(), [&](const auto& m) { return m.get() == data; });
    if (it == meshes_.end()) return;
    // This has to come before the erase, which frees the mesh: a place left behind would dangle.
    // Sleeping and held agents are covered too, because agents_ lists them all.
    for (auto* a : agents_) {
        if (a->place_.mesh == data) {
            a->place_ = {};
            a->ResetPath();
            a->velocity_ = {};
        }
    }
    meshes_.erase(it);
    ++meshVersion_;
    WakeAll();
}

void NavMeshWorld::WakeAll() {
    // Walks agents_ and not awake_, because WakeAgent inserts into awake_ and would invalidate an
    // iteration over it. Agents already awake are passed over there.
    for (auto* a : agents_) WakeAgent(a);
    World::Get().WakeAllResting();
}

void NavMeshWorld::Sleep(NavMeshAgent* agent) {
    if (agent->world_ != this || agent->asleep_) return;
    auto it = std::find(awake_.begin(), awake_.end(), agent);
    // Erasing in place keeps awake_ sorted by stepOrder_, which the binary search in WakeAgent
    // relies on.
    if (it != awake_.end()) awake_.erase(it);
    agent->asleep_ = true;
    // The agent's address is the tag, which OnTransformChanged casts back to wake exactly this
    // agent when its transform changes.
    agent->transform()->Watch(this, reinterpret_cast<uintptr_t>(agent));
}

// Marks the agent asleep like Sleep does, but sets held_ and puts no watch on the transform.
// WakeAgent reads held_ to choose between catching up and unwatching.
void NavMeshWorld::Hold(NavMeshAgent* agent) {
    if (agent->world_ != this || agent->asleep_) return;
    auto it = std::find(awake_.begin(), awake_.end(), agent);
    if (it != awake_.end()) awake_.erase(it);
    agent->asleep_ = true;
    agent->held_ = true;
}

void NavMeshWorld::WakeAgent(NavMeshAgent* agent) {
    if (agent->world_ != this || !agent->asleep_) return;
    if (agent->held_) {
        // It walked on while held: bring it to the present before anything changes it.
        agent->CatchUp();
        agent->held_ = false;
    } else {
        agent->transform()->Unwatch(this, reinterpret_cast<uintptr_t>(agent));
    }
    agent->asleep_ = false;
    // Puts the agent back at its joining position, so resting does not change the stepping order:
    // with orders 1, 4 and 7 awake, waking 5 inserts it before 7.
    auto at = std::lower_bound(awake_.begin(), awake_.end(), agent, [](const NavMeshAgent* a, const NavMeshAgent* b) {
        return a->stepOrder_ < b->stepOrder_;
    });
    awake_.insert(at, agent);
}

void NavMeshWorld::OnTransformChanged(Transform&, uintptr_t tag) { WakeAgent(reinterpret_cast<NavMeshAgent*>(tag)); }

void NavMeshWorld::AddAgent(NavMeshAgent* agent) {
    if (!agent || agent->world_ == this) return;
    if (agent->world_) agent->world_->RemoveAgent(agent);
    agent->world_ = this;
    // Numbers only grow, so appending to awake_ below keeps it sorted. An agent that leaves and
    // rejoins gets a new number and goes to the end.
    agent->stepOrder_ = ++nextStepOrder_;
    agent->asleep_ = false;
    agent->held_ = false;
    // Stamped with the present clock, the same mark StepAgents leaves after a step, so time from
    // before it joined does not count as unstepped.
    agent->steppedAt_ = elapsed_;
    agents_.push_back(agent);
    awake_.push_back(agent);
}

void NavMeshWorld::RemoveAgent(NavMeshAgent* agent) {
    if (!agent || agent->world_ != this) return;
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
    if (agent->asleep_) {
        agent->asleep_ = false;
        agent->held_ = false;
        if (Transform* t = agent->transform()) t->Unwatch(this, reinterpret_cast<uintptr_t>(agent));
    } else {
        awake_.erase(std::remove(awake_.begin(), awake_.end(), agent), awake_.end());
    }
    agent->world_ = nullptr;
    agent->place_ = {};
}

// Height is ignored apart from having to be finite. On failure `place` is left as it was.
bool NavMeshWorld::FindPlace(const Vector3& point, float distance, int areaMask, Place& place) const {
    // Written as !(distance >= 0) so that NaN is refused along with negative values.
    if (!Finite(point) || !(distance >= 0) || !std::isfinite(distance) || meshes_.empty()) return false;
    const dtQueryFilter& filter = FilterFor(areaMask);
    bool found = false;
    for (const auto& m : meshes_) {
        Vector2 lo = m->boundsMin(), hi = m->boundsMax();
        // A cheap rejection before the polygon search. The bounds are in plane space, so their y
        // is compared with the point's z.
        if (point.x < lo.x - distance || point.x > hi.x + distance || point.z < lo.y - distance ||
            point.z > hi.y + distance) {
            continue;
        }
        float center[3] = {point.x, 0, point.z};
        // Half sizes of the search box. The 0.01 floor keeps the box from collapsing when distance
        // is 0.
        float ext[3] = {std::max(distance, 0.01f), 1.5f, std::max(distance, 0.01f)};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(m->query()->findNearestPoly(center, ext, &filter, &ref, nearest)) || !ref) continue;
        float d = PlaneDistance(nearest[0], nearest[2], point.x, point.z);
        // The search box is square but the limit is a radius: with distance 1, a point offset by
        // (0.9, 0.9) can be found in the box yet lies about 1.27 away.
        if (d > distance) continue;
        // Strictly nearer is required, so on a tie the mesh added first wins.
        if (!found || d < place.distance) {
            place = {m.get(), ref, {nearest[0], 0, nearest[2]}, d};
            found = true;
        }
    }
    return found;
}

bool NavMeshWorld::PlanPath(const Place& from, const Vector3& target, int areaMask, NavMeshPath& path) const {
    if (!from.mesh || !Finite(target)) return false;
    Place to;
    if (!FindPlace(target, snapDistance, areaMask, to)) return false;
    const dtQueryFilter& filter = FilterFor(areaMask);
    dtNavMeshQuery* q = from.mesh->query();
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    float start[3] = {from.point.x, 0, from.point.z};
    float end[3] = {to.point.x, 0, to.point.z};
    bool partial = false;
    if (to.mesh != from.mesh) {
        // Another mesh cannot be reached: head for the point of this mesh nearest to the target's place.
        Place near;
        // The start lies on this mesh, so a box reaching as far as the start has mesh within it to
        // find.
        float reach = std::hypot(to.point.x - from.point.x, to.point.z - from.point.z);
        if (!FindPlaceOn(from.mesh, to.point, reach, areaMask, near)) return false;
        to = near;
        end[0] = near.point.x, end[2] = near.point.z;
        partial = true;
    }
    dtStatus status = q->findPath(from.ref, to.ref, start, end, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    // Comparing the last polygon also catches a corridor cut off at kMaxPathPolys, which ends
    // short of the goal.
    if ((status & DT_PARTIAL_RESULT) || polys[count - 1] != to.ref) {
        partial = true;
        float target3[3] = {target.x, 0, target.z};
        // Moves the end onto the last polygon reached, as near the wanted target as that polygon
        // allows, so the corner search below ends inside the corridor.
        q->closestPointOnPoly(polys[count - 1], target3, end, nullptr);
    }
    float straight[kMaxCorners * 3];
    int corners = 0;
    if (dtStatusFailed(
            q->findStraightPath(start, end, polys, count, straight, nullptr, nullptr, &corners, kMaxCorners)) ||
        corners == 0) {
        return false;
    }
    // The path is first touched here, so each failure above leaves the caller's old path intact.
    path.corners.clear();
    for (int i = 0; i < corners; ++i) path.corners.push_back({straight[i * 3], 0, straight[i * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshWorld::FindPlaceOn(NavMeshData* mesh, const Vector3& point, float distance, int areaMask,
                               Place& place) const {
    const dtQueryFilter& filter = FilterFor(areaMask);
    float center[3] = {point.x, 0, point.z};
    float ext[3] = {std::max(distance, 0.01f), 1.5f, std::max(distance, 0.01f)};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(mesh->query()->findNearestPoly(center, ext, &filter, &ref, nearest)) || !ref) return false;
    place = {mesh, ref, {nearest[0], 0, nearest[2]}, PlaneDistance(nearest[0], nearest[2], point.x, point.z)};
    return true;
}

bool NavMeshWorld::MoveAlongSurface(Place& place, const Vector3& to, int areaMask) const {
    if (!place.mesh || !Finite(to)) return false;
    const dtQueryFilter& filter = FilterFor(areaMask);
    float start[3] = {place.point.x, 0, place.point.z};
    float end[3] = {to.x, 0, to.z};
    float result[3];
    dtPolyRef visited[16];
    int nvisited = 0;
    if (dtStatusFailed(
            place.mesh->query()->moveAlongSurface(place.ref, start, end, &filter, result, visited, &nvisited, 16))) {
        return false;
    }
    // Reference and point must change together: the next query starts from this polygon and
    // expects the point to be on it.
    if (nvisited > 0) place.ref = visited[nvisited - 1];
    place.point = {result[0], 0, result[2]};
    return true;
}

bool NavMeshWorld::FindClosestPoint(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) const {
    hit = {};
    Place place;
    if (!FindPlace(point, maxDistance, areaMask, place)) return false;
    hit.position = place.point;
    hit.normal = {0, 1, 0};
    hit.distance = place.distance;
    hit.mask = AreaMaskOf(place.mesh, place.ref);
    hit.hit = true;
    return true;
}

bool NavMeshWorld::Raycast(const Vector3& start, const Vector3& end, NavMeshHit& hit, int areaMask) const {
    // True means blocked. A start off the mesh, a non-finite end and a failed query are all
    // reported as a block at the start with distance 0.
    hit = {};
    Place place;
    if (!Finite(end) || !FindPlace(start, snapDistance, areaMask, place)) {
        hit.position = start;
        hit.hit = true;
        return true;
    }
    const dtQueryFilter& filter = FilterFor(areaMask);
    float s[3] = {place.point.x, 0, place.point.z};
    float e[3] = {end.x, 0, end.z};
    float t = 0;
    float normal[3] = {0, 0, 0};
    dtPolyRef visited[kMaxPathPolys];
    int nvisited = 0;
    if (dtStatusFailed(
            place.mesh->query()->raycast(place.ref, s, e, &filter, &t, normal, visited, &nvisited, kMaxPathPolys))) {
        hit.position = start;
        hit.hit = true;
        return true;
    }
    // t is the fraction of the line covered before a wall, and FLT_MAX means none was met. From x
    // = 0 to x = 10 with t = 0.25, the hit is at x = 2.5 with distance 2.5, measured from the
    // snapped start.
    if (t == FLT_MAX || t >= 1.0f) return false;
    hit.position = {s[0] + (e[0] - s[0]) * t, 0, s[2] + (e[2] - s[2]) * t};
    hit.normal = {normal[0], 0, normal[2]};
    hit.distance = PlaneDistance(s[0], s[2], e[0], e[2]) * t;
    hit.mask = nvisited > 0 ? AreaMaskOf(place.mesh, visited[nvisited - 1]) : 0;
    hit.hit = true;
    return true;
}

bool NavMeshWorld::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) const {
    Place from;
    if (!FindPlace(source, snapDistance, areaMask, from)) return false;
    return PlanPath(from, target, areaMask, path);
}

void NavMeshWorld::StepAgents(float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) return;
    elapsed_ += dt;
    // Stepping can put agents to sleep, wake or remove them, which edits awake_, so the loop runs
    // over a copy. The world_ check skips agents that left during the loop, and one woken from
    // outside the copy is first stepped in the next call.
    std::vector<NavMeshAgent*> agents = awake_;
    for (auto* a : agents) {
        if (a->world_ != this) continue;
        a->Step(dt);
        a->steppedAt_ = elapsed_;
        if (a->stepsOnRequest_ && !a->asleep_ && a->CanBeHeld()) Hold(a);
    }
    SeparateAgents();
}

void NavMeshWorld::SeparateAgents() {
    separation_.Clear();
    crowd_.clear();
    // Sleepers are out of the crowd: the awake agents hold every member.
    for (NavMeshAgent* a : awake_) {
        if (a->world_ != this || !a->place_.mesh || !a->inCrowd_ || !a->isActiveAndEnabled() ||
            a->obstacleAvoidanceType == ObstacleAvoidanceType::NoObstacleAvoidance)
            continue;
        // Tells the separation which bodies are under way: having a path is enough, even at zero
        // velocity.
        const bool moving = a->hasPath_ || a->velocity_.x != 0 || a->velocity_.z != 0;
        separation_.Add({a->place_.point.x, a->place_.point.z}, std::max(0.0f, a->radius), moving);
        // Added in step with separation_, so crowd_[i] and bodies[i] are the same agent when the
        // results are read back.
        crowd_.push_back(a);
    }
    if (crowd_.size() < 2) return;
    separation_.Resolve();
    for (size_t i = 0; i < crowd_.size(); ++i) {
        NavMeshAgent* a = crowd_[i];
        const Vector2 p = separation_.bodies[i].position;
        // Agents that were not pushed are skipped, which spares their transforms a needless write.
        if (p.x == a->place_.point.x && p.y == a->place_.point.z) continue;
        // The push is walked over the surface instead of being applied directly, so separation
        // cannot shove an agent through a wall. The transform then takes the reached x and z and
        // keeps its own height.
        MoveAlongSurface(a->place_, {p.x, a->place_.point.y, p.y}, a->areaMask);
        Transform* t = a->transform();
        const Vector3 at{a->place_.point.x, t->position().y, a->place_.point.z};
        t->SetPosition(at);
        a->lastWritten_ = at;
        a->hasWritten_ = true;
        a->UpdateRemaining(a->place_.point);
    }
}

void NavMeshWorld::Update(double dt) { StepAgents(static_cast<float>(dt)); }

bool NavMesh::FindClosestPoint(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    auto* w = NavMeshWorld::Get(SceneManager::GetActiveScene());
    hit = {};
    return w && w->FindClosestPoint(point, hit, maxDistance, areaMask);
}

bool NavMesh::Raycast(const Vector3& start, const Vector3& end, NavMeshHit& hit, int areaMask) {
    auto* w = NavMeshWorld::Get(SceneManager::GetActiveScene());
    hit = {};
    if (!w) {
        // Without a world the line counts as blocked at the start, matching what
        // NavMeshWorld::Raycast reports for a start off the mesh.
        hit.position = start;
        hit.hit = true;
        return true;
    }
    return w->Raycast(start, end, hit, areaMask);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, int areaMask, NavMeshPath& path) {
    auto* w = NavMeshWorld::Get(SceneManager::GetActiveScene());
    return w && w->CalculatePath(source, target, areaMask, path);
}

}  // namespace engine
