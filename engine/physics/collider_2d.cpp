/*
 * Ties 2D colliders and bodies to their scene's PhysicsWorld2D and tells that world when they
 * change. Enabling a component registers it, and disabling or destroying it takes it out; the
 * world sets world_ while it is registered. Setters store a value and have the world read the
 * collider again through WorldShape, which combines size, offset and transform. A body only stores
 * its move target here, for the world's next step.
 */
#include "engine/physics/collider_2d.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics_world_2d.hpp"
#include "engine/physics/rigidbody_2d.hpp"

namespace engine {

Collider2D::~Collider2D() {
    // No exit messages from here: the derived part is already destroyed, so callbacks must not be
    // handed this collider.
    if (world_) world_->RemoveCollider(this, false);
}

void Collider2D::SetOffset(Vector2 offset) {
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetTrigger(bool value) {
    if (isTrigger_ == value) return;
    isTrigger_ = value;
    if (world_) world_->ColliderChanged(this);
}

int Collider2D::layer() const { return gameObject() ? gameObject()->layer : 0; }

Bounds Collider2D::bounds() const {
    Aabb2D b = WorldShape().bounds();
    Vector3 lo{b.min.x, b.min.y, 0}, hi{b.max.x, b.max.y, 0};
    if (transform()) lo.z = hi.z = transform()->position().z;
    Bounds out;
    out.SetMinMax(lo, hi);
    return out;
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        // The nearest Rigidbody2D decides alone: if it is disabled the result is null, even when
        // an enabled one sits higher up.
        if (auto* b = t->gameObject()->GetComponent<Rigidbody2D>()) return b->isActiveAndEnabled() ? b : nullptr;
    }
    return nullptr;
}

bool Collider2D::OverlapPoint(Vector2 point) const { return shapes2d::CircleOverlapsShape(point, 0, WorldShape()); }

void Collider2D::OnEnable() {
    if (Scene* s = scene()) {
        if (auto* w = PhysicsWorld2D::Get(*s)) w->AddCollider(this);
    }
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("offset", offset_);
    v.Field("isTrigger", isTrigger_);
    // Only marked, not read at once: the derived VisitFields calls this before visiting its own
    // radius or size, so reading the shape here would use the old value.
    shapeDirty_ = true;
    if (world_) world_->MarkShapeDirty(this);
}

Vector2 Collider2D::WorldCenter() const {
    Transform* t = transform();
    return t ? Vector2(t->TransformPoint(Vector3(offset_))) : offset_;
}

Vector2 Collider2D::WorldScale() const {
    Transform* t = transform();
    if (!t) return {1, 1};
    Vector3 s = t->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y)};
}

void Collider2D::ShapeChanged() {
    shapeDirty_ = true;
    if (world_) world_->ColliderChanged(this);
}

void CircleCollider2D::SetRadius(float radius) {
    // NaN fails the comparison and becomes 0 too.
    radius_ = radius > 0 ? radius : 0;
    ShapeChanged();
}

Shape2D CircleCollider2D::WorldShape() const {
    Vector2 s = WorldScale();
    // Uneven scale takes the larger axis: radius 0.5 at scale (2, 3) gives 1.5.
    return Shape2D::Circle(WorldCenter(), radius_ * std::max(s.x, s.y));
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("radius", radius_);
}

void BoxCollider2D::SetSize(Vector2 size) {
    size_ = {std::max(0.0f, size.x), std::max(0.0f, size.y)};
    ShapeChanged();
}

Shape2D BoxCollider2D::WorldShape() const {
    Vector2 s = WorldScale();
    return Shape2D::Box(WorldCenter(), {size_.x * s.x * 0.5f, size_.y * s.y * 0.5f});
}

void BoxCollider2D::VisitFields(FieldVisitor& v) {
    Collider2D::VisitFields(v);
    v.Field("size", size_);
}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(this);
}

Vector2 Rigidbody2D::position() const { return transform() ? Vector2(transform()->position()) : Vector2{}; }

void Rigidbody2D::MovePosition(Vector2 target) {
    // A non-finite target leaves an earlier pending one in place; otherwise the last call before
    // the step wins.
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) return;
    pendingMove_ = target;
}

void Rigidbody2D::OnEnable() {
    if (Scene* s = scene()) {
        if (auto* w = PhysicsWorld2D::Get(*s)) w->AddBody(this);
    }
}

void Rigidbody2D::OnDisable() {
    // A target set before disabling is dropped, so it cannot move the body after it is enabled
    // again.
    pendingMove_.reset();
    if (world_) world_->RemoveBody(this);
}

void Rigidbody2D::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("isKinematic", isKinematic);
}

}  // namespace engine
