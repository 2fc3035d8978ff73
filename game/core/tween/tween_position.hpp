#pragma once

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/tween/property_tween.hpp"

namespace engine {
class AnchoredComponent;
class Component;
class FieldVisitor;
class Transform;
}  // namespace engine

namespace game {

// Where a position tween reads and writes: the anchored position of the tween's object when it is placed against
// anchors (a UI rectangle), else the object's local or world position; which one is decided on first use.
class TweenedPosition {
public:
    engine::Vector3 Get(engine::Component& owner, bool local);
    void Set(engine::Component& owner, const engine::Vector3& v, bool local);

private:
    void Resolve(engine::Component& owner);
    bool resolved = false;
    bool useAnchoredPosition = false;
    engine::Ref<engine::AnchoredComponent> cachedRect;
    engine::Ref<engine::Transform> cachedTarget;
};

// The anchored position of a UI rectangle, or the local or world position of any other object; which one is
// decided on first use.
class TweenPosition : public PropertyTween<engine::Vector3, TweenRange::Unclamped> {
public:
    TweenPosition() : PropertyTween({}, {}) {}
    bool isLocalPosition = false;

    engine::Vector3 value() override;
    void SetValue(const engine::Vector3& v) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    TweenedPosition position_;
};

}  // namespace game
