/*
 * Turns a normalised time into an eased value, keeping no state between calls. EvaluateEase clamps
 * the time first, then computes the simple curves in place and hands the elastic, bounce and flash
 * families to helpers. The square roots and the helpers rely on that clamp.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

// Four parabolas of equal curvature, 7.5625 being 2.75 squared, so the first reaches 1 at t =
// 1/2.75. Each later one is centred on its own low point and lifted to meet its neighbours at 1:
// the second bottoms at 0.75, and half its width, 0.5/2.75, adds 0.25.
float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The same bounces mirrored in both time and value.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic curves after the classic formulation: a decaying sine whose amplitude is at least 1.
float Elastic(Ease ease, float t, const EaseParams& params) {
    // The decaying exponential does not reach zero, so both ends are returned exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float period = params.period > 0.0f ? params.period : (ease == Ease::InOutElastic ? 0.45f : 0.3f);
    // Below 1, the asin argument would pass 1 and give NaN.
    float amplitude = std::max(1.0f, params.overshootOrAmplitude);
    // This shift makes wave(0) equal -1. OutElastic therefore starts at -1 + 1 = 0, InElastic ends
    // at 1, and the two halves of InOutElastic meet at 0.5.
    float shift = period / kTwoPi * std::asin(1.0f / amplitude);
    auto wave = [&](float u) { return amplitude * std::sin((u - shift) * kTwoPi / period); };
    switch (ease) {
        case Ease::InElastic: {
            float u = t - 1.0f;
            return -std::exp2(10.0f * u) * wave(u);
        }
        case Ease::OutElastic:
            return std::exp2(-10.0f * t) * wave(t) + 1.0f;
        default: {
            float u = 2.0f * t - 1.0f;
            if (u < 0.0f) return -0.5f * std::exp2(10.0f * u) * wave(u);
            return 0.5f * std::exp2(-10.0f * u) * wave(u) + 1.0f;
        }
    }
}

// Flashes: the value runs back and forth between 0 and 1, one way per flash, so an odd count ends at 1 and an
// even count back at 0. The power scales each turning point's distance from the final value linearly over time
// (1 - power * time), so a positive power makes the flashes fade out and a negative one makes them grow.
float Flash(Ease ease, float t, const EaseParams& params) {
    // The default overshoot of 1.70158 rounds to 2 flashes, so a flash with default parameters
    // ends back at 0.
    int flashes = std::max(1, static_cast<int>(std::lround(params.overshootOrAmplitude)));
    float power = std::clamp(params.period, -1.0f, 1.0f);
    float finalValue = (flashes % 2 == 1) ? 1.0f : 0.0f;
    float scaled = t * static_cast<float>(flashes);
    // At t = 1, scaled equals flashes; the cap keeps it in the last segment with u = 1. With 3
    // flashes, t = 0.5 gives scaled 1.5: segment 1, u = 0.5.
    int segment = std::min(flashes - 1, static_cast<int>(scaled));
    float u = scaled - static_cast<float>(segment);
    // With 4 flashes and power 1 the final value is 0, so the peaks at times 0.25 and 0.75 shrink
    // to 0.75 and 0.25.
    auto turningPoint = [&](int j) {
        if (j == 0) return 0.0f;
        if (j == flashes) return finalValue;
        float raw = (j % 2 == 1) ? 1.0f : 0.0f;
        float time = static_cast<float>(j) / static_cast<float>(flashes);
        return finalValue + (raw - finalValue) * (1.0f - power * time);
    };
    // The ease shapes each flash on its own, not the run as a whole.
    switch (ease) {
        case Ease::InFlash:
            u = u * u;
            break;
        case Ease::OutFlash:
            u = 1.0f - (1.0f - u) * (1.0f - u);
            break;
        case Ease::InOutFlash:
            u = u < 0.5f ? 2.0f * u * u : 1.0f - 2.0f * (1.0f - u) * (1.0f - u);
            break;
        default:
            break;
    }
    float from = turningPoint(segment);
    float to = turningPoint(segment + 1);
    return from + (to - from) * u;
}

}  // namespace

float EvaluateEase(Ease ease, float t, const EaseParams& params) {
    if (!(t > 0.0f)) t = 0.0f;  // NaN too
    if (t > 1.0f) t = 1.0f;
    const float s = params.overshootOrAmplitude;
    switch (ease) {
        case Ease::Linear:
        case Ease::Custom:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // The second half runs u from -1 to 0, so it starts at 0.5 * -1 + 1 = 0.5, where the
            // first half ends.
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            // At t = 0 the power would give 2^-10, about 0.001, rather than 0. The other
            // exponential curves pin their ends for the same reason.
            return t <= 0.0f ? 0.0f : std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InCirc:
            // The clamped t keeps the value under the root from going negative.
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic:
            return Elastic(ease, t, params);
        case Ease::InBack:
            // Negative while t < s / (s + 1), which is about 0.63 for the default overshoot.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to make up for it:
            // with the default, the curve still passes its ends by about 0.1, as InBack and
            // OutBack do.
            float s2 = s * 1.525f;
            if (t < 0.5f) {
                float u = 2.0f * t;
                return 0.5f * u * u * ((s2 + 1.0f) * u - s2);
            }
            float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Two half-height bounces that meet at 0.5: InBounce(1) = 1 is halved, and
            // OutBounce(0) = 0 is lifted by 0.5.
            return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash:
            return Flash(ease, t, params);
    }
    // Reached only when ease holds a number outside the enum, which then acts as linear.
    return t;
}

}  // namespace engine
