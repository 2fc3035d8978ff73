#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "engine/core/frame_system.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform_watcher.hpp"
#include "engine/physics/shapes_2d.hpp"
#include "engine/physics/spatial_grid.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Scene;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;  // valid for the current call only
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// The 2D collision world of one scene: enabled colliders in a uniform hash grid, queries, trigger contacts and
// body moves at the fixed step. Registered as the scene's service and frame system (Get installs it on first use).
//
// Positions are read from the transforms at each fixed step and at the first query of each frame; a query also
// re-reads every collider it looks at, so an object moved since is never reported at its old place. One moved
// from far away into a query's area is seen from the next frame (or after SyncTransforms). The transforms tell
// the world when they change, so colliders standing still cost those reads nothing; and only the colliders
// re-read since the last step have their trigger contacts looked for again, so a crowd standing still costs
// the step nothing either.
class PhysicsWorld2D final : public FrameSystem, public TransformWatcher {
public:
    static constexpr int kAllLayers = -1;

    explicit PhysicsWorld2D(float cellSize = 4.0f);
    ~PhysicsWorld2D() override;
    PhysicsWorld2D(const PhysicsWorld2D&) = delete;
    PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

    // The world of a live scene, installed on first use (the scene kept across loads uses the active scene's).
    // Null for a holding scene.
    static PhysicsWorld2D* Get(Scene& scene);

    // Colliders overlapping the circle on the mask's layers, in the order they entered the world, written into
    // `results`; returns how many were written (at most its size; the rest are not seen).
    int OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask = kAllLayers);
    // Every collider the segment meets, nearest first (ties in registration order). `direction` need not be unit
    // length; an infinite distance is cut at the world's extent.
    std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                         int layerMask = kAllLayers);
    std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = kAllLayers);

    // Queries see triggers too unless this is false.
    bool queriesHitTriggers = true;

    // Reads every collider's place from its transform now.
    void SyncTransforms();
    // Moves the bodies, then begins and ends trigger contacts. The frame loop calls it at each fixed step.
    void Simulate();
    void FixedStep(double dt) override;

    size_t colliderCount() const { return liveCount_; }
    size_t contactCount() const { return contacts_.size(); }

    // Called by the components.
    void AddCollider(Collider2D* c);
    // `notify` false skips the exit messages (the collider is being torn down).
    void RemoveCollider(Collider2D* c, bool notify = true);
    void ColliderChanged(Collider2D* c);
    // The collider's shape is read again at the next sync.
    void MarkShapeDirty(Collider2D* c);
    void OnTransformChanged(Transform& transform, uintptr_t tag) override;
    void AddBody(Rigidbody2D* b);
    void RemoveBody(Rigidbody2D* b);

private:
    struct Proxy {
        Collider2D* collider = nullptr;
        Transform* transform = nullptr;
        Rigidbody2D* body = nullptr;
        uint64_t seq = 0;
        uint64_t version = 0;
        Shape2D shape;
        // Watching its transform, and listed in `moved_`.
        bool watching = false;
        bool moved = false;
        // Re-read since the last step (listed in `contactsDirty_`): its contacts are looked for again.
        bool contactsDirty = false;
    };
    struct Contact {
        uint64_t seqA = 0, seqB = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool operator<(const Contact& o) const { return seqA != o.seqA ? seqA < o.seqA : seqB < o.seqB; }
        bool SamePair(const Contact& o) const { return seqA == o.seqA && seqB == o.seqB; }
    };
    struct BySecond {
        bool operator()(const Contact& x, const Contact& y) const {
            return x.seqB != y.seqB ? x.seqB < y.seqB : x.seqA < y.seqA;
        }
    };

    void EnsureSynced();
    void MarkMoved(int id);
    void Refresh(int id);
    bool RefreshIfMoved(int id);
    void RefreshBodiesOf(Rigidbody2D* b, const Rigidbody2D* excluded);
    bool IsWall(const Proxy& p) const;
    bool PassesFilter(const Proxy& p, uint32_t mask) const;
    void MoveBody(Rigidbody2D& body, Vector2 target);
    void MarkContactsDirty(int id);
    // The contacts the proxy with this sequence number is in now, appended.
    void ContactsOf(uint64_t seq, std::vector<Contact>& out) const;
    // The contacts the proxy would be in at its current shape, appended.
    void FindContacts(int id, std::vector<Contact>& out);
    void UpdateContacts(std::vector<Contact>& ended, std::vector<Contact>& begun);
    void Dispatch(const std::vector<Contact>& contacts, bool enter);

    SpatialHashGrid grid_;
    std::vector<Proxy> proxies_;
    std::vector<int> freeProxies_;
    // Proxies whose transform or shape changed since they were last read.
    std::vector<int> moved_;
    size_t liveCount_ = 0;
    uint64_t nextSeq_ = 1;
    std::vector<Rigidbody2D*> bodies_;
    // Every contact, by the pair's sequence numbers, and the same by the second one's first.
    std::set<Contact> contacts_;
    std::set<Contact, BySecond> contactsBySecond_;
    std::vector<int> contactsDirty_;
    std::vector<Contact> wasScratch_, nowScratch_;
    Collider2D* removing_ = nullptr;
    int64_t syncedFrame_ = -1;
    uint64_t fixedSteps_ = 0;
    uint64_t syncedFixedStep_ = ~uint64_t(0);
    Aabb2D extent_{{-1, -1}, {1, 1}};
    std::vector<int> scratch_;
    std::vector<std::pair<uint64_t, Collider2D*>> sorted_;
};

// Queries on the active scene's collision world.
struct Physics2D {
    static constexpr int AllLayers = -1;
    static int OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask = AllLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                                int layerMask = AllLayers);
    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = AllLayers);
    static void SyncTransforms();
};

}  // namespace engine

namespace engine {
// Registers CircleCollider2D, BoxCollider2D and Rigidbody2D by type name for templates.
void RegisterPhysicsComponents();
}  // namespace engine
