#pragma once

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/ui/tween/base_ui_tweener.hpp"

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
class TweenCanvasGroupAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;
    engine::Ref<engine::ui::CanvasGroup> cachedCanvasGroup;

    float value();
    void SetValue(float v);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::ui::CanvasGroup* Target();
};

// One axis of the cell spacing of the grid layout on this object.
class TweenGridSpacing : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;
    bool isX = false;

    float value();
    void SetValue(float v);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::ui::GridLayoutGroup> cachedTarget;
};

// The anchored position of a UI rectangle, or the local or world position of any other object; which one is
// decided on first use.
class TweenPosition : public UITweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    bool isLocalPosition = false;

    engine::Vector3 value();
    void SetValue(const engine::Vector3& v);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void Resolve();
    bool targetResolved = false;
    bool useAnchoredPosition = false;
    engine::Ref<engine::ui::RectTransform> cachedRect;
    engine::Ref<engine::Transform> cachedTarget;
};

// The size delta of this object's UI rectangle, carried as three values of which the third never shows.
class TweenRectScale : public UITweener {
public:
    engine::Vector3 from{1.0f, 1.0f, 1.0f};
    engine::Vector3 to{1.0f, 1.0f, 1.0f};

    engine::Vector3 value();
    void SetValue(const engine::Vector3& v);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::ui::RectTransform> cachedTarget;
};

// The local rotation, between Euler angles in degrees; with quaternionLerp each angle turns the short way.
class TweenRotation : public UITweener {
public:
    engine::Vector3 from;
    engine::Vector3 to;
    bool quaternionLerp = false;

    engine::Vector3 value();
    void SetValue(const engine::Vector3& euler);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;
};

class TweenScale : public UITweener {
public:
    engine::Vector3 from{1.0f, 1.0f, 1.0f};
    engine::Vector3 to{1.0f, 1.0f, 1.0f};

    engine::Vector3 value();
    void SetValue(const engine::Vector3& v);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;
};

class TweenSizeDelta : public UITweener {
public:
    engine::Vector2 from{1.0f, 1.0f};
    engine::Vector2 to{1.0f, 1.0f};

    engine::Vector2 value();
    void SetValue(engine::Vector2 v);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::ui::RectTransform> cachedTarget;
};

// The overall alpha of the world-space text on this object.
class TweenTextMeshAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    float value();
    void SetValue(float v);
    void ApplyFactor(float f, bool isFinished) override;
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::TextRenderer> cachedTarget;
};

}  // namespace game
