/*
 * Builds tweens from getter and setter lambdas, gives each to the manager of its target's scene
 * and returns a handle to it. Moves, scales and fades go through the To template, while rotations
 * build their tweener directly so that a start adjustment can be attached before it is registered.
 * The kill and query calls keep no list of their own: they visit the loaded scenes and ask each
 * manager they find.
 */
#include "engine/tween/tweens.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace {

// Called from the tweener's Startup with the start just read. Going from 350 to 10 degrees, the
// signed difference is 20, so the end becomes 370 and plain interpolation crosses 360 instead of
// turning back through 340 degrees.
void ShortWayRound(Vector3& start, Vector3& end) {
    end = {start.x + Mathf::DeltaAngle(start.x, end.x), start.y + Mathf::DeltaAngle(start.y, end.y),
           start.z + Mathf::DeltaAngle(start.z, end.z)};
}

TweenHandle RotateTween(Transform* transform, const Vector3& end, float duration, RotateMode mode, bool local) {
    if (!transform) return {};
    auto tween = std::make_shared<Tweener<Vector3>>(
        [transform, local] { return local ? transform->localEulerAngles() : transform->eulerAngles(); },
        [transform, local](Vector3 v) {
            if (local) {
                transform->SetLocalEulerAngles(v);
            } else {
                transform->SetEulerAngles(v);
            }
        },
        end, duration);
    // Without the adjustment the end stays as given, so 0 to 720 makes two full turns.
    if (mode == RotateMode::Fast) tween->SetStartupAdjust(ShortWayRound);
    // The lambdas hold a raw transform pointer, so the tween has to be bound to the transform to
    // end with it.
    tween->SetTarget(transform);
    TweenManager::ForTarget(transform).Add(tween);
    return TweenHandle(tween);
}

}  // namespace

TweenHandle Tweens::Fade(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                         float endAlpha, float duration) {
    // Tested here because the lambdas below are never empty, so the tweener's own check for empty
    // functions would not catch this.
    if (!getter || !setter) return {};
    return To<float>(
        target, [getter] { return getter().a; },
        [getter, setter](float a) {
            // The colour is read again for each write, so changes made to red, green or blue
            // during the fade are kept.
            Color c = getter();
            c.a = a;
            setter(c);
        },
        endAlpha, duration);
}

SequenceHandle Tweens::Sequence(const Object* target) {
    auto sequence = std::make_shared<engine::Sequence>();
    if (target) sequence->SetTarget(target);
    TweenManager::ForTarget(target).Add(sequence);
    return SequenceHandle(sequence);
}

TweenHandle Tweens::Move(Transform* transform, const Vector3& end, float duration) {
    if (!transform) return {};
    return To<Vector3>(
        transform, [transform] { return transform->position(); }, [transform](Vector3 v) { transform->SetPosition(v); },
        end, duration);
}

TweenHandle Tweens::LocalMove(Transform* transform, const Vector3& end, float duration) {
    if (!transform) return {};
    return To<Vector3>(
        transform, [transform] { return transform->localPosition(); },
        [transform](Vector3 v) { transform->SetLocalPosition(v); }, end, duration);
}

TweenHandle Tweens::Scale(Transform* transform, const Vector3& end, float duration) {
    if (!transform) return {};
    return To<Vector3>(
        transform, [transform] { return transform->localScale(); },
        [transform](Vector3 v) { transform->SetLocalScale(v); }, end, duration);
}

TweenHandle Tweens::Scale(Transform* transform, float end, float duration) {
    return Scale(transform, Vector3(end, end, end), duration);
}

TweenHandle Tweens::Rotate(Transform* transform, const Vector3& end, float duration, RotateMode mode) {
    return RotateTween(transform, end, duration, mode, false);
}

TweenHandle Tweens::LocalRotate(Transform* transform, const Vector3& end, float duration, RotateMode mode) {
    return RotateTween(transform, end, duration, mode, true);
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        // GetService only looks, where TweenManager::Get would create a manager in a scene that
        // has no tweens.
        if (auto* m = scene.GetService<TweenManager>()) killed += m->KillTweensOf(target, complete);
    });
    return killed;
}

int Tweens::KillAll(bool complete) {
    int killed = 0;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        if (auto* m = scene.GetService<TweenManager>()) killed += m->KillAll(complete);
    });
    return killed;
}

bool Tweens::IsTweening(const Object* target) {
    if (!target) return false;
    bool found = false;
    SceneManager::ForEachLoadedScene([&](Scene& scene) {
        if (auto* m = scene.GetService<TweenManager>(); m && m->IsTweening(target)) found = true;
    });
    return found;
}

}  // namespace engine
