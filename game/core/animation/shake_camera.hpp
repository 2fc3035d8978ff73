#pragma once

#include "engine/core/component.hpp"
#include "engine/core/random.hpp"
#include "engine/core/ref.hpp"
#include "engine/tween/animation_curve.hpp"

namespace engine {
class Transform;
}

namespace game {

// Shakes the camera rig (which rests at the world origin) when the local player hits something: steps alternate
// between a displaced rig and the rig at rest, one every `_shakeDelayTime`, for `_shakeTime` seconds. A weaker
// shake never interrupts a stronger one; an equal one restarts it only near its end.
class ShakeCamera : public engine::Component {
public:
    static inline float ReplaceRatio = 0.8f;

    engine::AnimationCurve _damageShakingCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    float _shakeTime = 1.0f;
    float _shakeDelayTime = 0.05f;
    float _shakeDistance = 0.15f;
    bool _isChangeDirection = true;

    float nextStepTime = 0;
    bool isShaking = false;
    float elapsed = 0;
    int directionDegrees = 0;
    engine::Ref<engine::Transform> rigTransform;
    float currentLevel = -1;
    // The shake's directions come from a source of its own: whether a camera shakes never changes the game's
    // seeded draws (a headless run plays as the window does).
    engine::RandomSource directions;

    // The cached component; looked up from the main camera up through its ancestors when none is cached.
    static ShakeCamera* Instance();
    // The cache slot itself.
    static engine::Ref<ShakeCamera>& instance();

    virtual void SetShakeCamera(float level);
    bool ShakCheck() const { return isShaking; }
    void StartShake(float level);
    void ResetShake();
    void ApplyShakeStep(float strength, float degrees);

    void Awake() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
