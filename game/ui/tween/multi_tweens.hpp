/*
 * Declares three tweens of one shape, for a canvas group's alpha, a position and a rect's size,
 * which differ in the value type and in how they reach their target. A caller fills the
 * destinations and sets the index before playing, since the start is captured by the play itself.
 */
#pragma once

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/core/tween/base_ui_tweener.hpp"
#include "game/ui/tween/property_tweens.hpp"

namespace engine {
class Transform;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace game {

// Tweens from the value the target has when a play starts to one of several destinations.
class TweenMultiCanvasGroupAlpha : public UITweener {
public:
    std::vector<float> to;
    // Counts from 0; outside the list the tween writes nothing to its target.
    int selectIndex = 0;

    float value();
    void SetValue(float v);
    using UITweener::Play;
    // The using line above keeps the base's other Play overloads callable, which this override
    // would otherwise hide.
    void Play(bool forward) override;
    void SetFromValue() { startValue = value(); }
    // A start set this way is replaced by the next Play.
    void SetStartToCurrentValue() override { SetFromValue(); }
    void SetEndToCurrentValue() override;
    void ApplyFactor(float f, bool isFinished) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    float startValue = 0.0f;
    engine::Ref<engine::ui::CanvasGroup> cachedTarget;
};

// Moves its object from where it stands to the chosen point.
class TweenMultiPosition : public UITweener {
public:
    std::vector<engine::Vector3> to;
    int selectIndex = 0;
    // Says which space the points in the list are given in; world space when false.
    bool isLocalPosition = false;

    engine::Vector3 value();
    void SetValue(const engine::Vector3& v);
    using UITweener::Play;
    void Play(bool forward) override;
    void SetFromValue() { startValue = value(); }
    void SetStartToCurrentValue() override { SetFromValue(); }
    void SetEndToCurrentValue() override;
    void ApplyFactor(float f, bool isFinished) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Vector3 startValue;
    TweenedPosition position_;
};

// Resizes a rect, with x as the width part and y as the height part of its size delta.
class TweenMultiRectScale : public UITweener {
public:
    // The z of an entry has no effect on the rect.
    std::vector<engine::Vector3> to;
    int selectIndex = 0;

    engine::Vector3 value();
    void SetValue(const engine::Vector3& v);
    using UITweener::Play;
    void Play(bool forward) override;
    void SetFromValue() { startValue = value(); }
    void SetStartToCurrentValue() override { SetFromValue(); }
    void SetEndToCurrentValue() override;
    void ApplyFactor(float f, bool isFinished) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Vector3 startValue;
    engine::Ref<engine::ui::RectTransform> cachedTarget;
};

}  // namespace game
