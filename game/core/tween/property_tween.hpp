#pragma once

#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "game/core/tween/base_ui_tweener.hpp"

namespace game {

// How a property tween turns the factor into its value: clamped ones stay between `from` and `to` whatever the
// curve does; unclamped ones follow an overshooting curve past them.
enum class TweenRange { Clamped, Unclamped };

// What every property tween shares: `from` and `to` in its value type, the target's property read and written
// through `value` and `SetValue`, and the interpolation between them.
template <typename V, TweenRange Range>
class PropertyTween : public UITweener {
public:
    V from;
    V to;

    virtual V value() = 0;
    virtual void SetValue(const V& v) = 0;

    void ApplyFactor(float f, bool) override {
        if constexpr (Range == TweenRange::Clamped) {
            const float t = engine::Mathf::Clamp01(f);
            SetValue(from + (to - from) * t);
        } else {
            SetValue(from * (1.0f - f) + to * f);
        }
    }
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override {
        UITweener::VisitFields(v);
        v.Field("from", from);
        v.Field("to", to);
    }

protected:
    PropertyTween(V start, V end) : from(start), to(end) {}
};

}  // namespace game
