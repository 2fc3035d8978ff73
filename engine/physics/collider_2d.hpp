#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/physics/bounds.hpp"
#include "engine/physics/shapes_2d.hpp"

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

// Base of the 2D colliders. An enabled collider on an active object is in its scene's PhysicsWorld2D: found by
// queries on its object's layer, and taking part in trigger contacts (OnTriggerEnter2D/OnTriggerExit2D on every
// component of both objects) when it or the other one is a trigger. A non-trigger collider without a Rigidbody2D
// on its object or a parent is a static wall that stops bodies moved with MovePosition.
// The shape follows the object's position and scale (x/y); boxes stay axis-aligned whatever the rotation.
class Collider2D : public Component {
public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    // The world hears of the change: contacts begin or end at its next step.
    void SetTrigger(bool value);

    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    int layer() const;

    // The world box around the shape at the object's current place.
    Bounds bounds() const;
    // The world shape at the object's current place.
    virtual Shape2D WorldShape() const = 0;
    // The enabled Rigidbody2D on this object or its nearest parent that has one, or null.
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vector2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Vector2 WorldCenter() const;
    Vector2 WorldScale() const;
    // Shape parameters changed: the world refreshes this collider.
    void ShapeChanged();

private:
    friend class PhysicsWorld2D;
    Vector2 offset_;
    PhysicsWorld2D* world_ = nullptr;
    int proxy_ = -1;
    bool shapeDirty_ = false;
    bool isTrigger_ = false;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return radius_; }
    // Negative radii are taken as 0.
    void SetRadius(float radius);
    Shape2D WorldShape() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return size_; }
    // Negative sizes are taken as 0.
    void SetSize(Vector2 size);
    Shape2D WorldShape() const override;
    void VisitFields(FieldVisitor& v) override;

private:
    Vector2 size_{1, 1};
};

}  // namespace engine
