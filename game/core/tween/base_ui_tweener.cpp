/*
 * Runs a factor between 0 and 1 over time and turns it into a value for the concrete tween. Update
 * calls UpdateTween, which waits out the delay, advances the factor and handles its ends; Sample
 * then eases it and hands it to ApplyFactor. The sign of factorSpeed is the direction, and
 * isStarted tells whether the current delay has been timed.
 */
#include "game/core/tween/base_ui_tweener.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"

namespace game {

using engine::Mathf;

namespace {
constexpr float kHalfPi = 1.5707964f;
constexpr float kTwoPi = 6.2831855f;

float SignOf(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
float CurrentTime() { return static_cast<float>(engine::Time::time()); }
}  // namespace

float BaseUITweener::amountPerDelta() {
    if (duration == 0.0f) return 1000.0f;
    // The speed is recomputed only when duration changes, keeping its direction: going from 0.5 to
    // 0.25 while reversed turns -2 into -4.
    if (lastDuration != duration) {
        lastDuration = duration;
        factorSpeed = std::fabs(1.0f / duration) * SignOf(factorSpeed);
    }
    return factorSpeed;
}

// Four parabolas joined at height 1. The first rises from 0; the others dip to 0.75, 0.9375 and
// 0.984375, and the last ends at about 1 for x = 1.
float BaseUITweener::BounceCurve(float x) {
    if (x < 0.363636f) return 7.5625f * x * x;
    if (x < 0.727272f) {
        x -= 0.545454f;
        return 7.5625f * x * x + 0.75f;
    }
    if (x < 0.90909f) {
        x -= 0.818181f;
        return 7.5625f * x * x + 0.9375f;
    }
    x -= 0.9545454f;
    return 7.5625f * x * x + 0.984375f;
}

float BaseUITweener::Ease(TweenMethod method, bool steeper, float x) {
    switch (method) {
        case TweenMethod::Linear:
            return x;
        case TweenMethod::EaseIn: {
            // At x = 0.5 this gives about 0.29, or 0.09 when steeper.
            float b = 1.0f - std::sin((1.0f - x) * kHalfPi);
            return steeper ? b * b : b;
        }
        case TweenMethod::EaseOut: {
            float s = std::sin(x * kHalfPi);
            return steeper ? 1.0f - (1.0f - s) * (1.0f - s) : s;
        }
        case TweenMethod::EaseInOut: {
            // At x = 0.25 this gives about 0.09; the steeper form below gives 0.125, mirrored
            // around the midpoint by the sign.
            if (!steeper) return x - std::sin(x * kTwoPi) / kTwoPi;
            float b = 2.0f * x - 1.0f;
            float s = SignOf(b);
            b = 1.0f - std::fabs(b);
            return (1.0f - b * b) * s * 0.5f + 0.5f;
        }
        case TweenMethod::BounceIn:
            return BounceCurve(x);
        case TweenMethod::BounceOut:
            return 1.0f - BounceCurve(1.0f - x);
    }
    return x;
}

void BaseUITweener::Sample(float f, bool isFinished) {
    float x = Mathf::Clamp01(f);
    x = Ease(method, steeperCurves, x);
    // The curve receives the eased value, not the raw factor, so both shapes combine.
    if (const engine::AnimationCurve* curve = GetCurve()) x = curve->Evaluate(x);
    ApplyFactor(x, isFinished);
}

void BaseUITweener::ResetToBeginning() {
    startTime = 0.0f;
    isStarted = false;
    // A zero lastDuration forces a recompute, and the positive speed makes it come out forward, so
    // the factor restarts at 0.
    lastDuration = 0.0f;
    factorSpeed = 1000.0f;
    factor = amountPerDelta() < 0.0f ? 1.0f : 0.0f;
    Sample(factor, false);
}

// Continues from the current factor; PlayForward resets first to run from the beginning.
void BaseUITweener::Play(bool forward) {
    // Shows the start value during the delay, when UpdateTween returns before sampling.
    if (isDelaySetFromValue && delay > 0.0f) ApplyFactor(0.0f, false);
    float speed = std::fabs(amountPerDelta());
    factorSpeed = forward ? speed : -speed;
    SetEnabled(true);
    UpdateTween(engine::Time::deltaTime(), CurrentTime());
}

void BaseUITweener::PlayForward() {
    ResetToBeginning();
    Play(true);
}

void BaseUITweener::Stop() {
    SetEnabled(false);
    isStarted = false;
}

void BaseUITweener::Toggle() {
    float amount = amountPerDelta();
    // Reverses a tween that has left 0; one resting at 0 can only go forward.
    factorSpeed = factor > 0.0f ? -amount : std::fabs(amount);
    SetEnabled(true);
}

void BaseUITweener::Update() { UpdateTween(engine::Time::deltaTime(), CurrentTime()); }

// Makes the next run time its delay afresh.
void BaseUITweener::OnDisable() { isStarted = false; }

void BaseUITweener::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("method", method);
    v.Field("delay", delay);
    v.Field("duration", duration);
    v.Field("steeperCurves", steeperCurves);
    v.Field("isDelaySetFromValue", isDelaySetFromValue);
}

void UITweener::SetTweenFactor(float value) { factor = Mathf::Clamp01(value); }

void UITweener::UpdateTween(float deltaTime, float time) {
    if (!isStarted) {
        startTime = delay + time;
        isStarted = true;
        if (isLoopDelay) {
            if (style == TweenStyle::PingPong)
                factor = factor >= 1.0f ? 1.0f : 0.0f;
            else if (style == TweenStyle::Loop)
                factor = 0.0f;
        }
        // The first call only sets the start time, so the frame before it does not count as
        // progress.
        deltaTime = 0.0f;
    }
    if (time < startTime) return;

    // With no duration, one step covers the whole range.
    float step = duration == 0.0f ? 1.0f : deltaTime * amountPerDelta();
    factor += step;

    if (style == TweenStyle::Loop) {
        if (factor > 1.0f) {
            // Keeps the overshoot, so 1.25 continues at 0.25.
            factor -= std::floor(factor);
            if (isLoopDelay) {
                // Holds the end value through the next delay; the restart branch above then puts
                // the factor back to 0.
                factor = 1.0f;
                isStarted = false;
            }
        }
    } else if (style == TweenStyle::PingPong) {
        bool turned = false;
        if (factor > 1.0f) {
            // Reflects the overshoot, so 1.25 becomes 0.75 on the way back.
            factor = 1.0f - (factor - std::floor(factor));
            turned = true;
        } else if (factor < 0.0f) {
            factor = -factor;
            factor -= std::floor(factor);
            turned = true;
        }
        if (turned) {
            factorSpeed = -factorSpeed;
            if (isLoopDelay) isStarted = false;
        }
    }

    // The comparisons are strict, so landing exactly on 1 finishes on the next call. A zero
    // duration lands there in one step and needs its own test.
    if (style == TweenStyle::Once && (duration == 0.0f || factor > 1.0f || factor < 0.0f)) {
        factor = Mathf::Clamp01(factor);
        Sample(factor, true);
        SetEnabled(false);
        isStarted = false;
        // After disabling, so that the callback may start the tween again.
        if (onFinished) {
            // Calls a copy, so the callback may replace onFinished without destroying the function
            // that is running.
            auto callback = onFinished;
            callback();
        }
    } else {
        Sample(factor, false);
    }
}

void UITweener::Start() {
    if (isDelaySetFromValue && delay > 0.0f) ApplyFactor(0.0f, false);
    UpdateTween(engine::Time::deltaTime(), CurrentTime());
}

void UITweener::VisitFields(engine::FieldVisitor& v) {
    BaseUITweener::VisitFields(v);
    v.Field("style", style);
    v.Field("animationCurve", animationCurve);
    v.Field("isLoopDelay", isLoopDelay);
}

}  // namespace game
