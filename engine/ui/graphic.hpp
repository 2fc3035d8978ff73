#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {

class RectTransform;
class Canvas;
class UiDrawContext;

// Something a canvas draws and the pointer can hit. The drawn colour is `color` times the tint a selectable's
// transition sets, times the alpha of the canvas groups above.
class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether the pointer can hit this graphic; a hit graphic hides everything below it from the pointer.
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    // The canvas this graphic is drawn on, or null outside any canvas.
    Canvas* canvas() const;

    // Fades the tint towards target over duration seconds (real time when ignoreTimeScale); without useAlpha
    // the alpha of the tint is kept.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha);
    Color tintColor() const;
    // color times tint, the colour vertices get before canvas-group alpha.
    Color drawColor() const;

    // Emits this graphic's geometry.
    virtual void Draw(UiDrawContext& ctx) = 0;
    // Whether a screen point inside the rectangle counts as a hit; the default accepts the whole rectangle.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const;

    void VisitFields(FieldVisitor& v) override;

private:
    Color tintFrom_ = Color::white();
    Color tintTo_ = Color::white();
    double fadeStart_ = 0.0;
    float fadeDuration_ = 0.0f;
    bool fadeRealtime_ = true;
};

// Clips what lies below it, drawing and pointer hits alike, to its rectangle (a scroll view's viewport).
class RectMask2D final : public Component {
public:
    RectTransform* rectTransform() const;
    // The clip in screen pixels (the bounds of the rectangle's world corners).
    Rect ScreenRect() const;
};

}  // namespace engine::ui
