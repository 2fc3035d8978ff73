/*
 * Implements the longer vector, colour and scalar routines and the conversions to integers.
 * Results depend on the arguments alone, except that the short SmoothDamp reads the frame time
 * from Time; both forms also update the caller's velocity. The angle helpers build on Repeat, and
 * the integer conversions round in double first, then go through Saturate, which does the cast.
 */
#include "engine/core/math.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace engine {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float dist = d.magnitude();
    // A target within reach is returned exactly, so movement ends there without overshoot. From
    // (0, 0) to (3, 4) with 2, dist is 5 and the result is (1.2, 1.6). The zero test matters for a
    // negative maxDistanceDelta, where dist 0 would otherwise reach the division.
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    Vector3 d = target - current;
    float dist = d.magnitude();
    if (dist <= maxDistanceDelta || dist == 0.0f) return target;
    return current + d / dist * maxDistanceDelta;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::optional<Color> Color::ParseHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255 so that six digits give an opaque colour: "#FF8000" yields 255, 128, 0,
    // 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        int v = 0;
        for (size_t k = 0; k < 2; ++k) {
            char ch = text[i + k];
            int digit;
            if (ch >= '0' && ch <= '9')
                digit = ch - '0';
            else if (ch >= 'a' && ch <= 'f')
                digit = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F')
                digit = ch - 'A' + 10;
            else
                return std::nullopt;
            v = v * 16 + digit;
        }
        bytes[i / 2] = static_cast<uint8_t>(v);
    }
    return FromRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::ToHexRGBA() const {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (float c : {r, g, b, a}) {
        // Clamping keeps v in 0..255, so both digit lookups stay in range. 0.5 becomes 127.5,
        // rounds to 128 and is written "80".
        int v = RoundToInt32(static_cast<double>(Mathf::Clamp01(c)) * 255.0);
        out.push_back(kDigits[v >> 4]);
        out.push_back(kDigits[v & 15]);
    }
    return out;
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger value: near 1000 it is about 0.001. The Epsilon term
    // keeps it above zero, without which 0 and 0 would fail the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Taking the floor wraps negative t upward: -30 with length 360 gives 330. The clamp catches
    // rounding that lands just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates e^-x, the decay of a critically damped spring over this step.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    // Shortening the gap and moving the working target with it caps the speed: from 0 to 100 with
    // maxSpeed 10 and smoothTime 1, the spring aims at 10.
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Compares with the real target, not the shortened one. A step that passed it lands on it with
    // velocity 0; the deltaTime test avoids 0 / 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, Time::deltaTime());
}

float Mathf::DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Turns the long way round into the short one: from 10 to 350 the difference 340 becomes -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::Round(float v) { return std::nearbyint(v); }

namespace {
template <typename I>
I Saturate(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    if (v <= lo) return std::numeric_limits<I>::min();
    // For int64_t, hi rounds up to 2^63, one above the largest value, so the test must be >= to
    // keep 2^63 away from the cast.
    if (v >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(v);
}
}  // namespace

int32_t SaturateToInt32(double v) { return Saturate<int32_t>(std::trunc(v)); }
int32_t TruncToInt32(double v) { return Saturate<int32_t>(std::trunc(v)); }
int32_t FloorToInt32(double v) { return Saturate<int32_t>(std::floor(v)); }
int32_t CeilToInt32(double v) { return Saturate<int32_t>(std::ceil(v)); }
// nearbyint rounds half to even in the default rounding mode.
int32_t RoundToInt32(double v) { return Saturate<int32_t>(std::nearbyint(v)); }
int64_t SaturateToInt64(double v) { return Saturate<int64_t>(std::trunc(v)); }
int64_t FloorToInt64(double v) { return Saturate<int64_t>(std::floor(v)); }
int64_t TruncToInt64(double v) { return Saturate<int64_t>(std::trunc(v)); }

}  // namespace engine
