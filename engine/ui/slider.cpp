/*
 * Maps a pointer position along one axis to a value and places a fill and a handle to match.
 * Pointer events become a fraction of the parent rectangle, which SetNormalizedValue turns into a
 * value; Set then clamps and stores it, updates the visuals and notifies. Changing a limit passes
 * the current value through Set again.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

float Slider::ClampValue(float v) const {
    // NaN and infinities fall back to the minimum, as NaN would pass through the clamp. The limits
    // may be given in either order, so they are sorted first.
    if (!std::isfinite(v)) v = minValue_;
    float lo = std::min(minValue_, maxValue_);
    float hi = std::max(minValue_, maxValue_);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float clamped = ClampValue(v);
    // An unchanged value ends here without a notification. Otherwise the value and visuals are
    // updated first, so a listener sees the finished state.
    if (value_ == clamped) return;
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    // Set skips the visuals when the value is unchanged, yet its place may have moved: a value of
    // 5 goes from 0.5 to 0.25 when the maximum rises from 10 to 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    wholeNumbers_ = v;
    Set(value_, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0.0f;
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

// Goes through SetValue, so whole numbers still apply: 0.26 on a 0..10 slider gives 2.6, stored as
// 3.
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::LerpUnclamped(minValue_, maxValue_, Mathf::Clamp01(v))); }

void Slider::UpdateVisuals() {
    float nv = normalizedValue();
    int a = axis();
    if (RectTransform* fill = fillRect.get()) {
        Vector2 min = Vector2::zero();
        Vector2 max = Vector2::one();
        Image* image = fill->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            // A filled image shows the value through fillAmount, so its rectangle keeps the full
            // area.
            image->fillAmount = nv;
        } else if (reverse()) {
            At(min, a) = 1.0f - nv;
        } else {
            At(max, a) = nv;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 min = Vector2::zero();
        Vector2 max = Vector2::one();
        // Equal anchors pin the handle to one point on the axis while it spans the other. At 0.25
        // on a reversed slider the handle sits at 0.75 and the fill covers 0.75..1.
        At(min, a) = At(max, a) = reverse() ? 1.0f - nv : nv;
        handle->SetAnchors(min, max);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* area = nullptr;
    if (RectTransform* handle = handleRect.get()) area = handle->parentRect();
    if (!area) {
        if (RectTransform* fill = fillRect.get()) area = fill->parentRect();
    }
    if (!area) return;
    Rect r = area->rect();
    float size = At(r.size(), axis());
    if (size <= 0.0f) return;
    Vector2 local = area->transform()->InverseTransformPoint(Vector3(data.position.x, data.position.y, 0.0f));
    // Measured from the rectangle's corner, less the grip offset: 50 units into a width of 200
    // gives 0.25, or 0.75 when reversed.
    local = local - r.position() - dragOffset_;
    float t = Mathf::Clamp01(At(local, axis()) / size);
    SetNormalizedValue(reverse() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (data.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    dragOffset_ = Vector2::zero();
    if (RectTransform* handle = handleRect.get()) {
        Vector2 local = handle->transform()->InverseTransformPoint(Vector3(data.position.x, data.position.y, 0.0f));
        Rect hr = handle->rect();
        // Pressing the handle keeps it under the pointer instead of jumping its centre there.
        if (local.x >= hr.xMin() && local.x <= hr.xMax() && local.y >= hr.yMin() && local.y <= hr.yMax()) {
            // UpdateDrag subtracts this offset during the drag. Returning here leaves the value as
            // it is until the pointer moves.
            dragOffset_ = local;
            return;
        }
    }
    UpdateDrag(data);
}

void Slider::OnDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(data);
}

// Without the threshold, the slider follows even the smallest movement.
void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
    Selectable::OnEnable();
    // VisitFields hands out value_ directly, bypassing Set, so it is brought within the limits
    // here without notifying.
    value_ = ClampValue(value_);
    UpdateVisuals();
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("direction", direction);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("value", value_);
    v.Field("onValueChanged", onValueChanged);
}

}  // namespace engine::ui
