/*
 * Moves the camera rig in timed steps after SetShakeCamera accepts a level. StartShake resets the
 * state and picks a direction, Update counts time and calls ApplyShakeStep whenever a step is due,
 * and ResetShake returns the rig to the origin when the time is up. Awake must run first, as it
 * sets the rig that the steps move.
 */
#include "game/core/animation/shake_camera.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"

namespace game {

engine::Ref<ShakeCamera>& ShakeCamera::instance() {
    static engine::Ref<ShakeCamera> one;
    return one;
}

ShakeCamera* ShakeCamera::Instance() {
    engine::Ref<ShakeCamera>& slot = instance();
    if (!slot) {
        if (engine::Camera* camera = engine::Camera::main())
            for (engine::Transform* t = camera->transform(); t && !slot; t = t->parent())
                slot = t->gameObject()->GetComponent<ShakeCamera>();
        // A failed search is not remembered, so the next call looks again; callers have to handle
        // the null.
        if (!slot) {
            engine::Log::Error("ShakeCamera is Null");
            return nullptr;
        }
    }
    return slot.get();
}

void ShakeCamera::SetShakeCamera(float level) {
    // With the defaults an equal level is accepted only after 0.8 seconds. At rest currentLevel is
    // -1, so a level of 0 or more starts at once.
    if (level > currentLevel || (level == currentLevel && elapsed > _shakeTime * ReplaceRatio)) StartShake(level);
}

void ShakeCamera::StartShake(float level) {
    ResetShake();
    if (rigTransform) rigTransform->SetPosition({0, 0, 0});
    isShaking = true;
    directionDegrees = directions.Range(0, 360);
    // Set after ResetShake, which puts the level back to -1.
    currentLevel = level;
    nextStepTime = _shakeDelayTime;
}

void ShakeCamera::ResetShake() {
    elapsed = 0;
    if (rigTransform) rigTransform->SetPosition({0, 0, 0});
    isShaking = false;
    currentLevel = -1;
}

void ShakeCamera::ApplyShakeStep(float strength, float degrees) {
    if (!rigTransform) return;
    // A displaced rig goes back to rest and draws the direction for the next displacement, which
    // makes the steps alternate.
    if (rigTransform->position() != engine::Vector3(0, 0, 0)) {
        rigTransform->SetPosition({0, 0, 0});
        if (_isChangeDirection) directionDegrees = directions.Range(0, 360);
        return;
    }
    if (currentLevel > 0) {
        // Level 1 with the default distance 0.15 and a strength of 0.5 moves the rig by 0.15.
        const float m = currentLevel * _shakeDistance * strength * 2.0f;
        const float r = degrees * 0.017453292f;
        rigTransform->SetPosition({m * std::cos(r), m * std::sin(r), 0});
    }
}

void ShakeCamera::Awake() {
    rigTransform = transform();
    ResetShake();
}

void ShakeCamera::Update() {
    if (!isShaking) return;
    elapsed += engine::Time::deltaTime();
    if (elapsed > nextStepTime) {
        // Advances by a fixed delay rather than from elapsed, so a late frame does not shift the
        // later steps.
        nextStepTime += _shakeDelayTime;
        ApplyShakeStep(_damageShakingCurve.Evaluate(elapsed), static_cast<float>(directionDegrees));
    }
    if (elapsed > _shakeTime) ResetShake();
}

void ShakeCamera::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("_shakeTime", _shakeTime);
    v.Field("_shakeDelayTime", _shakeDelayTime);
    v.Field("_shakeDistance", _shakeDistance);
    v.Field("_isChangeDirection", _isChangeDirection);
}

}  // namespace game
