/*
 * Runs a tween's clock: it turns frame time or a requested time into a position, has the subclass
 * show it and fires the callbacks. Step, Goto, Rewind and Complete all go through MoveTo, which
 * starts the tween up on first use, clamps the position, calls Render and then fires the events in
 * a fixed order. MoveTo and KillNow bump serial_, so a MoveTo whose callback moved or killed the
 * tween sees a different number and stops. The play controls return at once on a killed or nested
 * tween.
 */
#include "engine/tween/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Frame times are floats: positions this close to a loop boundary count as on it.
constexpr double kSnap = 1e-6;

}  // namespace

Tween::~Tween() = default;

// Infinity for endless loops means that no finite position reaches the end, so such a tween does
// not complete.
double Tween::TotalDuration() const {
    if (loops_ < 0) return duration_ > 0.0 ? std::numeric_limits<double>::infinity() : 0.0;
    return duration_ * loops_;
}

double Tween::Duration(bool includeLoops) const { return includeLoops ? TotalDuration() : duration_; }

// With a duration of 2 and 3 loops, position 5 gives loop 2 and 1 second in it. Position 4 gives
// loop 2 at 0, so an inner boundary belongs to the next loop, while 6 gives loop 2 at 2.
void Tween::Split(double position, int& loop, double& inLoop) const {
    if (duration_ <= 0.0) {
        loop = 0;
        inLoop = 0.0;
        return;
    }
    double total = TotalDuration();
    if (position >= total) {
        loop = std::max(0, loops_ - 1);
        inLoop = duration_;
        return;
    }
    // The small addition keeps a quotient such as 2.9999999999 from being floored to 2; the cap
    // below keeps the cast within int.
    double loops = std::floor(position / duration_ + 1e-9);
    loop = loops > 2e9 ? 2000000000 : static_cast<int>(loops);
    inLoop = std::clamp(position - loop * duration_, 0.0, duration_);
}

int Tween::CompletedLoops() const {
    if (duration_ <= 0.0) return isComplete_ ? std::max(1, loops_) : 0;
    // Split puts the end inside the last loop, so without this test 3 loops would count as 2 at
    // the end.
    if (isComplete_) return loops_;
    int loop;
    double inLoop;
    Split(position_, loop, inLoop);
    return loop;
}

double Tween::Elapsed(bool includeLoops) const {
    if (includeLoops) return position_;
    int loop;
    double inLoop;
    Split(position_, loop, inLoop);
    return inLoop;
}

float Tween::ElapsedPercentage(bool includeLoops) const {
    if (duration_ <= 0.0) return isComplete_ ? 1.0f : 0.0f;
    double d = Duration(includeLoops);
    if (!std::isfinite(d)) return 0.0f;
    return static_cast<float>(std::clamp(Elapsed(includeLoops) / d, 0.0, 1.0));
}

float Tween::EasedFactor(float t) const {
    if (ease_ == Ease::Custom) {
        if (easeCurve_) return easeCurve_->Evaluate(t);
        if (easeFunction_) return easeFunction_(t);
        return t;
    }
    return EvaluateEase(ease_, t, easeParams_);
}

void Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    ease_ = ease;
    easeParams_ = EaseParams{overshootOrAmplitude, period};
    easeCurve_.reset();
    easeFunction_ = nullptr;
}

void Tween::SetEase(AnimationCurve curve) {
    ease_ = Ease::Custom;
    easeCurve_ = std::move(curve);
    easeFunction_ = nullptr;
}

void Tween::SetEase(std::function<float(float)> curve) {
    ease_ = Ease::Custom;
    easeCurve_.reset();
    easeFunction_ = std::move(curve);
}

void Tween::SetDelay(float seconds) { delay_ = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

void Tween::SetLoops(int loops, LoopType type) {
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
}

void Tween::SetSpeedBased(bool speedBased) { speedBased_ = speedBased; }

void Tween::SetUpdate(bool ignoreTimeScale) { ignoreTimeScale_ = ignoreTimeScale; }

void Tween::SetAutoKill(bool autoKill) { autoKill_ = autoKill; }

void Tween::SetTarget(const Object* target) {
    target_.Set(target);
    // Remembers that a target was set, so TargetAlive can tell a tween that never had one from one
    // whose target is gone.
    hasTarget_ = target != nullptr;
}

bool Tween::Fire(const TweenCallback& f, uint32_t serial) {
    if (f) f();
    return !killed_ && serial == serial_;
}

void Tween::MoveTo(double position, bool fire, bool towardEnd) {
    if (killed_) return;
    if (!TargetAlive()) {
        KillNow(true);
        return;
    }
    const uint32_t serial = ++serial_;
    if (!startedUp_) {
        if (!Startup()) {
            KillNow(true);
            return;
        }
        startedUp_ = true;
        // Until now duration_ held a speed: 10 units of distance at 5 per second become 2 seconds.
        // It happens once, as startedUp_ is already set.
        if (speedBased_ && !nested_) {
            double speed = duration_;
            duration_ = speed > 0.0 ? SpeedDistance() / speed : 0.0;
        }
        if (duration_ <= 0.0) loops_ = 1;
    }
    if (fire && !startFired_) {
        startFired_ = true;
        if (!Fire(onStart_, serial)) return;
    }

    const double total = TotalDuration();
    if (std::isinf(position) && position > 0.0 && std::isfinite(total)) position = total;
    // NaN fails the comparison and lands on 0, as do negative positions and infinity on an endless
    // tween.
    if (!(position > 0.0) || !std::isfinite(position)) position = 0.0;
    if (position > total) position = total;
    if (duration_ > 0.0) {
        // With a duration of 0.5, position 1.4999995 becomes 1.5, so the loop count and completion
        // change on this frame and not the next.
        double nearest = std::round(position / duration_) * duration_;
        if (std::fabs(position - nearest) < kSnap) position = std::min(nearest, total);
    }

    const double old = position_;
    const bool wasComplete = isComplete_;
    // Taken before position_ and isComplete_ change, as CompletedLoops reads both.
    const int oldLoops = CompletedLoops();
    position_ = position;
    if (duration_ <= 0.0) {
        // Position 0 is both start and end here, so only the direction can tell which is meant.
        isComplete_ = towardEnd;
    } else {
        isComplete_ = std::isfinite(total) && position >= total;
    }
    Render(old, position, fire, towardEnd);
    if (killed_ || serial != serial_) return;
    if (!fire) return;

    if (CompletedLoops() != oldLoops && !Fire(onStepComplete_, serial)) return;
    if (!Fire(onUpdate_, serial)) return;
    if (isComplete_ && !wasComplete) {
        if (!nested_) isPlaying_ = false;
        // A callback that calls Restart bumps serial_, so Fire returns false and autoKill does not
        // kill the restarted tween.
        if (!Fire(onComplete_, serial)) return;
        if (autoKill_ && !nested_) KillNow(true);
    } else if (!isComplete_ && position <= 0.0 && (old > 0.0 || wasComplete)) {
        if (!nested_ && isBackwards_) isPlaying_ = false;
        Fire(onRewind_, serial);
    }
}

void Tween::Step(double scaledDelta, double unscaledDelta) {
    if (killed_ || nested_) return;
    if (!TargetAlive()) {
        KillNow(true);
        return;
    }
    if (!isPlaying_) return;
    double dt = ignoreTimeScale_ ? unscaledDelta : scaledDelta;
    if (!std::isfinite(dt) || dt <= 0.0) return;
    if (!isBackwards_ && !delayComplete_) {
        delayElapsed_ += dt;
        if (delayElapsed_ < delay_) return;
        // Time beyond the delay is played: with a delay of 0.5 and 0.48 waited, a frame of 0.1
        // moves the tween 0.08.
        dt = delayElapsed_ - delay_;
        delayComplete_ = true;
    }
    if (startedUp_) {
        if (!isBackwards_ && isComplete_) {
            isPlaying_ = false;
            return;
        }
        if (isBackwards_ && position_ <= 0.0 && !isComplete_) {
            isPlaying_ = false;
            return;
        }
    }
    MoveTo(position_ + (isBackwards_ ? -dt : dt), true, !isBackwards_);
}

void Tween::Play() {
    if (killed_ || nested_) return;
    isPlaying_ = true;
}

void Tween::Pause() {
    if (killed_ || nested_) return;
    isPlaying_ = false;
}

void Tween::TogglePause() {
    if (killed_ || nested_) return;
    isPlaying_ = !isPlaying_;
}

void Tween::PlayForward() {
    if (killed_ || nested_) return;
    isBackwards_ = false;
    isPlaying_ = true;
}

void Tween::PlayBackwards() {
    if (killed_ || nested_) return;
    isBackwards_ = true;
    isPlaying_ = true;
}

void Tween::Restart(bool includeDelay) {
    if (killed_ || nested_) return;
    Rewind(includeDelay);
    if (killed_) return;
    isBackwards_ = false;
    isPlaying_ = true;
}

void Tween::Rewind(bool includeDelay) {
    if (killed_ || nested_) return;
    isPlaying_ = false;
    if (includeDelay) {
        delayElapsed_ = 0.0;
        delayComplete_ = false;
    }
    if (startedUp_) MoveTo(0.0, true, false);
    if (killed_) return;
    isPlaying_ = false;
    startFired_ = false;
    position_ = 0.0;
    isComplete_ = false;
}

void Tween::Goto(double position, bool andPlay) {
    if (killed_ || nested_) return;
    delayComplete_ = true;
    isPlaying_ = andPlay;
    MoveTo(position, true, true);
    // MoveTo stops play only when the tween becomes complete, so a Goto to the end of one already
    // complete is stopped here.
    if (!killed_ && isComplete_) isPlaying_ = false;
}

void Tween::Complete() {
    if (killed_ || nested_) return;
    if (startedUp_ && !std::isfinite(TotalDuration())) return;
    if (!startedUp_ && loops_ < 0) return;
    delayComplete_ = true;
    MoveTo(std::numeric_limits<double>::max(), true, true);
}

void Tween::Kill(bool complete) {
    if (killed_ || nested_) return;
    if (complete) Complete();
    KillNow(true);
}

void Tween::KillNow(bool fireCallback) {
    if (killed_) return;
    killed_ = true;
    isPlaying_ = false;
    ++serial_;
    OnKilled();
    if (fireCallback && onKill_) {
        // killed_ is already set, so a Kill from inside the callback returns at once; the local
        // keeps the function alive while it runs.
        TweenCallback f = std::move(onKill_);
        onKill_ = nullptr;
        f();
    }
}

}  // namespace engine
