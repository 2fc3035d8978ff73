#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}

namespace game {

// Moves its object in local space from where it starts to the local position of an end marker over `MoveTime`,
// then leaves it there.
class MoveSkillParticle : public engine::Component {
public:
    float MoveTime = 0;
    engine::Ref<engine::Transform> EndPosition;
    engine::Vector3 startLocalPosition;
    float elapsedTime = 0;

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
