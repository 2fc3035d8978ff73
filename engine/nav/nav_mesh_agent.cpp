/*
 * Moves an object over a navigation mesh, either frame by frame in Step or over a long stretch of
 * time in Walk. SetDestination only records a target; the next Step turns it into corners through
 * Plan, then steers, slides along the surface and writes the transform. Both ways of moving share
 * the mesh place, the current corner and the last written position, and a transform that differs
 * from that position makes them look the place up again. An agent with nothing to do asks the
 * world to let it sleep, so calls that change its state wake it.
 */
#include "engine/nav/nav_mesh_agent.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace engine {

namespace {

float PlaneDistance(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Moves by at most maxDelta and lands exactly on the target when it is that close. From (0, 0, 0)
// toward (3, 0, 4), which is 5 away, a maxDelta of 1 gives (0.6, 0, 0.8). The zero test keeps the
// division below valid.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
    Vector3 d = target - current;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= maxDelta || len == 0) return target;
    return current + d * (maxDelta / len);
}

constexpr float kArriveEpsilon = 1e-3f;

struct Pace {
    float distance = 0;
    float speed = 0;
    bool arrived = false;
};

// How far an agent gets over `room` (the way left to its stop) in `time`, from speed v0: it changes speed toward
// its own at `accel`, and with braking slows to a halt at the stop, as the frame steps do (without braking it
// stops dead there). The continuous form of Step's pace, for walking a long time in one go.
Pace PaceOver(float time, float v0, float speed, float accel, bool braking, float room) {
    // The result has three phases: change speed to the peak (tA, dA), hold it (tB, dB), brake to
    // zero (tC, dC). From rest with speed 3.5, accel 8 and room 10, the first phase takes 0.4375 s
    // and covers 0.77; after 1 s the agent is 0.77 + 3.5 * 0.5625 = 2.73 along.
    speed = std::max(0.0f, speed);
    if (room <= kArriveEpsilon) return {room, 0, true};
    if (speed <= 0) return {};
    if (accel <= 0) {
        const float d = speed * time;
        return d >= room - kArriveEpsilon ? Pace{room, 0, true} : Pace{d, speed, false};
    }
    // The speed held before braking: its own, or on a short way the one where speeding up meets slowing down.
    const float peak = braking ? std::min(speed, std::sqrt(accel * room + 0.5f * v0 * v0)) : speed;
    // fabs lets the same formulas serve an agent that starts faster than its peak and has to slow
    // down to it.
    const float tA = std::fabs(peak - v0) / accel;
    const float dA = 0.5f * (v0 + peak) * tA;
    const float tC = braking ? peak / accel : 0.0f;
    const float dC = braking ? 0.5f * peak * tC : 0.0f;
    const float dB = std::max(0.0f, room - dA - dC);
    const float tB = peak > 0 ? dB / peak : 0.0f;
    Pace p;
    if (time <= tA) {
        p.speed = v0 + (peak >= v0 ? accel : -accel) * time;
        p.distance = 0.5f * (v0 + p.speed) * time;
    } else if (time <= tA + tB) {
        p.speed = peak;
        p.distance = dA + peak * (time - tA);
    } else if (time < tA + tB + tC) {
        const float t = time - tA - tB;
        p.speed = peak - accel * t;
        p.distance = dA + dB + 0.5f * (peak + p.speed) * t;
    } else {
        // Time has outlasted all phases, so the whole way is done; the check below turns this into
        // an arrival with speed 0.
        p.distance = room;
    }
    if (p.distance >= room - kArriveEpsilon) return {room, 0, true};
    return p;
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (world_) world_->RemoveAgent(this);
}

// TryPlace does nothing without a world, so joining the world comes first.
void NavMeshAgent::OnEnable() {
    if (Scene* s = scene()) {
        if (auto* w = NavMeshWorld::Get(*s)) {
            w->AddAgent(this);
            TryPlace();
        }
    }
}

void NavMeshAgent::OnDisable() {
    ResetPath();
    velocity_ = {};
    if (world_) world_->RemoveAgent(this);
}

// A failed search is recorded as well: mesh version and position are stored either way, so Step
// does not search again until the object is moved or the meshes change.
void NavMeshAgent::TryPlace() {
    if (!world_) return;
    Vector3 pos = transform()->position();
    NavMeshWorld::Place p;
    if (world_->FindPlace(pos, world_->snapDistance, areaMask, p)) {
        place_ = p;
    } else {
        place_ = {};
    }
    placedMeshVersion_ = world_->meshVersion();
    lastWritten_ = pos;
    hasWritten_ = true;
}

void NavMeshAgent::WakeUp() {
    if (world_) world_->WakeAgent(this);
}

void NavMeshAgent::SetStepsOnRequest(bool value) {
    if (stepsOnRequest_ == value) return;
    stepsOnRequest_ = value;
    // A held agent gets no frame steps, so it has to be woken when holding is switched off.
    if (!value && held_ && world_) world_->WakeAgent(this);
}

void NavMeshAgent::CatchUp() {
    if (!held_ || !world_) return;
    const double gone = world_->elapsed() - steppedAt_;
    // Stored before walking, so a second call at the same world time finds no time gone and does
    // not walk twice.
    steppedAt_ = world_->elapsed();
    if (gone > 0) Walk(static_cast<float>(gone));
}

// A pending plan needs a Step to run it, and an agent still slowing down without an active path
// needs Steps to reach zero. Walking an active path or standing still can be made up later by
// Walk.
bool NavMeshAgent::CanBeHeld() const {
    if (pathPending_) return false;
    if (hasPath_ && !isStopped) return true;
    return velocity_ == Vector3{};
}

void NavMeshAgent::Walk(float time) {
    Transform* t = transform();
    if (!world_ || !t) return;
    const Vector3 pos = t->position();
    // Height is left out of the comparison because the agent keeps the object's y as it finds it;
    // a change in y alone does not count as being moved.
    if (placedMeshVersion_ != world_->meshVersion() || !hasWritten_ || std::fabs(pos.x - lastWritten_.x) > 1e-4f ||
        std::fabs(pos.z - lastWritten_.z) > 1e-4f) {
        TryPlace();
    }
    if (!place_.mesh || !hasPath_ || isStopped || path_.corners.empty()) {
        velocity_ = {};
        return;
    }
    UpdateRemaining(place_.point);
    const float room = std::max(0.0f, remainingDistance_ - stoppingDistance);
    // Only the speed along the way counts: a sideways one is turned away first.
    const Vector3 toCorner = path_.corners[corner_] - place_.point;
    const float toCornerLen = std::hypot(toCorner.x, toCorner.z);
    // Projects the velocity on the direction to the corner: velocity (3, 0, 4) with the corner
    // straight along x counts as 3, and one pointing away counts as 0.
    const float along =
        toCornerLen > 0 ? std::max(0.0f, (velocity_.x * toCorner.x + velocity_.z * toCorner.z) / toCornerLen) : 0.0f;
    const Pace pace = PaceOver(time, along, speed, acceleration, autoBraking, room);
    float left = pace.distance;
    Vector3 heading{};
    // Spends the distance corner by corner. With 5 to go and legs of 3 and 4, the first leg is
    // walked whole, 2 remain, and the agent ends halfway along the second with corner_ on its end.
    while (left > 0) {
        const Vector3 from = place_.point;
        const Vector3 corner = path_.corners[corner_];
        const float d = PlaneDistance(from, corner);
        // A leg of zero length keeps the previous heading and avoids dividing by zero.
        if (d > 0) heading = Vector3{(corner.x - from.x) / d, 0, (corner.z - from.z) / d};
        if (d > left) {
            world_->MoveAlongSurface(place_, from + (corner - from) * (left / d), areaMask);
            break;
        }
        world_->MoveAlongSurface(place_, corner, areaMask);
        left -= d;
        if (corner_ + 1 >= path_.corners.size()) break;
        ++corner_;
    }
    velocity_ = pace.arrived ? Vector3{} : heading * pace.speed;
    const Vector3 at{place_.point.x, pos.y, place_.point.z};
    t->SetPosition(at);
    lastWritten_ = at;
    hasWritten_ = true;
    // Faces the last leg at once instead of turning at angularSpeed, which only switches turning
    // on or off here. atan2(x, z) makes yaw 0 face +z and yaw 90 face +x.
    if (angularSpeed > 0 && (heading.x != 0 || heading.z != 0)) {
        const Vector3 euler = t->eulerAngles();
        t->SetEulerAngles({euler.x, std::atan2(heading.x, heading.z) * Mathf::Rad2Deg, euler.z});
    }
    UpdateRemaining(place_.point);
}

void NavMeshAgent::SetInCrowd(bool value) {
    inCrowd_ = value;
    if (value && world_) world_->WakeAgent(this);
}

// Records the target and leaves the current path in use until the next Step plans. True therefore
// means the request was taken, not that a route exists.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!world_ || !Finite(target)) return false;
    world_->WakeAgent(this);
    // An agent without a place searches again here only if the meshes changed since its last
    // search.
    if (!place_.mesh && placedMeshVersion_ != world_->meshVersion()) TryPlace();
    if (!place_.mesh) {
        // Only a walk asked of an agent off the meshes is worth a word: actors are made at the origin and put in
        // their place afterwards, so where an agent stands before that says nothing.
        if (!warnedOffMesh_ && !world_->meshes().empty()) {
            warnedOffMesh_ = true;
            const Vector3 pos = transform()->position();
            Log::Warning("Navigation agent \"{}\" is not on a navigation mesh at ({}, {}).", name(), pos.x, pos.z);
        }
        return false;
    }
    destination_ = target;
    pathPending_ = true;
    return true;
}

// Motion stays in the ground plane, so the y part is dropped.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (!Finite(v)) return;
    velocity_ = {v.x, 0, v.z};
    if (world_) world_->WakeAgent(this);
}

Vector3 NavMeshAgent::steeringTarget() const {
    if (hasPath_ && corner_ < path_.corners.size()) return path_.corners[corner_];
    return transform() ? transform()->position() : Vector3{};
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!world_ || !Finite(position)) return false;
    NavMeshWorld::Place p;
    if (!world_->FindPlace(position, world_->snapDistance, areaMask, p)) return false;
    // Waking may first walk a held agent along its old path, so it happens before the place and
    // path are replaced. The search above fills a local, which leaves a refused warp without
    // effect.
    world_->WakeAgent(this);
    place_ = p;
    placedMeshVersion_ = world_->meshVersion();
    ResetPath();
    velocity_ = {};
    Vector3 at{p.point.x, position.y, p.point.z};
    transform()->SetPosition(at);
    lastWritten_ = at;
    hasWritten_ = true;
    return true;
}

// Leaves velocity_ alone: without a path the following Steps bring the agent to rest at its
// acceleration.
void NavMeshAgent::ResetPath() {
    path_.corners.clear();
    path_.status = NavMeshPathStatus::PathComplete;
    hasPath_ = false;
    pathPending_ = false;
    corner_ = 0;
    remainingDistance_ = 0;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& path) const {
    if (!world_ || !place_.mesh) return false;
    // Planned into a local so that the caller's path survives a failure.
    NavMeshPath planned;
    if (!world_->PlanPath(place_, target, areaMask, planned)) return false;
    path = std::move(planned);
    return true;
}

void NavMeshAgent::Plan() {
    pathPending_ = false;
    NavMeshPath planned;
    if (world_->PlanPath(place_, destination_, areaMask, planned) && !planned.corners.empty()) {
        path_ = std::move(planned);
        hasPath_ = true;
        // With two or more corners the walk heads for the second; a single corner is itself the
        // target.
        corner_ = path_.corners.size() > 1 ? 1 : 0;
    } else {
        path_.corners.clear();
        path_.status = NavMeshPathStatus::PathInvalid;
        hasPath_ = false;
        corner_ = 0;
    }
}

// Adds the straight distance to the current corner and the legs after it, all in the ground plane:
// 2 to the corner and legs of 3 and 4 give 9.
void NavMeshAgent::UpdateRemaining(const Vector3& position) {
    if (!hasPath_ || corner_ >= path_.corners.size()) {
        remainingDistance_ = 0;
        return;
    }
    float d = PlaneDistance(position, path_.corners[corner_]);
    for (size_t i = corner_ + 1; i < path_.corners.size(); ++i)
        d += PlaneDistance(path_.corners[i - 1], path_.corners[i]);
    remainingDistance_ = d;
}

void NavMeshAgent::Step(float dt) {
    Transform* t = transform();
    if (!world_ || !t) return;
    // Standing where the last step left it, with nothing to walk: the step would change nothing.
    if (restingAt_ == t->version() && !hasPath_ && !pathPending_ && velocity_ == Vector3{} &&
        placedMeshVersion_ == world_->meshVersion() && place_.mesh) {
        // Out of the crowd nothing pushes it either: it sleeps until something changes.
        if (!inCrowd_) world_->Sleep(this);
        // Inside the crowd the agent stays in the steps, since a neighbour can still push it and
        // change the transform version.
        return;
    }
    restingAt_ = kNotResting;
    Vector3 pos = t->position();
    // Moved by someone else, or the meshes changed: find the agent's place again.
    if (placedMeshVersion_ != world_->meshVersion() || !hasWritten_ || std::fabs(pos.x - lastWritten_.x) > 1e-4f ||
        std::fabs(pos.z - lastWritten_.z) > 1e-4f) {
        TryPlace();
    }
    if (!place_.mesh) {
        velocity_ = {};
        // The request ends as an invalid path, so a caller waiting on pathPending is not left
        // waiting.
        if (pathPending_) {
            pathPending_ = false;
            hasPath_ = false;
            path_.corners.clear();
            path_.status = NavMeshPathStatus::PathInvalid;
        }
        // Off every mesh it waits to be moved or for a mesh to come.
        if (!inCrowd_) world_->Sleep(this);
        return;
    }
    if (pathPending_) Plan();

    Vector3 here = place_.point;
    const bool last = hasPath_ && corner_ + 1 >= path_.corners.size();
    Vector3 desired{};
    bool arrived = false;
    if (hasPath_ && !isStopped) {
        // A corner closer than one frame's travel counts as reached, or the agent could overshoot
        // it and turn back. At speed 3.5 and dt 0.1 that is 0.35; the last corner is never skipped
        // this way.
        float reach = std::max(0.05f, std::hypot(velocity_.x, velocity_.z) * dt);
        while (corner_ + 1 < path_.corners.size() && PlaneDistance(here, path_.corners[corner_]) <= reach) ++corner_;
        UpdateRemaining(here);
        if (remainingDistance_ <= stoppingDistance + kArriveEpsilon) {
            arrived = true;
        } else {
            Vector3 to = path_.corners[corner_] - here;
            float len = std::hypot(to.x, to.z);
            float maxSpeed = std::max(0.0f, speed);
            if (autoBraking && acceleration > 0) {
                float brake = std::max(0.0f, remainingDistance_ - stoppingDistance);
                // The highest speed that can still brake to zero in the distance left, from v * v
                // = 2 * a * d: with acceleration 8 and 0.25 left it is 2.
                maxSpeed = std::min(maxSpeed, std::sqrt(2 * acceleration * brake));
            }
            if (len > 0) desired = Vector3{to.x / len, 0, to.z / len} * maxSpeed;
        }
    }
    if (arrived) {
        velocity_ = {};
        // Within a hair of the end: stand on it, so the distance left reads as none.
        const Vector3 end = path_.corners.back();
        if (stoppingDistance <= 0 && PlaneDistance(place_.point, end) > 0 &&
            world_->MoveAlongSurface(place_, end, areaMask)) {
            Vector3 at{place_.point.x, pos.y, place_.point.z};
            t->SetPosition(at);
            lastWritten_ = at;
            hasWritten_ = true;
            UpdateRemaining(place_.point);
        }
    } else if (acceleration > 0) {
        // A stopped agent, or one without a path, has a desired velocity of zero, so this same
        // line slows it to a halt.
        velocity_ = MoveTowards(velocity_, desired, acceleration * dt);
    } else {
        velocity_ = desired;
    }

    Vector3 step = velocity_ * dt;
    float stepLen = std::hypot(step.x, step.z);
    if (stepLen > 0) {
        if (hasPath_ && !isStopped && (last || corner_ + 1 >= path_.corners.size())) {
            // Do not run past the end (less the stopping distance).
            float room = std::max(0.0f, remainingDistance_ - stoppingDistance);
            if (stepLen > room) step = step * (room / stepLen);
        }
        Vector3 before = place_.point;
        world_->MoveAlongSurface(place_, before + step, areaMask);
        Vector3 moved = place_.point - before;
        // Velocity is taken from the distance really covered, so an agent held back by the mesh
        // edge loses the blocked part of its speed.
        if (dt > 0) velocity_ = Vector3{moved.x / dt, 0, moved.z / dt};
        Vector3 at{place_.point.x, pos.y, place_.point.z};
        t->SetPosition(at);
        lastWritten_ = at;
        hasWritten_ = true;
        if (angularSpeed > 0 && (moved.x != 0 || moved.z != 0)) {
            Vector3 euler = t->eulerAngles();
            float yaw = std::atan2(moved.x, moved.z) * Mathf::Rad2Deg;
            // Turns the short way round, limited per frame: 120 degrees a second at dt 0.05 allows
            // 6 degrees.
            float turn = std::clamp(Mathf::DeltaAngle(euler.y, yaw), -angularSpeed * dt, angularSpeed * dt);
            t->SetEulerAngles({euler.x, euler.y + turn, euler.z});
        }
    }
    UpdateRemaining(place_.point);
    if (hasPath_ && !isStopped && corner_ + 1 >= path_.corners.size() &&
        remainingDistance_ <= stoppingDistance + kArriveEpsilon) {
        velocity_ = {};
    }
    // Read after the position and rotation writes above, so the stored version is the one the next
    // Step will find if nobody touches the object.
    if (!hasPath_ && !pathPending_ && velocity_ == Vector3{}) restingAt_ = t->version();
    // Standing out of the crowd with nothing left to walk, the next steps would change nothing.
    const bool atEnd =
        !hasPath_ || (corner_ + 1 >= path_.corners.size() && remainingDistance_ <= stoppingDistance + kArriveEpsilon);
    if (!inCrowd_ && !pathPending_ && velocity_ == Vector3{} && atEnd) world_->Sleep(this);
}

// Covers the settings only; path, place and velocity are running state and are not visited here.
void NavMeshAgent::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("speed", speed);
    v.Field("angularSpeed", angularSpeed);
    v.Field("acceleration", acceleration);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("autoBraking", autoBraking);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("obstacleAvoidanceType", obstacleAvoidanceType);
    v.Field("avoidancePriority", avoidancePriority);
    v.Field("autoRepath", autoRepath);
    v.Field("areaMask", areaMask);
    v.Field("isStopped", isStopped);
}

}  // namespace engine

#include "engine/core/component_registry.hpp"

namespace engine {
void RegisterNavComponents() { ComponentRegistry::Register<NavMeshAgent>("NavMeshAgent"); }
}  // namespace engine
