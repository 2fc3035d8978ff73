/*
 * Gives drawable UI components their tint, canvas lookup and clip rectangle. CrossFadeColor only
 * records the two ends, the start time and the clock of a fade; no per-frame step follows, since
 * tintColor works out the current value whenever it is asked, and drawColor multiplies it into the
 * base colour.
 */
#include "engine/ui/graphic.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

RectTransform* Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent()) {
        RectTransform* rt = RectTransform::Of(t->gameObject());
        // The search starts at the graphic's own object, so the nearest canvas wins.
        if (Canvas* c = rt ? rt->parts().canvas : t->gameObject()->GetComponent<Canvas>()) return c;
    }
    return nullptr;
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fade fields change, so a fade begun midway through another starts from the
    // tint now showing and does not jump.
    Color current = tintColor();
    if (!useAlpha) target.a = current.a;
    tintFrom_ = current;
    tintTo_ = target;
    fadeRealtime_ = ignoreTimeScale;
    fadeStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    fadeDuration_ = std::max(0.0f, duration);
}

Color Graphic::tintColor() const {
    // A zero duration means the target applies at once, and returning here keeps it out of the
    // division below.
    if (fadeDuration_ <= 0.0f) return tintTo_;
    double now = fadeRealtime_ ? Time::unscaledTime() : Time::time();
    float t = static_cast<float>((now - fadeStart_) / fadeDuration_);
    if (t >= 1.0f) return tintTo_;
    return Color::Lerp(tintFrom_, tintTo_, t);
}

Color Graphic::drawColor() const { return color * tintColor(); }

bool Graphic::IsRaycastLocationValid(Vector2) const { return true; }

void Graphic::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

RectTransform* RectMask2D::rectTransform() const { return RectTransform::Of(gameObject()); }

Rect RectMask2D::ScreenRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->GetWorldBounds() : Rect();
}

}  // namespace engine::ui
