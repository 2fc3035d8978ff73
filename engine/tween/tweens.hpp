#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/math.hpp"
#include "engine/tween/tween_handle.hpp"
#include "engine/tween/tween_manager.hpp"
#include "engine/tween/tweener.hpp"

namespace engine {

class Transform;

// How a rotation tween turns: the short way round on each axis (ends taken modulo 360), or through every degree
// between the start and the end angles as given.
enum class RotateMode : int32_t { Fast, FastBeyond360 };

// Making tweens. A tween plays at once (pause it to hold it), eases with OutQuad unless told otherwise, is
// stepped by its scene's TweenManager each frame and is killed when it completes (SetAutoKill(false) keeps it).
// Tweens of a Transform die with its object; a generic tween given a target dies with that target.
// Values: float, int32_t, Vector2, Vector3, Color.
class Tweens {
public:
    template <typename T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        return To<T>(nullptr, std::move(getter), std::move(setter), end, duration);
    }
    // Bound to the target: stepped with the target's scene and killed, without touching the setter, once the
    // target is destroyed.
    template <typename T>
    static TweenHandle To(const Object* target, std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
        auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), end, duration);
        if (target) tween->SetTarget(target);
        TweenManager::ForTarget(target).Add(tween);
        return TweenHandle(tween);
    }

    // The alpha of a colour read and written through a getter and setter (the other channels are kept).
    static TweenHandle Fade(const Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                            float endAlpha, float duration);

    static SequenceHandle Sequence(const Object* target = nullptr);

    // Transform tweens; a null transform gives an empty handle.
    static TweenHandle Move(Transform* transform, const Vector3& end, float duration);
    static TweenHandle LocalMove(Transform* transform, const Vector3& end, float duration);
    static TweenHandle Scale(Transform* transform, const Vector3& end, float duration);
    static TweenHandle Scale(Transform* transform, float end, float duration);
    // Euler angles in degrees.
    static TweenHandle Rotate(Transform* transform, const Vector3& end, float duration,
                              RotateMode mode = RotateMode::Fast);
    static TweenHandle LocalRotate(Transform* transform, const Vector3& end, float duration,
                                   RotateMode mode = RotateMode::Fast);

    // Kills the tweens bound to the target (completing them first when asked); answers how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Whether the target has a live tween that is playing.
    static bool IsTweening(const Object* target);
};

}  // namespace engine
