#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class Transform;
}

namespace game {

// A one-shot skill effect: it follows a transform (or stays at a fixed point, or sits in the camera's
// full-screen layer) while its animation plays, and goes after its lifetime or as soon as what it follows is gone.
class OneTimeTargetSkillEffect : public engine::Component {
public:
    // Lifetime in seconds.
    float time = 1;
    // Game time at which the object goes.
    float destroyTime = 0;
    bool NontTargetInitSkill = false;
    engine::Vector2 NonTargetPos;
    bool isFullScreen = false;
    engine::Ref<engine::Transform> target;
    engine::Vector3 pivotOffset;
    bool isMove = true;
    // A non-following effect still has to be put on its target once.
    bool placeOnce = true;
    bool changeFullSkillDirection = false;

    // The first placement, at the fixed point or on the target.
    void InitializePosition();
    void SetPivot(engine::Vector3 offset) { pivotOffset = offset; }

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void PlaceOnTarget();
    void PlaceAtFixedPoint();
    bool destroyRequested_ = false;
};

// Settles a one-time effect in front of the camera once it hangs under the full-screen parent.
class ChangeCameraFullScreenSkill : public engine::Component {
public:
    void OnInitialized();
};

}  // namespace game
