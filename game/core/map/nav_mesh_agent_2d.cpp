/*
 * Keeps an actor on the x, y plane in step with a proxy object that an engine agent moves in
 * navigation space. Awake makes the proxy; settings, queries and orders then pass through to its
 * agent, and defaults answer while there is none. LateUpdate copies the proxy's place to the
 * object or, when other code moved the object, takes the proxy there; lastWritten_ tells the two
 * cases apart. An object with a dynamic body is moved through that body in FixedUpdate instead.
 */
#include "game/core/map/nav_mesh_agent_2d.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Position and normal both lose their height: a position of (3, 0.2, 5) becomes (3, 5), and a
// normal pointing straight up becomes (0, 0).
NavHit2D ToPlaneHit(const engine::NavMeshHit& h) {
    NavHit2D out;
    out.position = NavPlane2D::ToPlane(h.position);
    out.normal = NavPlane2D::ToPlane(h.normal);
    out.distance = h.distance;
    out.mask = h.mask;
    out.hit = h.hit;
    return out;
}

}  // namespace

bool NavQuery2D::FindClosestPoint(Vector2 point, NavHit2D& hit, float maxDistance, int areaMask) {
    engine::NavMeshHit h;
    if (!engine::NavMesh::FindClosestPoint(NavPlane2D::ToNavSpace(point), h, maxDistance, areaMask)) {
        // Cleared so that a hit reused from an earlier query does not keep its old values.
        hit = {};
        return false;
    }
    hit = ToPlaneHit(h);
    return true;
}

bool NavQuery2D::TraceLine(Vector2 start, Vector2 end, NavHit2D& hit, int areaMask) {
    engine::NavMeshHit h;
    if (!engine::NavMesh::Raycast(NavPlane2D::ToNavSpace(start), NavPlane2D::ToNavSpace(end), h, areaMask)) {
        // For a line that is not blocked, whatever the engine wrote to h is dropped, so the caller
        // gets no end point or distance.
        hit = {};
        return false;
    }
    hit = ToPlaneHit(h);
    return true;
}

NavMeshAgent2D::~NavMeshAgent2D() = default;

// Either lookup may find nothing: without a body the object follows the proxy directly, and
// without a collider the allowed gap is a fixed 2.
void NavMeshAgent2D::Awake() {
    CreateProxy();
    body = GetComponent<engine::Rigidbody2D>();
    footprint = GetComponent<engine::Collider2D>();
}

void NavMeshAgent2D::CreateProxy() {
    engine::Scene* s = scene();
    // Without a scene no proxy is made and the methods below answer with their defaults. The
    // second test keeps a repeated call from making another proxy.
    if (!s || proxy_) return;
    engine::GameObject* go = s->CreateGameObject(ProxyName);
    // Placed before the agent is added, so the agent starts where the actor stands: an actor at
    // (4, 7, -1) gets its proxy at (4, 0, 7).
    go->transform()->SetPosition(NavPlane2D::ToNavSpace(Vector2(transform()->position())));
    proxy_ = go;
    engine::NavMeshAgent* a = go->AddComponent<engine::NavMeshAgent>();
    a->speed = _speed;
    a->angularSpeed = _angularSpeed;
    a->acceleration = _acceleration;
    a->stoppingDistance = _stoppingDistance;
    a->autoBraking = _autoBraking;
    a->radius = _radius;
    a->obstacleAvoidanceType = _quality;
    a->avoidancePriority = _priority;
    a->autoRepath = _autoRepath;
    proxyAgent = a;
    // The starting point for the first LateUpdate; without it an actor standing away from the
    // origin would look as if other code had moved it.
    lastWritten_ = transform()->position();
}

void NavMeshAgent2D::OnEnable() {
    if (proxyAgent) proxyAgent->SetEnabled(true);
}

// The agent sits on another object, so disabling this component stops it only because the call is
// passed on.
void NavMeshAgent2D::OnDisable() {
    if (proxyAgent) proxyAgent->SetEnabled(false);
}

// The proxy is an object of its own in the scene and would outlive the actor without this.
void NavMeshAgent2D::OnDestroy() {
    if (proxy_) engine::Object::Destroy(proxy_.get());
}

Vector2 NavMeshAgent2D::destination() const {
    return proxyAgent ? NavPlane2D::ToPlane(proxyAgent->destination()) : Vector2{};
}
void NavMeshAgent2D::SetDestination(Vector2 target) {
    if (proxyAgent) proxyAgent->SetDestination(NavPlane2D::ToNavSpace(target));
}
Vector2 NavMeshAgent2D::velocity() const {
    return proxyAgent ? NavPlane2D::ToPlane(proxyAgent->velocity()) : Vector2{};
}
void NavMeshAgent2D::SetVelocity(Vector2 v) {
    if (proxyAgent) proxyAgent->SetVelocity(NavPlane2D::ToNavSpace(v));
}
// Can differ from the object's position between two passes, or while a dynamic body lags behind.
// Without a proxy it is the object's own position, so the two never count as separated.
Vector2 NavMeshAgent2D::truePosition() const {
    return proxy_ ? NavPlane2D::ToPlane(proxy_->transform()->position()) : Vector2(transform()->position());
}
NavPath2D NavMeshAgent2D::path() const {
    NavPath2D p;
    if (!proxyAgent) return p;
    for (const Vector3& c : proxyAgent->path().corners) p.corners.push_back(NavPlane2D::ToPlane(c));
    p.status = proxyAgent->path().status;
    return p;
}

// Each use makes a getter and a setter over one field of the proxy's agent. Setting an equal value
// returns early and does not wake the agent; a changed one calls WakeUp before the field is
// written. Without an agent the getter gives the fallback and the setter drops the value, so a
// SetSpeed before Awake has no effect: CreateProxy reads _speed, which no setter changes.
#define TAMER_AGENT_PROPERTY(Type, getter, setter, field, fallback)                           \
    Type NavMeshAgent2D::getter() const { return proxyAgent ? proxyAgent->field : fallback; } \
    void NavMeshAgent2D::setter(Type v) {                                                     \
        if (!proxyAgent || proxyAgent->field == v) return;                                    \
        proxyAgent->WakeUp();                                                                 \
        proxyAgent->field = v;                                                                \
    }
TAMER_AGENT_PROPERTY(float, speed, SetSpeed, speed, _speed)
TAMER_AGENT_PROPERTY(float, angularSpeed, SetAngularSpeed, angularSpeed, _angularSpeed)
TAMER_AGENT_PROPERTY(float, acceleration, SetAcceleration, acceleration, _acceleration)
TAMER_AGENT_PROPERTY(float, stoppingDistance, SetStoppingDistance, stoppingDistance, _stoppingDistance)
TAMER_AGENT_PROPERTY(float, radius, SetRadius, radius, _radius)
TAMER_AGENT_PROPERTY(bool, autoBraking, SetAutoBraking, autoBraking, _autoBraking)
TAMER_AGENT_PROPERTY(bool, autoRepath, SetAutoRepath, autoRepath, _autoRepath)
TAMER_AGENT_PROPERTY(bool, isStopped, SetIsStopped, isStopped, false)
TAMER_AGENT_PROPERTY(engine::ObstacleAvoidanceType, obstacleAvoidanceType, SetObstacleAvoidanceType,
                     obstacleAvoidanceType, _quality)
TAMER_AGENT_PROPERTY(int, avoidancePriority, SetAvoidancePriority, avoidancePriority, _priority)
#undef TAMER_AGENT_PROPERTY
bool NavMeshAgent2D::inCrowd() const { return proxyAgent ? proxyAgent->inCrowd() : true; }
void NavMeshAgent2D::SetInCrowd(bool v) {
    if (proxyAgent) proxyAgent->SetInCrowd(v);
}

bool NavMeshAgent2D::stepsOnRequest() const { return proxyAgent && proxyAgent->stepsOnRequest(); }
void NavMeshAgent2D::SetStepsOnRequest(bool v) {
    if (proxyAgent) proxyAgent->SetStepsOnRequest(v);
}
// Does nothing unless the agent is held. The copy at the end also updates lastWritten_, so the
// next LateUpdate does not take this move for one made by other code.
void NavMeshAgent2D::CatchUp() {
    if (!proxyAgent || !proxyAgent->isHeld()) return;
    proxyAgent->CatchUp();
    // The object follows at once, unless other code placed it (the late pass then takes the proxy there).
    if (proxy_ && FollowsProxy() && Vector2::Distance(Vector2(transform()->position()), Vector2(lastWritten_)) <= 1e-4f)
        CopyProxyPosition();
}
bool NavMeshAgent2D::hasPath() const { return proxyAgent && proxyAgent->hasPath(); }
bool NavMeshAgent2D::pathPending() const { return proxyAgent && proxyAgent->pathPending(); }
bool NavMeshAgent2D::isPathStale() const { return proxyAgent && proxyAgent->isPathStale(); }
bool NavMeshAgent2D::isOnNavMesh() const { return proxyAgent && proxyAgent->isOnNavMesh(); }
engine::NavMeshPathStatus NavMeshAgent2D::pathStatus() const {
    return proxyAgent ? proxyAgent->pathStatus() : engine::NavMeshPathStatus::PathInvalid;
}
// Zero also stands for having no agent, so it does not prove arrival by itself.
float NavMeshAgent2D::remainingDistance() const { return proxyAgent ? proxyAgent->remainingDistance() : 0.0f; }

bool NavMeshAgent2D::Warp(Vector2 position) {
    if (!proxyAgent || !proxyAgent->Warp(NavPlane2D::ToNavSpace(position))) return false;
    const Vector3 p = transform()->position();
    // The object keeps its own z, which the conversion to navigation space does not carry.
    transform()->SetPosition({position.x, position.y, p.z});
    // Recorded as this component's own write; otherwise the next LateUpdate would see a foreign
    // move and warp the proxy again.
    lastWritten_ = transform()->position();
    return true;
}

void NavMeshAgent2D::ResetPath() {
    if (proxyAgent) proxyAgent->ResetPath();
}

// On false, out keeps whatever it held before, so check the result first.
bool NavMeshAgent2D::CalculatePath(Vector2 target, NavPath2D& out) const {
    engine::NavMeshPath planned;
    if (!proxyAgent || !proxyAgent->CalculatePath(NavPlane2D::ToNavSpace(target), planned)) return false;
    out.corners.clear();
    for (const Vector3& c : planned.corners) out.corners.push_back(NavPlane2D::ToPlane(c));
    out.status = planned.status;
    return true;
}

bool NavMeshAgent2D::IsSeparatedFromBody() const {
    float gap = 2.0f;
    if (footprint) {
        const engine::Bounds b = footprint->bounds();
        // The longer side decides: extents of 0.5 and 0.3 allow a gap of 2.0 * 0.5 = 1.0.
        gap = 2.0f * std::max(b.extents.x, b.extents.y);
    }
    return Vector2::Distance(Vector2(transform()->position()), truePosition()) > gap;
}

// True when the transform may be written directly. A dynamic body is left to physics, which can
// hold it back from the proxy.
bool NavMeshAgent2D::FollowsProxy() const { return !body || body->isKinematic; }

void NavMeshAgent2D::CopyProxyPosition() {
    const Vector3 p = transform()->position();
    const Vector2 to = truePosition();
    transform()->SetPosition({to.x, to.y, p.z});
    // Read back from the transform, so later comparisons use the position it really reports.
    lastWritten_ = transform()->position();
}

void NavMeshAgent2D::LateUpdate() {
    if (!proxy_) return;
    // Neither the object nor its proxy moved since the last pass left the one on the other (or, off every mesh,
    // since the proxy last failed to find a place there with the same meshes): this pass would change nothing.
    if (transform()->version() == seenVersion_ && proxy_->transform()->version() == seenProxyVersion_) {
        // Nothing to do until one of the two moves (or the meshes change): off the frame lists until then.
        if (seenOffMesh_ ? proxyAgent && proxyAgent->worldMeshVersion() == seenMeshVersion_ && !isOnNavMesh()
                         : FollowsProxy() && isOnNavMesh()) {
            if (!body) RestUntilMoved(transform(), proxy_->transform());
            return;
        }
    }
    // Forgotten first, so unless a branch below records them again the next pass runs in full.
    seenVersion_ = seenProxyVersion_ = kUnseen;
    const Vector3 here = transform()->position();
    // Placed by other code (or standing where no mesh is): the proxy joins the object instead.
    if (Vector2::Distance(Vector2(here), Vector2(lastWritten_)) > 1e-4f || !isOnNavMesh()) {
        // Read before the proxy is placed and given back afterwards, so the agent goes on with the
        // same velocity.
        const Vector2 keep = velocity();
        bool placed = proxyAgent && proxyAgent->Warp(NavPlane2D::ToNavSpace(Vector2(here)));
        if (!placed) proxy_->transform()->SetPosition(NavPlane2D::ToNavSpace(Vector2(here)));
        SetVelocity(keep);
        lastWritten_ = here;
        // Only an agent without velocity is recorded here; one still moving gets the full pass
        // again. The mesh version is kept so that changed meshes lead to another try.
        if (!placed && proxyAgent && velocity() == Vector2{}) {
            seenOffMesh_ = true;
            seenMeshVersion_ = proxyAgent->worldMeshVersion();
            seenVersion_ = transform()->version();
            seenProxyVersion_ = proxy_->transform()->version();
        }
        return;
    }
    seenOffMesh_ = false;
    const bool follows = FollowsProxy();
    if (follows) CopyProxyPosition();
    // When follows is true the copy above has just closed the gap, so this catches a dynamic body
    // that its proxy left behind, say by 1.2 with 1.0 allowed. The path is dropped and the proxy
    // returns to the object.
    if (IsSeparatedFromBody()) {
        ResetPath();
        proxy_->transform()->SetPosition(NavPlane2D::ToNavSpace(Vector2(transform()->position())));
        engine::Log::Debug("stopped agent because of collision in 2D plane");
    } else if (follows) {
        // Taken after the copy, so this pass's own write does not count as a move next time.
        seenVersion_ = transform()->version();
        seenProxyVersion_ = proxy_->transform()->version();
    }
}

void NavMeshAgent2D::FixedUpdate() {
    if (!proxy_ || FollowsProxy()) return;
    // FollowsProxy is true without a body, so body is set here.
    body->MovePosition(truePosition());
}

// These are the starting values CreateProxy hands to the agent. Values changed here later do not
// reach an agent already made, and values set on the agent do not show up here.
void NavMeshAgent2D::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("_speed", _speed);
    v.Field("_angularSpeed", _angularSpeed);
    v.Field("_acceleration", _acceleration);
    v.Field("_stoppingDistance", _stoppingDistance);
    v.Field("_autoBraking", _autoBraking);
    v.Field("_radius", _radius);
    v.Field("_quality", _quality);
    v.Field("_priority", _priority);
    v.Field("_autoRepath", _autoRepath);
}

}  // namespace game
