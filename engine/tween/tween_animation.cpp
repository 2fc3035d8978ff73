/*
 * Builds one tween from the component's fields and passes control calls to it. Awake settles the
 * target, Start makes the tween when autoPlay is set, and the controls other than Kill go through
 * EnsureTween, which returns the live handle or has Make build a new one. The end value, timing
 * and ease are read at that point, so a change to them shows in the next tween made and not in the
 * live one. The tween reports back through callbacks that invoke the component's events.
 */
#include "engine/tween/tween_animation.hpp"

#include "engine/core/component_registry.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/tween/tween_bindings.hpp"

namespace engine {

void TweenAnimation::Awake() {
    if (!target) target = gameObject();
}

void TweenAnimation::Start() {
    if (autoPlay) EnsureTween();
}

// The target may be another object that lives on, so the tween is stopped here with the component.
void TweenAnimation::OnDestroy() { tween_.Kill(); }

TweenHandle TweenAnimation::Make() {
    GameObject* go = target.get();
    if (!go) return {};
    Transform* t = go->transform();
    switch (animationType) {
        case TweenAnimationType::Move:
            return Tweens::Move(t, endValueV3, duration);
        case TweenAnimationType::LocalMove:
            return Tweens::LocalMove(t, endValueV3, duration);
        case TweenAnimationType::Scale:
            return Tweens::Scale(t, endValueV3, duration);
        case TweenAnimationType::Rotate:
            return Tweens::Rotate(t, endValueV3, duration, rotateMode);
        case TweenAnimationType::LocalRotate:
            return Tweens::LocalRotate(t, endValueV3, duration, rotateMode);
        case TweenAnimationType::AnchoredPosition:
            if (auto p = TweenBindings::FindAnchoredPosition(*go))
                return Tweens::To<Vector2>(p.owner, p.get, p.set, endValueV2, duration);
            break;
        case TweenAnimationType::Fade:
            if (auto p = TweenBindings::FindAlpha(*go))
                return Tweens::To<float>(p.owner, p.get, p.set, endValueFloat, duration);
            break;
        case TweenAnimationType::Color:
            if (auto p = TweenBindings::FindColor(*go))
                return Tweens::To<engine::Color>(p.owner, p.get, p.set, endValueColor, duration);
            break;
    }
    // Reached when no finder answered for the target. Each control call tries Make again, so the
    // flag keeps this to one line in the log per component.
    if (!warnedUnbound_) {
        warnedUnbound_ = true;
        Log::Warning("TweenAnimation on {}: {} has nothing of that kind to animate.", gameObject()->name, go->name);
    }
    return {};
}

TweenHandle& TweenAnimation::EnsureTween() {
    // The IsDestroyed test keeps a late control call from making a tween for a dead component; it
    // gets the empty handle, on which calls do nothing.
    if (tween_ || IsDestroyed()) return tween_;
    tween_ = Make();
    if (!tween_) return tween_;
    if (easeType == Ease::Custom) {
        tween_.SetEase(easeCurve);
    } else {
        tween_.SetEase(easeType, easeParams.overshootOrAmplitude, easeParams.period);
    }
    // A Ref tested before each use, not a bare this, so an event after the component is gone does
    // nothing.
    Ref<TweenAnimation> self = this;
    tween_.SetDelay(delay)
        .SetLoops(loops, loopType)
        .SetSpeedBased(isSpeedBased)
        .SetUpdate(isIndependentUpdate)
        .SetAutoKill(autoKill)
        .OnStart([self] {
            if (self) self->onStart.Invoke();
        })
        .OnStepComplete([self] {
            if (self) self->onStepComplete.Invoke();
        })
        .OnComplete([self] {
            if (self) self->onComplete.Invoke();
        })
        .OnRewind([self] {
            if (self) self->onRewind.Invoke();
        });
    // Tweens are created playing, so without autoPlay the new one is paused before the calling
    // control acts on it.
    if (!autoPlay) tween_.Pause();
    return tween_;
}

// A tween that is complete but still alive is stopped again by its next Step, so replaying it
// takes Restart.
void TweenAnimation::Play() { EnsureTween().Play(); }

void TweenAnimation::Pause() { EnsureTween().Pause(); }

void TweenAnimation::PlayForward() { EnsureTween().PlayForward(); }

void TweenAnimation::PlayBackwards() { EnsureTween().PlayBackwards(); }

void TweenAnimation::Restart() { EnsureTween().Restart(); }

void TweenAnimation::Rewind() { EnsureTween().Rewind(); }

// Loops count in the time: with a duration of 1 and 3 loops, 2.5 is the middle of the third.
void TweenAnimation::Goto(float to, bool andPlay) { EnsureTween().Goto(to, andPlay); }

void TweenAnimation::Complete() { EnsureTween().Complete(); }

// Uses tween_ directly, as EnsureTween would make a tween just to kill it.
void TweenAnimation::Kill() { tween_.Kill(); }

void TweenAnimation::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("animationType", animationType);
    v.Field("target", target);
    v.Field("endValueV3", endValueV3);
    v.Field("endValueV2", endValueV2);
    v.Field("endValueFloat", endValueFloat);
    v.Field("endValueColor", endValueColor);
    v.Field("rotateMode", rotateMode);
    v.Field("duration", duration);
    v.Field("delay", delay);
    v.Field("easeType", easeType);
    v.Field("easeCurve", easeCurve);
    v.Struct("easeParams", [this](FieldVisitor& p) {
        p.Field("overshootOrAmplitude", easeParams.overshootOrAmplitude);
        p.Field("period", easeParams.period);
    });
    v.Field("loops", loops);
    v.Field("loopType", loopType);
    v.Field("isSpeedBased", isSpeedBased);
    v.Field("isIndependentUpdate", isIndependentUpdate);
    v.Field("autoPlay", autoPlay);
    v.Field("autoKill", autoKill);
    v.Field("onStart", onStart);
    v.Field("onStepComplete", onStepComplete);
    v.Field("onComplete", onComplete);
    v.Field("onRewind", onRewind);
}

// Goto, which takes arguments, and Kill are not registered by name.
void RegisterTweenComponents() {
    ComponentRegistry::Register<TweenAnimation>("TweenAnimation");
    MethodRegistry::Register<TweenAnimation>("Play", &TweenAnimation::Play);
    MethodRegistry::Register<TweenAnimation>("Pause", &TweenAnimation::Pause);
    MethodRegistry::Register<TweenAnimation>("PlayForward", &TweenAnimation::PlayForward);
    MethodRegistry::Register<TweenAnimation>("PlayBackwards", &TweenAnimation::PlayBackwards);
    MethodRegistry::Register<TweenAnimation>("Restart", &TweenAnimation::Restart);
    MethodRegistry::Register<TweenAnimation>("Rewind", &TweenAnimation::Rewind);
    MethodRegistry::Register<TweenAnimation>("Complete", &TweenAnimation::Complete);
}

}  // namespace engine
