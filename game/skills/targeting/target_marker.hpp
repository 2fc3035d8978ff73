#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class Entity;

// The marker over the local player's target, with a normal look and a low-health look.
class TargetMarker : public engine::Component {
public:
    static constexpr float lowHealthRate = 0.2f;

    engine::Ref<engine::GameObject> thisObject;
    engine::Ref<engine::Transform> thisTrans;
    engine::Ref<engine::GameObject> obj_default;
    engine::Ref<engine::GameObject> obj_low;

    void SetActive(bool visible);
    // Sits the marker on the target's animation object and picks the look from its health rate; a rate of 0
    // or less keeps the look it had.
    void SetTarget(Entity* target);
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
