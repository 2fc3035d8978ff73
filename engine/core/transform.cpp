/*
 * Keeps a tree of local positions, rotations and scales and derives world placements lazily.
 * Setters store the local value and send MarkDirty down the subtree, which raises versions and
 * tells watchers; the next read rebuilds the cached map in World, parent first. A clean node
 * therefore has only clean ancestors, which is what lets the dirty walk stop at a node already
 * dirty. Reparenting also moves the entry between child and root lists, and hands changes of
 * active state to the World singleton.
 */
#include "engine/core/transform.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {

Transform::Transform() = default;
Transform::~Transform() = default;

// Rebuilds the cache from the parent's world map, recursing up until it meets a clean ancestor.
// Example: a parent at (10, 0) turned 90 degrees has a = 0, b = 1, so a child at local (1, 0)
// lands at (10, 1).
const Transform::World2D& Transform::World() const {
    if (!dirty_) return world_;
    float rad = localEuler_.z * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    float lxA = cs * localScale_.x, lxB = sn * localScale_.x;   // local x axis
    float lyA = -sn * localScale_.y, lyB = cs * localScale_.y;  // local y axis
    if (parent_) {
        const World2D& p = parent_->World();
        world_.a = p.a * lxA + p.c * lxB;
        world_.b = p.b * lxA + p.d * lxB;
        world_.c = p.a * lyA + p.c * lyB;
        world_.d = p.b * lyA + p.d * lyB;
        world_.tx = p.a * localPosition_.x + p.c * localPosition_.y + p.tx;
        world_.ty = p.b * localPosition_.x + p.d * localPosition_.y + p.ty;
        world_.tz = p.tz + localPosition_.z * p.sz;
        world_.sz = p.sz * localScale_.z;
        // Angles and scale are carried beside the matrix, so reading them needs no decomposition.
        // Angles are not wrapped: 350 under a parent at 20 reads 370.
        world_.euler = p.euler + localEuler_;
        world_.lossy = Vector3::Scale(p.lossy, localScale_);
    } else {
        world_.a = lxA;
        world_.b = lxB;
        world_.c = lyA;
        world_.d = lyB;
        world_.tx = localPosition_.x;
        world_.ty = localPosition_.y;
        world_.tz = localPosition_.z;
        world_.sz = localScale_.z;
        world_.euler = localEuler_;
        world_.lossy = localScale_;
    }
    dirty_ = false;
    return world_;
}

void Transform::MarkDirty() {
    // Whatever lies below a dirty node is dirty too, so nothing further down needs telling.
    if (dirty_) return;
    dirty_ = true;
    Changed();
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Changed() {
    ++version_;
    if (watches_.empty()) return;
    // Each watch is told once; a watcher may watch again from its callback.
    std::vector<Watching> firing;
    // Moved out first, because a callback that watches again appends to watches_ and would
    // otherwise invalidate this loop.
    firing.swap(watches_);
    for (const Watching& w : firing) w.watcher->OnTransformChanged(*this, w.tag);
    if (watches_.empty()) {
        // Keeps the storage for the next watches.
        firing.clear();
        watches_.swap(firing);
    }
}

void Transform::Watch(TransformWatcher* watcher, uintptr_t tag) {
    if (!watcher) return;
    // Read the world placement now: a transform left dirty would not see the next change of an ancestor.
    (void)World();
    watches_.push_back({watcher, tag});
}

// Removes every entry with this exact pair; the same watcher under other tags stays registered.
void Transform::Unwatch(TransformWatcher* watcher, uintptr_t tag) {
    std::erase_if(watches_, [&](const Watching& w) { return w.watcher == watcher && w.tag == tag; });
}

Vector3 Transform::position() const {
    const World2D& w = World();
    return {w.tx, w.ty, w.tz};
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// Setting a value the transform already holds changes nothing, so dependents keep what they derived from it (a
// standing actor written to its own place each frame costs its children and its collider nothing).
void Transform::SetLocalPosition(const Vector3& p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    dirty_ = false;  // force the walk below so the version changes even when nobody read the old value
    MarkDirty();
}

Vector3 Transform::eulerAngles() const { return World().euler; }

void Transform::SetEulerAngles(const Vector3& degrees) {
    // World angles are sums along the chain, so subtraction inverts them: world 90 under a parent
    // at 30 stores 60.
    SetLocalEulerAngles(parent_ ? degrees - parent_->World().euler : degrees);
}

void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    if (degrees == localEuler_) return;
    localEuler_ = degrees;
    dirty_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (s == localScale_) return;
    localScale_ = s;
    dirty_ = false;
    MarkDirty();
}

Vector3 Transform::lossyScale() const { return World().lossy; }

// Built from the summed angle and not from the matrix columns, so the result has unit length
// whatever the scale.
Vector3 Transform::right() const {
    float rad = World().euler.z * Mathf::Deg2Rad;
    return {std::cos(rad), std::sin(rad), 0.0f};
}

Vector3 Transform::up() const {
    float rad = World().euler.z * Mathf::Deg2Rad;
    return {-std::sin(rad), std::cos(rad), 0.0f};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* other) const {
    if (!other) return false;
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Relinks the transform in the tree, then optionally solves for local values that keep its world
// placement. Nothing happens when the object is already being destroyed or the parent is
// unchanged.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (!go || go->destroying_) return;
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("'{}' cannot become a child of its own descendant '{}'.", go->name, newParent->gameObject()->name);
        return;
    }
    Vector3 worldPos, worldEuler, worldScale;
    // Read before unlinking, since these values depend on the old parent.
    if (worldPositionStays) {
        worldPos = position();
        worldEuler = eulerAngles();
        worldScale = lossyScale();
    }
    Scene* scene = go->scene();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else if (scene) {
        scene->RemoveRoot(this);
    }
    parent_ = newParent;
    ++hierarchyVersion_;
    // An object that loses its parent stays in its current scene and becomes the last root there.
    Scene* target = newParent ? newParent->gameObject()->scene() : scene;
    if (target && scene && target != scene) target->AdoptObjectTree(go, *scene);
    if (newParent) {
        newParent->children_.push_back(this);
    } else if (target) {
        target->InsertRoot(this, target->roots_.size());
    }
    if (worldPositionStays) {
        if (newParent) {
            const World2D& p = newParent->World();
            localPosition_ = newParent->InverseTransformPoint(worldPos);
            localEuler_ = worldEuler - p.euler;
            // A parent scale of 0 has no inverse, so that axis gets local scale 0 instead of
            // infinity. Otherwise world 6 under a parent of 2 gives 3.
            auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
            localScale_ = {div(worldScale.x, p.lossy.x), div(worldScale.y, p.lossy.y), div(worldScale.z, p.lossy.z)};
        } else {
            localPosition_ = worldPos;
            localEuler_ = worldEuler;
            localScale_ = worldScale;
        }
    }
    // Clearing the flag makes MarkDirty walk even if this node was dirty already, so the version
    // rises on each reparenting.
    dirty_ = false;
    MarkDirty();
    // Descendants can only change effective activity if this object does, so comparing this one
    // flag decides whether the tree needs a refresh.
    bool wasActive = go->activeInHierarchy_;
    UpdateActiveInHierarchy();
    if (wasActive != go->activeInHierarchy_) World::Get().RefreshTree(go);
}

// Works from the top down, because each object combines its own switch with its parent's finished
// result. It only writes flags; enable and disable callbacks come from World::RefreshTree.
void Transform::UpdateActiveInHierarchy() {
    GameObject* go = gameObject();
    bool parentActive = parent_ ? parent_->gameObject()->activeInHierarchy_ : true;
    go->activeInHierarchy_ = go->activeSelf_ && parentActive;
    for (Transform* c : children_) c->UpdateActiveInHierarchy();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// The position among the parent's children, or among the scene's roots when there is no parent; 0
// without a scene.
int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene) return 0;
    auto it = std::find(scene->roots_.begin(), scene->roots_.end(), this);
    return static_cast<int>(it - scene->roots_.begin());
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>* list = nullptr;
    if (parent_) {
        list = &parent_->children_;
    } else if (Scene* scene = gameObject() ? gameObject()->scene() : nullptr) {
        list = &scene->roots_;
    }
    if (!list || list->empty()) return;
    auto it = std::find(list->begin(), list->end(), this);
    if (it == list->end()) return;
    list->erase(it);
    // Clamped after the erase, so the list's size is the last valid position. In A, B, C, moving A
    // to 5 leaves B, C, clamps to 2 and gives B, C, A.
    size_t pos = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(pos), this);
    // Sibling order changes what draws on top; dependents watching the version see it.
    Changed();
}

// Walks one path segment at a time and takes the first matching child in sibling order, without
// going back to try a later child of the same name. Objects being destroyed are passed over.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty segments are skipped, so "a//b" and "/a/b" both mean "a/b".
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->gameObject()->name == part && !c->gameObject()->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    // Still at the start means the path named nothing, which counts as not found.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const World2D& w = World();
    return {w.a * p.x + w.c * p.y + w.tx, w.b * p.x + w.d * p.y + w.ty, w.tz + p.z * w.sz};
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const World2D& w = World();
    // Inverts the 2x2 part by its determinant. With a = d = 2 and tx = 10, world x 16 gives dx = 6
    // and 2 * 6 / 4 = 3. A near-zero determinant means a collapsed axis, and x and y then keep
    // their initial values.
    float det = w.a * w.d - w.b * w.c;
    float dx = p.x - w.tx, dy = p.y - w.ty;
    Vector3 out;
    if (std::fabs(det) > 1e-12f) {
        out.x = (w.d * dx - w.c * dy) / det;
        out.y = (-w.b * dx + w.a * dy) / det;
    }
    out.z = w.sz != 0.0f ? (p.z - w.tz) / w.sz : 0.0f;
    return out;
}

// Rotates about z only; position and scale play no part, so the length is kept.
Vector3 Transform::TransformDirection(const Vector3& d) const {
    float rad = World().euler.z * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * d.x - sn * d.y, sn * d.x + cs * d.y, d.z};
}

// Applies the transposed rotation, which undoes TransformDirection: at 90 degrees (0, 1) comes
// back as (1, 0).
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    float rad = World().euler.z * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs * d.x + sn * d.y, -sn * d.x + cs * d.y, d.z};
}

void Transform::VisitFields(FieldVisitor& v) {
    // The visitor works on copies, so a changed value goes through its setter and the dirty walk,
    // while a visitor that only reads leaves the version alone.
    Vector3 p = localPosition_, r = localEuler_, s = localScale_;
    v.Field("position", p);
    v.Field("rotation", r);
    v.Field("scale", s);
    if (!(p == localPosition_)) SetLocalPosition(p);
    if (!(r == localEuler_)) SetLocalEulerAngles(r);
    if (!(s == localScale_)) SetLocalScale(s);
}

}  // namespace engine
