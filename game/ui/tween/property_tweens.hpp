#pragma once

#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/tween/base_ui_tweener.hpp"

namespace engine {
class TextRenderer;
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class GridLayoutGroup;
class RectTransform;
}  // namespace engine::ui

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

// Alpha of a canvas group: the one assigned, or the one on this object found on first use.
class TweenCanvasGroupAlpha : public PropertyTween<float, TweenRange::Clamped> {
public:
    TweenCanvasGroupAlpha() : PropertyTween(1.0f, 1.0f) {}
    engine::Ref<engine::ui::CanvasGroup> cachedCanvasGroup;

    float value() override;
    void SetValue(const float& v) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::ui::CanvasGroup* Target();
};

// One axis of the cell spacing of the grid layout on this object.
class TweenGridSpacing : public PropertyTween<float, TweenRange::Clamped> {
public:
    TweenGridSpacing() : PropertyTween(1.0f, 1.0f) {}
    bool isX = false;

    float value() override;
    void SetValue(const float& v) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::ui::GridLayoutGroup> cachedTarget;
};

// Where a position tween reads and writes: the anchored position of a UI rectangle on the tween's object, else the
// object's local or world position; which one is decided on first use.
class TweenedPosition {
public:
    engine::Vector3 Get(engine::Component& owner, bool local);
    void Set(engine::Component& owner, const engine::Vector3& v, bool local);

private:
    void Resolve(engine::Component& owner);
    bool resolved = false;
    bool useAnchoredPosition = false;
    engine::Ref<engine::ui::RectTransform> cachedRect;
    engine::Ref<engine::Transform> cachedTarget;
};

// The anchored position of a UI rectangle, or the local or world position of any other object; which one is
// decided on first use.
class TweenPosition : public PropertyTween<engine::Vector3, TweenRange::Unclamped> {
public:
    TweenPosition() : PropertyTween({}, {}) {}
    bool isLocalPosition = false;

    engine::Vector3 value() override;
    void SetValue(const engine::Vector3& v) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    TweenedPosition position_;
};

// The size delta of this object's UI rectangle, carried as three values of which the third never shows.
class TweenRectScale : public PropertyTween<engine::Vector3, TweenRange::Unclamped> {
public:
    TweenRectScale() : PropertyTween({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}) {}

    engine::Vector3 value() override;
    void SetValue(const engine::Vector3& v) override;

private:
    engine::Ref<engine::ui::RectTransform> cachedTarget;
};

// The local rotation, between Euler angles in degrees; with quaternionLerp each angle turns the short way.
class TweenRotation : public PropertyTween<engine::Vector3, TweenRange::Clamped> {
public:
    TweenRotation() : PropertyTween({}, {}) {}
    bool quaternionLerp = false;

    engine::Vector3 value() override;
    void SetValue(const engine::Vector3& euler) override;
    void ApplyFactor(float f, bool isFinished) override;
    void VisitFields(engine::FieldVisitor& v) override;
};

class TweenScale : public PropertyTween<engine::Vector3, TweenRange::Unclamped> {
public:
    TweenScale() : PropertyTween({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}) {}

    engine::Vector3 value() override;
    void SetValue(const engine::Vector3& v) override;
};

class TweenSizeDelta : public PropertyTween<engine::Vector2, TweenRange::Unclamped> {
public:
    TweenSizeDelta() : PropertyTween({1.0f, 1.0f}, {1.0f, 1.0f}) {}

    engine::Vector2 value() override;
    void SetValue(const engine::Vector2& v) override;

private:
    engine::Ref<engine::ui::RectTransform> cachedTarget;
};

// The overall alpha of the world-space text on this object.
class TweenTextMeshAlpha : public PropertyTween<float, TweenRange::Clamped> {
public:
    TweenTextMeshAlpha() : PropertyTween(1.0f, 1.0f) {}

    float value() override;
    void SetValue(const float& v) override;

private:
    engine::Ref<engine::TextRenderer> cachedTarget;
};

}  // namespace game
