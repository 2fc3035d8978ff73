#pragma once

#include "engine/core/fields.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/tween/property_tween.hpp"
#include "game/core/tween/tween_position.hpp"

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
