#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/ref.hpp"
#include "engine/tween/animation_curve.hpp"
#include "engine/tween/ease.hpp"

namespace engine {

class Sequence;
class TweenManager;

// How a tween with several loops goes round: from the start again, back and forth, or on from where the last
// loop ended (each loop adds the change once more).
enum class LoopType : int32_t { Restart, Yoyo, Incremental };

using TweenCallback = std::function<void()>;

// Timing shared by value tweens and sequences. A tween waits its delay, then its position runs from 0 to its full
// duration (one loop's duration times the loops) forward, or back towards 0. Positions are seconds with the loops
// included. Reaching the end completes it (and kills it when autoKill is set); reaching 0 while playing backwards
// pauses it there. A tween bound to a target dies, without touching the target, once the target is destroyed.
// Code holds tweens through TweenHandle; a tween added to a sequence is driven by the sequence only and its own
// play controls do nothing.
class Tween {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // False once killed, and as soon as its target is destroyed.
    bool IsActive() const { return !killed_ && TargetAlive(); }
    bool IsPlaying() const { return isPlaying_ && !killed_; }
    bool IsComplete() const { return isComplete_; }
    bool IsBackwards() const { return isBackwards_; }
    bool IsNested() const { return nested_; }
    // Seconds of one loop, or of all loops (infinite with infinite loops). A speed-based tween knows its duration
    // only once it has started; before that this answers the speed.
    double Duration(bool includeLoops = true) const;
    // Seconds played: within the current loop, or from the start (delay not counted).
    double Elapsed(bool includeLoops = true) const;
    // Elapsed over duration, 0..1.
    float ElapsedPercentage(bool includeLoops = true) const;
    int CompletedLoops() const;
    int Loops() const { return loops_; }
    LoopType loopType() const { return loopType_; }
    float Delay() const { return delay_; }
    bool IsSpeedBased() const { return speedBased_; }
    bool ignoresTimeScale() const { return ignoreTimeScale_; }
    bool autoKill() const { return autoKill_; }
    Ease ease() const { return ease_; }
    // The target the tween dies with, when it has one.
    Object* target() const { return target_.GetObject(); }
    bool hasTarget() const { return hasTarget_; }

    void SetEase(Ease ease, float overshootOrAmplitude = EaseParams::kDefaultOvershoot, float period = 0.0f);
    void SetEase(AnimationCurve curve);
    void SetEase(std::function<float(float)> curve);
    // Seconds waited before the first loop starts (again after Restart or Rewind unless they are told not to).
    void SetDelay(float seconds);
    // -1 loops for ever. Fewer than -1 counts as -1 and 0 as 1.
    void SetLoops(int loops, LoopType type = LoopType::Restart);
    // The duration given at creation is then units per second (distance over speed gives the duration).
    void SetSpeedBased(bool speedBased = true);
    // Plays with unscaled frame time, so a time scale of 0 does not stop it.
    void SetUpdate(bool ignoreTimeScale);
    void SetAutoKill(bool autoKill);
    // Binds the tween's life to an object: once it is destroyed the tween is killed.
    void SetTarget(const Object* target);

    void OnStart(TweenCallback f) { onStart_ = std::move(f); }
    void OnUpdate(TweenCallback f) { onUpdate_ = std::move(f); }
    void OnStepComplete(TweenCallback f) { onStepComplete_ = std::move(f); }
    void OnComplete(TweenCallback f) { onComplete_ = std::move(f); }
    void OnKill(TweenCallback f) { onKill_ = std::move(f); }
    void OnRewind(TweenCallback f) { onRewind_ = std::move(f); }

    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    // Plays back towards the start from where the tween stands.
    void PlayBackwards();
    // Back to the start and playing forward, waiting the delay again when includeDelay is set.
    void Restart(bool includeDelay = true);
    // Back to the start (the start values shown) and paused.
    void Rewind(bool includeDelay = true);
    // To a position in seconds (loops included, delay skipped), paused unless andPlay. Reaching the end completes.
    void Goto(double position, bool andPlay = false);
    // To the end, completing. Nothing for infinite loops.
    void Complete();
    // Kills the tween (after sending it to its end when complete is set): it stops and its handles read empty.
    void Kill(bool complete = false);

    // One frame of the manager that owns the tween.
    void Step(double scaledDelta, double unscaledDelta);

protected:
    Tween() = default;

    // Captures start values; false when it cannot (the target is gone).
    virtual bool Startup() = 0;
    // Shows the state at newPosition, coming from oldPosition. With fire false no callback may run.
    virtual void Render(double oldPosition, double newPosition, bool fire, bool towardEnd) = 0;
    // Distance covered, for speed-based durations; 0 when the kind has none.
    virtual double SpeedDistance() const { return 0.0; }
    virtual void OnKilled() {}

    // Moves to a position. towardEnd matters for zero-length tweens only: whether they end up at their end.
    void MoveTo(double position, bool fire, bool towardEnd);
    double TotalDuration() const;
    // Loop index and position within that loop for a full position (the end sits at the end of the last loop).
    void Split(double position, int& loop, double& inLoop) const;
    float EasedFactor(float t) const;
    bool TargetAlive() const { return !hasTarget_ || target_.GetObject() != nullptr; }
    void KillNow(bool fireCallback);
    bool startedUp() const { return startedUp_; }
    uint32_t serial() const { return serial_; }

    double duration_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;

private:
    friend class Sequence;
    friend class TweenManager;

    // Runs a callback; false when the tween was killed or moved elsewhere meanwhile.
    bool Fire(const TweenCallback& f, uint32_t serial);

    Ease ease_ = Ease::OutQuad;
    EaseParams easeParams_;
    std::optional<AnimationCurve> easeCurve_;
    std::function<float(float)> easeFunction_;
    float delay_ = 0.0f;
    double delayElapsed_ = 0.0;
    bool delayComplete_ = false;
    bool speedBased_ = false;
    bool ignoreTimeScale_ = false;
    bool autoKill_ = true;
    RefBase target_;
    bool hasTarget_ = false;

    double position_ = 0.0;
    bool isPlaying_ = true;
    bool isBackwards_ = false;
    bool isComplete_ = false;
    bool startedUp_ = false;
    bool startFired_ = false;
    bool killed_ = false;
    bool nested_ = false;
    uint32_t serial_ = 0;

    TweenCallback onStart_;
    TweenCallback onUpdate_;
    TweenCallback onStepComplete_;
    TweenCallback onComplete_;
    TweenCallback onKill_;
    TweenCallback onRewind_;
};

}  // namespace engine
