#pragma once

#include <optional>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

class PhysicsWorld2D;

// A moving body. There are no forces: a body moves where MovePosition sends it, at the next fixed step, and its
// non-trigger colliders slide along static walls instead of passing through them (kinematic and not alike).
// Its colliders are not walls for other bodies.
class Rigidbody2D final : public Component {
public:
    bool isKinematic = true;

    ~Rigidbody2D() override;

    Vector2 position() const;
    // The place to move to at the next fixed step (the last call before the step wins).
    void MovePosition(Vector2 target);
    bool hasPendingMove() const { return pendingMove_.has_value(); }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class PhysicsWorld2D;
    std::optional<Vector2> pendingMove_;
    PhysicsWorld2D* world_ = nullptr;
};

}  // namespace engine
