/*
 * Keeps a stored copy of each registered collider's shape in a grid and answers queries, body
 * moves and trigger contacts from those copies. Transform notices and shape edits list a collider
 * as moved; a sync or a query that meets it reads it again, which also lists it for a new contact
 * search. A fixed step syncs, moves bodies against walls, compares old contacts with new ones, and
 * only then calls components. Slot ids are reused, so ordering and contact identity rest on
 * sequence numbers, which are not. Callbacks may change the world, so the contact sets are brought
 * up to date before messages go out.
 */
#include "engine/physics/physics_world_2d.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Finds the body a collider belongs to by walking up from its own object. The first Rigidbody2D
// met settles it: if that one is disabled or is `excluded`, the answer is null and the walk does
// not go on to a higher one. RemoveBody passes the leaving body as `excluded`, because it is still
// on its object at that time.
Rigidbody2D* FindBody(const Collider2D& c, const Rigidbody2D* excluded) {
    for (Transform* t = c.transform(); t; t = t->parent()) {
        if (auto* b = t->gameObject()->GetComponent<Rigidbody2D>()) {
            return (b != excluded && b->isActiveAndEnabled()) ? b : nullptr;
        }
    }
    return nullptr;
}

// Sends a trigger message to every component of `self`'s object, stopping if either side goes away meanwhile.
void Send(Collider2D& self, Collider2D& other, bool enter, const Collider2D* removing) {
    GameObject* go = self.gameObject();
    if (!go || go->IsDestroyed()) return;
    Ref<GameObject> keep(go);
    Ref<Collider2D> otherRef(&other);
    // The count and the references are checked on every pass because a callback can add or remove
    // components or destroy either object.
    for (size_t i = 0; i < go->componentCount(); ++i) {
        if (!keep.get()) return;
        // A collider in the middle of removal is exempt, since its reference may already read as
        // null while it can still be handed to callbacks.
        if (&other != removing && !otherRef.get()) return;
        Component* comp = go->GetComponentAt(i);
        if (!comp || comp->IsDestroyed()) continue;
        if (enter) {
            comp->OnTriggerEnter2D(other);
        } else {
            comp->OnTriggerExit2D(other);
        }
    }
}

}  // namespace

PhysicsWorld2D::PhysicsWorld2D(float cellSize) : grid_(cellSize) {}

// Colliders and bodies can outlive the world. Clearing their back pointers keeps their own
// destructors from calling into it, and Unwatch keeps transforms from notifying it.
PhysicsWorld2D::~PhysicsWorld2D() {
    for (size_t id = 0; id < proxies_.size(); ++id) {
        Proxy& p = proxies_[id];
        if (p.watching && p.transform) p.transform->Unwatch(this, id);
        if (p.collider) {
            p.collider->world_ = nullptr;
            p.collider->proxy_ = -1;
        }
    }
    for (auto* b : bodies_) b->world_ = nullptr;
}

// Looks for an existing world first and creates one only for a live scene. The persistent scene
// gets no service of its own unless it is the active one; its requests go to the active scene's
// world, so its objects can meet those of the loaded scene.
PhysicsWorld2D* PhysicsWorld2D::Get(Scene& scene) {
    if (auto* w = scene.GetService<PhysicsWorld2D>()) return w;
    if (!scene.isLive()) return nullptr;
    Scene& persistent = SceneManager::GetPersistentScene();
    Scene* target = &scene;
    if (&scene == &persistent) {
        target = &SceneManager::GetActiveScene();
        if (auto* w = target->GetService<PhysicsWorld2D>()) return w;
    }
    auto* world = target->AdoptSystem(std::make_unique<PhysicsWorld2D>());
    target->SetService<PhysicsWorld2D>(world);
    // Objects kept across scene loads join the new scene's world.
    if (target != &persistent) {
        // Components still registered with another world are passed over here; only those with no
        // world_ are taken in.
        for (GameObject* root : persistent.GetRootGameObjects()) {
            for (auto* c : root->GetComponentsInChildren<Collider2D>())
                if (c->isActiveAndEnabled() && !c->world_) world->AddCollider(c);
            for (auto* b : root->GetComponentsInChildren<Rigidbody2D>())
                if (b->isActiveAndEnabled() && !b->world_) world->AddBody(b);
        }
    }
    return world;
}

// Gives the collider a slot, reusing a freed one if there is one, and a fresh sequence number. No
// contact begins here: Refresh lists the slot, and the next step looks for its contacts.
void PhysicsWorld2D::AddCollider(Collider2D* c) {
    if (!c || c->world_ == this) return;
    if (c->world_) c->world_->RemoveCollider(c);
    int id;
    if (!freeProxies_.empty()) {
        id = freeProxies_.back();
        freeProxies_.pop_back();
    } else {
        id = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& p = proxies_[id];
    p.collider = c;
    p.transform = c->transform();
    p.body = FindBody(*c, nullptr);
    p.seq = nextSeq_++;
    c->world_ = this;
    c->proxy_ = id;
    ++liveCount_;
    // Last, because Refresh reads the collider and transform stored above.
    Refresh(id);
}

// Frees the slot first, then drops the collider's contacts from both sets, and only then sends
// exit messages, so callbacks see a world that no longer holds it. With `notify` false the
// contacts still go, silently.
void PhysicsWorld2D::RemoveCollider(Collider2D* c, bool notify) {
    if (!c || c->world_ != this || c->proxy_ < 0) return;
    int id = c->proxy_;
    // Kept aside because the slot is wiped before the contacts are looked up by this number.
    uint64_t seq = proxies_[id].seq;
    if (proxies_[id].watching && proxies_[id].transform)
        proxies_[id].transform->Unwatch(this, static_cast<uintptr_t>(id));
    // Wiping the slot clears its moved flag. Were the id left in the list, the slot's next owner
    // could be listed a second time.
    if (proxies_[id].moved) std::erase(moved_, id);
    grid_.Remove(id);
    proxies_[id] = Proxy{};
    freeProxies_.push_back(id);
    c->world_ = nullptr;
    c->proxy_ = -1;
    --liveCount_;

    std::vector<Contact> ended;
    ContactsOf(seq, ended);
    std::sort(ended.begin(), ended.end());
    for (const Contact& ct : ended) {
        contacts_.erase(ct);
        contactsBySecond_.erase(ct);
    }
    if (ended.empty() || !notify) return;
    // The collider being removed is still whole here (its OnDisable).
    Collider2D* previous = removing_;
    removing_ = c;
    Dispatch(ended, false);
    removing_ = previous;
}

// Reads the collider at once, while MarkShapeDirty leaves the reading to the next sync or to a
// query that meets it.
void PhysicsWorld2D::ColliderChanged(Collider2D* c) {
    if (c && c->world_ == this && c->proxy_ >= 0) Refresh(c->proxy_);
}

void PhysicsWorld2D::MarkShapeDirty(Collider2D* c) {
    if (c && c->world_ == this && c->proxy_ >= 0) MarkMoved(c->proxy_);
}

void PhysicsWorld2D::MarkMoved(int id) {
    Proxy& p = proxies_[id];
    if (p.moved) return;
    p.moved = true;
    moved_.push_back(id);
}

void PhysicsWorld2D::OnTransformChanged(Transform&, uintptr_t tag) {
    const auto id = static_cast<int>(tag);
    // A notice uses up the watch, and Refresh sets it again. Many moves between two reads
    // therefore cost a single listing.
    proxies_[id].watching = false;
    MarkMoved(id);
}

void PhysicsWorld2D::AddBody(Rigidbody2D* b) {
    if (!b || b->world_ == this) return;
    if (b->world_) b->world_->RemoveBody(b);
    b->world_ = this;
    bodies_.push_back(b);
    RefreshBodiesOf(b, nullptr);
}

void PhysicsWorld2D::RemoveBody(Rigidbody2D* b) {
    if (!b || b->world_ != this) return;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    b->world_ = nullptr;
    // The body is passed as excluded so its colliders stop resolving to it; those left without a
    // body become walls unless they are triggers.
    RefreshBodiesOf(b, b);
}

void PhysicsWorld2D::RefreshBodiesOf(Rigidbody2D* b, const Rigidbody2D* excluded) {
    GameObject* go = b->gameObject();
    if (!go) return;
    for (auto* c : go->GetComponentsInChildren<Collider2D>(true)) {
        if (c->world_ != this || c->proxy_ < 0) continue;
        // Searched again for each collider instead of storing `b`, because a child may have a
        // nearer body of its own.
        proxies_[c->proxy_].body = FindBody(*c, excluded);
        MarkContactsDirty(c->proxy_);
    }
}

// Brings a slot in line with its collider: stores the shape and the transform version it was read
// at, renews the watch, moves the grid entry and lists the slot for a contact search. The slot
// must hold a collider.
void PhysicsWorld2D::Refresh(int id) {
    Proxy& p = proxies_[id];
    p.shape = p.collider->WorldShape();
    p.version = p.transform ? p.transform->version() : 0;
    p.collider->shapeDirty_ = false;
    if (p.transform && !p.watching) {
        p.transform->Watch(this, static_cast<uintptr_t>(id));
        p.watching = true;
    }
    Aabb2D box = p.shape.bounds();
    grid_.Update(id, box);
    MarkContactsDirty(id);
    // The extent only grows. Non-finite boxes are kept out, since one of them would spoil the
    // reach of infinite raycasts for good.
    if (Finite(box.min) && Finite(box.max)) {
        extent_.min = {std::min(extent_.min.x, box.min.x), std::min(extent_.min.y, box.min.y)};
        extent_.max = {std::max(extent_.max.x, box.max.x), std::max(extent_.max.y, box.max.y)};
    }
}

bool PhysicsWorld2D::RefreshIfMoved(int id) {
    Proxy& p = proxies_[id];
    if (!p.collider) return false;
    // Compares versions instead of trusting the moved list, so a query notices a move made after
    // the last sync.
    if ((p.transform && p.transform->version() != p.version) || p.collider->shapeDirty_) {
        Refresh(id);
        return true;
    }
    return false;
}

void PhysicsWorld2D::SyncTransforms() {
    // In proxy order, as a walk over every collider would.
    std::sort(moved_.begin(), moved_.end());
    for (int id : moved_) {
        proxies_[id].moved = false;
        RefreshIfMoved(id);
    }
    moved_.clear();
    syncedFrame_ = Time::frameCount();
    syncedFixedStep_ = fixedSteps_;
}

void PhysicsWorld2D::EnsureSynced() {
    // Syncs once per frame or fixed step, whichever changes first. The initial stamps, -1 and all
    // ones, make the first query sync.
    if (syncedFrame_ != Time::frameCount() || syncedFixedStep_ != fixedSteps_) SyncTransforms();
}

// A collider with an enabled body is never a wall, so moving bodies pass through one another.
bool PhysicsWorld2D::IsWall(const Proxy& p) const { return p.collider && !p.collider->isTrigger_ && !p.body; }

bool PhysicsWorld2D::PassesFilter(const Proxy& p, uint32_t mask) const {
    if (!p.collider) return false;
    if (!queriesHitTriggers && p.collider->isTrigger_) return false;
    int layer = p.collider->layer();
    // The range check comes first because shifting by a negative count or by 32 is undefined.
    // Layer 3 needs bit 8 of the mask, and a mask of -1 has all 32 bits set.
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

int PhysicsWorld2D::OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask) {
    // Written as !(radius >= 0) so that NaN is refused along with negatives. Radius 0 is allowed
    // and tests a point.
    if (results.empty() || !Finite(point) || !(radius >= 0) || !std::isfinite(radius)) return 0;
    EnsureSynced();
    scratch_.clear();
    // Ids are gathered before any is refreshed, because refreshing updates the grid being queried.
    grid_.Query(Aabb2D::FromCenter(point, {radius, radius}), [&](int id) { scratch_.push_back(id); });
    sorted_.clear();
    uint32_t mask = static_cast<uint32_t>(layerMask);
    for (int id : scratch_) {
        RefreshIfMoved(id);
        const Proxy& p = proxies_[id];
        if (!PassesFilter(p, mask)) continue;
        if (shapes2d::CircleOverlapsShape(point, radius, p.shape)) sorted_.emplace_back(p.seq, p.collider);
    }
    std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Sorting comes before the cut, so a short span keeps the earliest registered: with 5 matches
    // and room for 3, the three lowest sequence numbers are written and 3 is returned.
    size_t n = std::min(results.size(), sorted_.size());
    for (size_t i = 0; i < n; ++i) results[i] = sorted_[i].second;
    return static_cast<int>(n);
}

std::vector<RaycastHit2D> PhysicsWorld2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    if (!Finite(origin) || !Finite(direction) || direction.sqrMagnitude() <= 0 || std::isnan(distance) ||
        distance < 0) {
        return {};
    }
    Vector2 unit = direction.normalized();
    if (!std::isfinite(distance)) {
        // Long enough to leave every collider behind.
        float reach = 0;
        for (Vector2 corner :
             {extent_.min, extent_.max, Vector2{extent_.min.x, extent_.max.y}, Vector2{extent_.max.x, extent_.min.y}})
            reach = std::max(reach, Vector2::Distance(origin, corner));
        distance = reach + 1;
    }
    auto hits = LinecastAll(origin, origin + unit * distance, layerMask);
    // Measured against the requested distance, not the rounded length between the end points:
    // fraction 0.25 of distance 10 gives 2.5.
    for (auto& h : hits) h.distance = h.fraction * distance;
    return hits;
}

std::vector<RaycastHit2D> PhysicsWorld2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    std::vector<RaycastHit2D> out;
    if (!Finite(start) || !Finite(end)) return out;
    EnsureSynced();
    scratch_.clear();
    grid_.QuerySegment(start, end, [&](int id) { scratch_.push_back(id); });
    uint32_t mask = static_cast<uint32_t>(layerMask);
    float length = Vector2::Distance(start, end);
    std::vector<std::pair<uint64_t, RaycastHit2D>> found;
    for (int id : scratch_) {
        RefreshIfMoved(id);
        const Proxy& p = proxies_[id];
        if (!PassesFilter(p, mask)) continue;
        if (auto hit = shapes2d::SegmentCast(start, end, p.shape)) {
            RaycastHit2D h;
            h.collider = p.collider;
            h.point = hit->point;
            h.normal = hit->normal;
            h.fraction = hit->fraction;
            h.distance = hit->fraction * length;
            found.emplace_back(p.seq, h);
        }
    }
    // Equal fractions fall back to the sequence number, so the order does not depend on how the
    // grid lists its cells.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.fraction != b.second.fraction ? a.second.fraction < b.second.fraction : a.first < b.first;
    });
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

// Walks the body to its target in small steps, pushing it out of walls after each one, then writes
// the final position once. A push is kept for the steps that follow, so a blocked body slides
// along a wall and may end away from the target. Without solid colliders it goes straight there.
void PhysicsWorld2D::MoveBody(Rigidbody2D& body, Vector2 target) {
    Transform* t = body.transform();
    if (!t) return;
    Vector3 pos3 = t->position();
    Vector2 start(pos3);
    std::vector<Collider2D*> own = body.gameObject()->GetComponentsInChildren<Collider2D>();
    std::vector<Collider2D*> solid;
    for (auto* c : own) {
        if (c->world_ != this || c->proxy_ < 0) continue;
        RefreshIfMoved(c->proxy_);
        // Triggers do not block, and a child collider with a nearer body of its own is not this
        // body's to stop.
        if (!c->isTrigger_ && proxies_[c->proxy_].body == &body) solid.push_back(c);
    }
    Vector2 delta = target - start;
    Vector2 pos = target;
    if (!solid.empty() && delta.sqrMagnitude() > 0) {
        float minExtent = INFINITY;
        for (auto* c : solid) {
            const Shape2D& s = proxies_[c->proxy_].shape;
            minExtent =
                std::min(minExtent, s.kind == Shape2D::Kind::Circle ? s.radius : std::min(s.halfSize.x, s.halfSize.y));
        }
        // Small steps so a body cannot jump over a thin wall.
        float step = std::max(0.02f, minExtent * 0.5f);
        // A box with half sizes 0.5 and 0.25 gives steps of 0.125, so a move of 1 takes 8. The
        // floor of 0.02 and the cap of 512 bound the work; past the cap each step grows longer.
        int steps = static_cast<int>(std::clamp(std::ceil(delta.magnitude() / step), 1.0f, 512.0f));
        pos = start;
        for (int i = 0; i < steps; ++i) {
            pos += delta / static_cast<float>(steps);
            // Leaving one wall can push the body into another, as in a corner, so up to four
            // rounds are made, ending early once nothing pushes.
            for (int iter = 0; iter < 4; ++iter) {
                bool pushed = false;
                for (auto* c : solid) {
                    Shape2D s = proxies_[c->proxy_].shape;
                    // Stored shapes stay at the starting place during the walk, so each is shifted
                    // by the distance covered so far, pushes included.
                    s.center += pos - start;
                    scratch_.clear();
                    grid_.Query(s.bounds(), [&](int id) { scratch_.push_back(id); });
                    // Pushes depend on the order walls are met, so a fixed order gives the same
                    // result whatever order the grid returns.
                    std::sort(scratch_.begin(), scratch_.end(),
                              [&](int a, int b) { return proxies_[a].seq < proxies_[b].seq; });
                    for (int id : scratch_) {
                        const Proxy& w = proxies_[id];
                        if (!IsWall(w)) continue;
                        if (auto sep = shapes2d::Separation(s, w.shape); sep && sep->sqrMagnitude() > 0) {
                            // A hair beyond touching, so the next step starts clear.
                            Vector2 push = *sep + sep->normalized() * 1e-4f;
                            pos += push;
                            s.center += push;
                            pushed = true;
                        }
                    }
                }
                if (!pushed) break;
            }
        }
    }
    t->SetPosition({pos.x, pos.y, pos3.z});
    // Read again now, not at the next sync, so that this step's contact search uses the new
    // places.
    for (auto* c : own)
        if (c->world_ == this && c->proxy_ >= 0) Refresh(c->proxy_);
}

void PhysicsWorld2D::MarkContactsDirty(int id) {
    Proxy& p = proxies_[id];
    if (p.contactsDirty) return;
    p.contactsDirty = true;
    contactsDirty_.push_back(id);
}

// Each pair is stored with its lower number first, so a collider can be on either side and both
// sets are searched. For 5, with pairs (2, 5) and (5, 9), the first loop finds (5, 9) and the
// second (2, 5). Numbers start at 1, so 0 sorts before any real partner.
void PhysicsWorld2D::ContactsOf(uint64_t seq, std::vector<Contact>& out) const {
    for (auto it = contacts_.lower_bound(Contact{seq, 0}); it != contacts_.end() && it->seqA == seq; ++it)
        out.push_back(*it);
    for (auto it = contactsBySecond_.lower_bound(Contact{0, seq}); it != contactsBySecond_.end() && it->seqB == seq;
         ++it)
        out.push_back(*it);
}

// Tests the stored shapes without refreshing them, so moved colliders must have been read earlier
// in the step. A pair counts when at least one side is a trigger, the objects differ and the two
// do not share a body.
void PhysicsWorld2D::FindContacts(int id, std::vector<Contact>& out) {
    const Proxy& p = proxies_[id];
    scratch_.clear();
    grid_.Query(p.shape.bounds(), [&](int other) { scratch_.push_back(other); });
    for (int q : scratch_) {
        if (q == id) continue;
        const Proxy& o = proxies_[q];
        if (!o.collider) continue;
        if (!p.collider->isTrigger_ && !o.collider->isTrigger_) continue;
        if (o.collider->gameObject() == p.collider->gameObject()) continue;
        if (p.body && p.body == o.body) continue;
        if (!shapes2d::ShapesOverlap(p.shape, o.shape)) continue;
        // Lower number first, so the pair 7 and 4 is (4, 7) from whichever side it is found.
        if (p.seq < o.seq) {
            out.push_back({p.seq, o.seq, p.collider, o.collider});
        } else {
            out.push_back({o.seq, p.seq, o.collider, p.collider});
        }
    }
}

// A pair's standing depends only on its two colliders' shapes, trigger flags, objects and bodies, and the world
// re-reads a collider whenever one of those changes: so only the pairs of colliders re-read since the last step
// can have begun or ended, and the others are not looked at.
void PhysicsWorld2D::UpdateContacts(std::vector<Contact>& ended, std::vector<Contact>& begun) {
    ended.clear();
    begun.clear();
    if (contactsDirty_.empty()) return;
    std::vector<Contact>& was = wasScratch_;
    std::vector<Contact>& now = nowScratch_;
    was.clear();
    now.clear();
    for (int id : contactsDirty_) {
        Proxy& p = proxies_[id];
        // A slot freed (and perhaps taken again) since it was listed is listed again when taken.
        if (!p.contactsDirty) continue;
        p.contactsDirty = false;
        if (!p.collider) continue;
        ContactsOf(p.seq, was);
        FindContacts(id, now);
    }
    contactsDirty_.clear();
    // A pair of two re-read colliders is seen from both sides.
    for (auto* list : {&was, &now}) {
        std::sort(list->begin(), list->end());
        list->erase(
            std::unique(list->begin(), list->end(), [](const Contact& x, const Contact& y) { return x.SamePair(y); }),
            list->end());
    }
    // Both lists must be sorted for this. With was {(1, 2), (1, 3)} and now {(1, 3), (3, 4)}, (1,
    // 2) has ended, (3, 4) has begun, and (1, 3) gets no message.
    std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::back_inserter(ended));
    std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::back_inserter(begun));
    // The two sets hold the same pairs in different orders and must change together, or ContactsOf
    // would miss one side.
    for (const Contact& ct : ended) {
        contacts_.erase(ct);
        contactsBySecond_.erase(ct);
    }
    for (const Contact& ct : begun) {
        contacts_.insert(ct);
        contactsBySecond_.insert(ct);
    }
}

// Sends each contact's message to both objects, first to the side registered earlier. References
// to all colliders are taken before the first callback, and both are checked again before each
// send, because any callback may destroy one.
void PhysicsWorld2D::Dispatch(const std::vector<Contact>& contacts, bool enter) {
    struct Event {
        Collider2D* a;
        Collider2D* b;
        Ref<Collider2D> ra, rb;
        uint64_t seqA, seqB;
    };
    std::vector<Event> events;
    events.reserve(contacts.size());
    for (const auto& ct : contacts)
        events.push_back({ct.a, ct.b, Ref<Collider2D>(ct.a), Ref<Collider2D>(ct.b), ct.seqA, ct.seqB});
    const Collider2D* removing = removing_;
    // The collider being removed is matched by its raw pointer, since its reference may already
    // read as null.
    auto alive = [&](Collider2D* raw, const Ref<Collider2D>& ref) { return raw == removing || ref.get() == raw; };
    for (const auto& e : events) {
        if (!alive(e.a, e.ra) || !alive(e.b, e.rb)) continue;
        // Only enter messages are checked against the set; ended contacts have already been erased
        // from it. A collider removed and added again has a new number, so its old event no longer
        // matches.
        if (enter) {
            // A callback may already have ended this contact.
            if (!contacts_.contains(Contact{e.seqA, e.seqB, nullptr, nullptr})) continue;
        }
        Send(*e.a, *e.b, enter, removing);
        if (!alive(e.a, e.ra) || !alive(e.b, e.rb)) continue;
        if (enter) {
            if (!contacts_.contains(Contact{e.seqA, e.seqB, nullptr, nullptr})) continue;
        }
        Send(*e.b, *e.a, enter, removing);
    }
}

void PhysicsWorld2D::Simulate() {
    SyncTransforms();
    // A copy, with world_ checked for each body, so a change to bodies_ during the loop does not
    // disturb the walk.
    std::vector<Rigidbody2D*> bodies = bodies_;
    for (auto* b : bodies) {
        if (b->world_ != this || !b->pendingMove_) continue;
        Vector2 target = *b->pendingMove_;
        // Cleared before the move, so a target is used once.
        b->pendingMove_.reset();
        MoveBody(*b, target);
    }
    std::vector<Contact> ended, begun;
    UpdateContacts(ended, begun);
    // Exits go out before enters, and both follow all moves, so callbacks find every body at its
    // final place for the step.
    Dispatch(ended, false);
    Dispatch(begun, true);
}

void PhysicsWorld2D::FixedStep(double dt) {
    (void)dt;
    // Counted before simulating, so the sync inside is stamped with this step and queries from
    // callbacks do not repeat it.
    ++fixedSteps_;
    Simulate();
}

int Physics2D::OverlapCircle(Vector2 point, float radius, std::span<Collider2D*> results, int layerMask) {
    auto* w = PhysicsWorld2D::Get(SceneManager::GetActiveScene());
    // Without a world the count is 0 and `results` is left untouched.
    return w ? w->OverlapCircle(point, radius, results, layerMask) : 0;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    auto* w = PhysicsWorld2D::Get(SceneManager::GetActiveScene());
    return w ? w->RaycastAll(origin, direction, distance, layerMask) : std::vector<RaycastHit2D>{};
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    auto* w = PhysicsWorld2D::Get(SceneManager::GetActiveScene());
    return w ? w->LinecastAll(start, end, layerMask) : std::vector<RaycastHit2D>{};
}

void Physics2D::SyncTransforms() {
    if (auto* w = PhysicsWorld2D::Get(SceneManager::GetActiveScene())) w->SyncTransforms();
}

}  // namespace engine

#include "engine/core/component_registry.hpp"

namespace engine {
void RegisterPhysicsComponents() {
    // Collider2D has no entry of its own, being abstract.
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
}
}  // namespace engine
