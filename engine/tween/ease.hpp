#pragma once

#include <cstdint>

namespace engine {

// Easing curves over a normalised time t in [0, 1]. Every curve gives 0 at t = 0; every curve but the even-count
// flashes gives 1 at t = 1. Back and elastic curves leave 0..1 on the way.
enum class Ease : int32_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
    // The tween's own curve (an AnimationCurve or a function) shapes the time instead.
    Custom,
};

struct EaseParams {
    static constexpr float kDefaultOvershoot = 1.70158f;

    // Back: how far the curve overshoots. Elastic: the amplitude (at least 1). Flash: the number of flashes.
    float overshootOrAmplitude = kDefaultOvershoot;
    // Elastic: the period (0 picks 0.3, or 0.45 for InOutElastic). Flash: the power, -1..1: above 0 the flashes
    // fade towards the final value, below 0 they grow.
    float period = 0.0f;
};

// The eased value at t (clamped to 0..1). Custom answers t unchanged.
float EvaluateEase(Ease ease, float t, const EaseParams& params = {});

}  // namespace engine
