#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

// How each kind of value moves between a start and an end: value = start + (end - start) * f, where f is the
// eased factor (plus the finished loops for incremental loops), and how far apart two values are (for
// speed-based durations).
template <typename T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Evaluate(float start, float end, double f) {
        return static_cast<float>(start + (static_cast<double>(end) - start) * f);
    }
    static double Distance(float a, float b) { return std::fabs(static_cast<double>(b) - a); }
};

template <>
struct TweenValue<int32_t> {
    static int32_t Evaluate(int32_t start, int32_t end, double f) {
        return RoundToInt32(start + (static_cast<double>(end) - start) * f);
    }
    static double Distance(int32_t a, int32_t b) { return std::fabs(static_cast<double>(b) - a); }
};

template <>
struct TweenValue<Vector2> {
    static Vector2 Evaluate(Vector2 start, Vector2 end, double f) {
        return {TweenValue<float>::Evaluate(start.x, end.x, f), TweenValue<float>::Evaluate(start.y, end.y, f)};
    }
    static double Distance(Vector2 a, Vector2 b) { return (b - a).magnitude(); }
};

template <>
struct TweenValue<Vector3> {
    static Vector3 Evaluate(const Vector3& start, const Vector3& end, double f) {
        return {TweenValue<float>::Evaluate(start.x, end.x, f), TweenValue<float>::Evaluate(start.y, end.y, f),
                TweenValue<float>::Evaluate(start.z, end.z, f)};
    }
    static double Distance(const Vector3& a, const Vector3& b) { return (b - a).magnitude(); }
};

template <>
struct TweenValue<Color> {
    static Color Evaluate(const Color& start, const Color& end, double f) {
        return {TweenValue<float>::Evaluate(start.r, end.r, f), TweenValue<float>::Evaluate(start.g, end.g, f),
                TweenValue<float>::Evaluate(start.b, end.b, f), TweenValue<float>::Evaluate(start.a, end.a, f)};
    }
    static double Distance(const Color& a, const Color& b) {
        Color d = b - a;
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};

// A tween of one value read through a getter (once, when the tween starts) and written through a setter.
template <typename T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Getter getter, Setter setter, T end, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {
        duration_ = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
    }

    // Changes start and end once the start is known (a rotation taking the short way round).
    void SetStartupAdjust(std::function<void(T& start, T& end)> adjust) { adjust_ = std::move(adjust); }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    bool Startup() override {
        if (!getter_ || !setter_) return false;
        start_ = getter_();
        if (adjust_) adjust_(start_, end_);
        return true;
    }

    void Render(double, double newPosition, bool, bool) override {
        int loop;
        double inLoop;
        Split(newPosition, loop, inLoop);
        float t = duration_ > 0.0 ? static_cast<float>(inLoop / duration_) : (IsComplete() ? 1.0f : 0.0f);
        if (loopType_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
        double f = EasedFactor(t);
        if (loopType_ == LoopType::Incremental) f += loop;
        setter_(TweenValue<T>::Evaluate(start_, end_, f));
    }

    double SpeedDistance() const override { return TweenValue<T>::Distance(start_, end_); }

private:
    Getter getter_;
    Setter setter_;
    std::function<void(T&, T&)> adjust_;
    T start_{};
    T end_;
};

}  // namespace engine
