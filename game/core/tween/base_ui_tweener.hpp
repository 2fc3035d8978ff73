#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/tween/animation_curve.hpp"

namespace game {

enum class TweenMethod { Linear = 0, EaseIn = 1, EaseOut = 2, EaseInOut = 3, BounceIn = 4, BounceOut = 5 };

enum class TweenStyle { Once = 0, Loop = 1, PingPong = 2 };

// Root of the UI tweens: a factor running from 0 to 1 over `duration` after `delay`, in either direction, shaped by
// an easing method and an optional curve. The component's enabled flag is its play state.
class BaseUITweener : public engine::Component {
public:
    TweenMethod method = TweenMethod::Linear;
    float delay = 0.0f;
    float duration = 1.0f;
    bool steeperCurves = false;
    bool isDelaySetFromValue = false;

    // The signed factor change per second; 1000 for a zero duration.
    float amountPerDelta();
    // Clamps, eases, maps through the curve and applies, without touching the play state.
    void Sample(float factor, bool isFinished);
    void ResetToBeginning();
    void Play() { Play(true); }
    virtual void Play(bool forward);
    void PlayForward();
    void PlayReverse() { Play(false); }
    void Stop();
    bool IsPlaying() const { return enabled(); }
    void Toggle();

    virtual const engine::AnimationCurve* GetCurve() const { return nullptr; }
    virtual void UpdateTween(float deltaTime, float time) = 0;
    virtual void ApplyFactor(float factor, bool isFinished) = 0;
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    void Update() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

    static float BounceCurve(float x);
    static float Ease(TweenMethod method, bool steeper, float x);

protected:
    float lastDuration = 0.0f;
    float factorSpeed = 1000.0f;
    float factor = 0.0f;
    bool isStarted = false;
    float startTime = 0.0f;
};

// The base of the concrete tweens: play styles, a per-component curve, delays at every loop and a finish callback.
class UITweener : public BaseUITweener {
public:
    TweenStyle style = TweenStyle::Once;
    engine::AnimationCurve animationCurve{engine::Keyframe(0.0f, 0.0f, 0.0f, 1.0f),
                                          engine::Keyframe(1.0f, 1.0f, 1.0f, 0.0f)};
    bool isLoopDelay = false;
    std::function<void()> onFinished;

    int direction() { return amountPerDelta() < 0.0f ? -1 : 1; }
    float tweenFactor() const { return factor; }
    void SetTweenFactor(float value);

    const engine::AnimationCurve* GetCurve() const override { return &animationCurve; }
    void UpdateTween(float deltaTime, float time) override;
    void ApplyFactor(float, bool) override {}
    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace game
