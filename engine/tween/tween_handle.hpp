/*
 * Passes calls on to a tween held by weak_ptr, so a handle does not keep it alive. Settings go
 * through get and return the handle in its own type, which lets a chain on a SequenceHandle go on
 * to Append. Play controls go through Call and most queries through Ask; both hold a shared_ptr
 * for the length of the call, and Ask answers with a fallback value on an empty handle.
 * TweenHandle can be made from any handle, while SequenceHandle is made from a sequence only and
 * adds the calls that fill its timeline.
 */
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/sequence.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// A weak handle to a tween: it reads empty once the tween is killed (by code, on completion with autoKill, with
// its target, or with its scene). Every call on an empty handle does nothing, so handles may be kept across frames
// and used without checks. Settings chain: `Tweens::Scale(t, 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete(f);`
template <typename Self>
class TweenControls {
public:
    // The tween while it is alive, else null. Valid for the current call only.
    Tween* get() const {
        // IsActive is needed besides the lock: a killed tween, or one whose target is gone, can
        // still be held in memory by its owner. The local pointer is released on return, so
        // nothing here keeps the result alive.
        auto p = tween_.lock();
        return p && p->IsActive() ? p.get() : nullptr;
    }
    std::shared_ptr<Tween> shared() const {
        auto p = tween_.lock();
        return p && p->IsActive() ? p : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    // Gives null on an empty handle, so test the handle before using the arrow.
    Tween* operator->() const { return get(); }

    Self& SetEase(Ease ease, float overshootOrAmplitude = EaseParams::kDefaultOvershoot, float period = 0.0f) {
        if (auto* t = get()) t->SetEase(ease, overshootOrAmplitude, period);
        return self();
    }
    Self& SetEase(AnimationCurve curve) {
        if (auto* t = get()) t->SetEase(std::move(curve));
        return self();
    }
    Self& SetEase(std::function<float(float)> curve) {
        if (auto* t = get()) t->SetEase(std::move(curve));
        return self();
    }
    Self& SetDelay(float seconds) {
        if (auto* t = get()) t->SetDelay(seconds);
        return self();
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (auto* t = get()) t->SetLoops(loops, type);
        return self();
    }
    // Set this before the tween starts: MoveTo turns speed into duration once, at start-up.
    Self& SetSpeedBased(bool speedBased = true) {
        if (auto* t = get()) t->SetSpeedBased(speedBased);
        return self();
    }
    Self& SetUpdate(bool ignoreTimeScale) {
        if (auto* t = get()) t->SetUpdate(ignoreTimeScale);
        return self();
    }
    Self& SetAutoKill(bool autoKill) {
        if (auto* t = get()) t->SetAutoKill(autoKill);
        return self();
    }
    Self& SetTarget(const Object* target) {
        if (auto* t = get()) t->SetTarget(target);
        return self();
    }
    // Each event holds one callback, so a second call replaces the first; on the handle of a
    // TweenAnimation, this cuts off the component's own onStart event.
    Self& OnStart(TweenCallback f) {
        if (auto* t = get()) t->OnStart(std::move(f));
        return self();
    }
    Self& OnUpdate(TweenCallback f) {
        if (auto* t = get()) t->OnUpdate(std::move(f));
        return self();
    }
    Self& OnStepComplete(TweenCallback f) {
        if (auto* t = get()) t->OnStepComplete(std::move(f));
        return self();
    }
    Self& OnComplete(TweenCallback f) {
        if (auto* t = get()) t->OnComplete(std::move(f));
        return self();
    }
    // Also runs when the tween dies with its target, so the callback must not count on the target.
    // The handle already reads empty by then.
    Self& OnKill(TweenCallback f) {
        if (auto* t = get()) t->OnKill(std::move(f));
        return self();
    }
    Self& OnRewind(TweenCallback f) {
        if (auto* t = get()) t->OnRewind(std::move(f));
        return self();
    }

    void Play() const {
        Call([](Tween& t) { t.Play(); });
    }
    void Pause() const {
        Call([](Tween& t) { t.Pause(); });
    }
    void TogglePause() const {
        Call([](Tween& t) { t.TogglePause(); });
    }
    void PlayForward() const {
        Call([](Tween& t) { t.PlayForward(); });
    }
    void PlayBackwards() const {
        Call([](Tween& t) { t.PlayBackwards(); });
    }
    void Restart(bool includeDelay = true) const {
        Call([=](Tween& t) { t.Restart(includeDelay); });
    }
    void Rewind(bool includeDelay = true) const {
        Call([=](Tween& t) { t.Rewind(includeDelay); });
    }
    void Goto(double position, bool andPlay = false) const {
        Call([=](Tween& t) { t.Goto(position, andPlay); });
    }
    void Complete() const {
        Call([](Tween& t) { t.Complete(); });
    }
    void Kill(bool complete = false) const {
        Call([=](Tween& t) { t.Kill(complete); });
    }

    bool IsActive() const { return get() != nullptr; }
    bool IsPlaying() const {
        return Ask([](Tween& t) { return t.IsPlaying(); }, false);
    }
    // With autoKill the tween is killed right after its OnComplete callback and this then answers
    // false, so true is seen later only with autoKill off.
    bool IsComplete() const {
        return Ask([](Tween& t) { return t.IsComplete(); }, false);
    }
    bool IsBackwards() const {
        return Ask([](Tween& t) { return t.IsBackwards(); }, false);
    }
    // 0 can mean an empty handle or a zero-length tween; endless loops give infinity.
    double Duration(bool includeLoops = true) const {
        return Ask([=](Tween& t) { return t.Duration(includeLoops); }, 0.0);
    }
    double Elapsed(bool includeLoops = true) const {
        return Ask([=](Tween& t) { return t.Elapsed(includeLoops); }, 0.0);
    }
    // Endless loops give 0 here; pass false for the progress of the current loop.
    float ElapsedPercentage(bool includeLoops = true) const {
        return Ask([=](Tween& t) { return t.ElapsedPercentage(includeLoops); }, 0.0f);
    }
    int CompletedLoops() const {
        return Ask([](Tween& t) { return t.CompletedLoops(); }, 0);
    }

protected:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    std::weak_ptr<Tween> tween_;

private:
    // The cast holds only while each derived class names itself as Self.
    Self& self() { return static_cast<Self&>(*this); }
    template <typename F>
    void Call(F&& f) const {
        // Held for the call: a callback run by the control may kill the tween.
        if (auto p = shared()) f(*p);
    }
    // R comes from the fallback alone, so it must have the query's type: an int 0 for Duration
    // would cut 1.5 to 1.
    template <typename F, typename R>
    R Ask(F&& f, R fallback) const {
        auto p = shared();
        return p ? f(*p) : fallback;
    }
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : TweenControls(std::move(tween)) {}
    // Not explicit, so a SequenceHandle can be passed where a TweenHandle is wanted. An inactive
    // source gives an empty handle.
    template <typename H>
    TweenHandle(const TweenControls<H>& other) : TweenControls(other.shared()) {}
};

class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(std::weak_ptr<Sequence> sequence) : TweenControls(std::move(sequence)) {}

    // See Sequence: entries refused by the sequence are logged and left out.
    template <typename H>
    SequenceHandle& Append(const TweenControls<H>& tween) {
        if (auto* s = sequence()) s->Append(tween.shared());
        return *this;
    }
    template <typename H>
    SequenceHandle& Join(const TweenControls<H>& tween) {
        if (auto* s = sequence()) s->Join(tween.shared());
        return *this;
    }
    template <typename H>
    SequenceHandle& Insert(double atPosition, const TweenControls<H>& tween) {
        if (auto* s = sequence()) s->Insert(atPosition, tween.shared());
        return *this;
    }
    SequenceHandle& AppendInterval(double seconds) {
        if (auto* s = sequence()) s->AppendInterval(seconds);
        return *this;
    }
    SequenceHandle& AppendCallback(TweenCallback callback) {
        if (auto* s = sequence()) s->AppendCallback(std::move(callback));
        return *this;
    }
    SequenceHandle& InsertCallback(double atPosition, TweenCallback callback) {
        if (auto* s = sequence()) s->InsertCallback(atPosition, std::move(callback));
        return *this;
    }

private:
    // The base stores a plain Tween. The cast is valid because the constructor takes a Sequence
    // only and no conversion from TweenHandle exists.
    Sequence* sequence() const { return static_cast<Sequence*>(get()); }
};

}  // namespace engine
