#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform_watcher.hpp"

namespace engine {

// Position, rotation (Euler degrees) and scale of a GameObject, relative to its parent, with ordered children.
// The world transform is a 2D affine map in x/y (rotation about z, scale in x/y) with z passed through
// (world z = parent z + local z * parent scale z); x/y Euler angles are kept as given and add up along the chain.
class Transform final : public Component {
public:
    Transform();
    ~Transform() override;

    Vector3 position() const;
    void SetPosition(const Vector3& worldPosition);
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);

    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    const Vector3& localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(const Vector3& degrees);

    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 lossyScale() const;

    // Unit vectors of the object's x and y axes in world space.
    Vector3 right() const;
    Vector3 up() const;

    void Translate(const Vector3& delta) { SetPosition(position() + delta); }
    void Rotate(const Vector3& eulerDelta) { SetLocalEulerAngles(localEuler_ + eulerDelta); }

    Transform* parent() const { return parent_; }
    Transform* root() const;
    // Refused (logged, nothing changes) when the new parent is this transform or one of its descendants.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A descendant by name or "a/b/c" path (inactive ones included), or null.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;  // true for itself too
    void DetachChildren();

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    // Changes whenever the world transform of this object may have changed (its own or an ancestor's change),
    // so dependents can cache derived values.
    uint64_t version() const { return version_; }
    // Changes whenever any transform anywhere gets another parent or loses its parent, so caches of values that
    // follow the chain of parents (UI rectangles) can tell when to look again.
    static uint64_t hierarchyVersion() { return hierarchyVersion_; }
    // Tells the watcher once (with the tag), the next time version() changes. A watcher that goes away first
    // calls Unwatch.
    void Watch(TransformWatcher* watcher, uintptr_t tag);
    void Unwatch(TransformWatcher* watcher, uintptr_t tag);

    void VisitFields(FieldVisitor& v) override;

private:
    friend class GameObject;
    friend class Scene;
    friend GameObject* CopyTree(const GameObject*, Scene&, Transform*, const Vector3*);

    struct World2D {
        float a = 1, b = 0, c = 0, d = 1;  // columns: x axis (a, b), y axis (c, d)
        float tx = 0, ty = 0, tz = 0;
        float sz = 1;
        Vector3 euler;
        Vector3 lossy{1, 1, 1};
    };
    const World2D& World() const;
    void MarkDirty();
    // A new version, told to the watchers.
    void Changed();
    void UpdateActiveInHierarchy();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Vector3 localEuler_;
    Vector3 localScale_{1, 1, 1};
    mutable World2D world_;
    mutable bool dirty_ = true;
    uint64_t version_ = 1;
    struct Watching {
        TransformWatcher* watcher;
        uintptr_t tag;
    };
    std::vector<Watching> watches_;
    static inline uint64_t hierarchyVersion_ = 1;
};

}  // namespace engine
