/*
 * Moves a content rectangle underneath a view rectangle and holds it within the movement limits.
 * Dragging, the wheel and the normalized setters all end in a new anchored position for the
 * content, with bounds measured afresh in the view's local space. A drag works from positions
 * stored when it began; LateUpdate then glides, clamps and estimates velocity against the last
 * reported position. NotifyIfMoved stores that position and calls the listeners, and OnDrag leaves
 * this step to LateUpdate.
 */
#include "engine/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect();
}

// The result is an axis-aligned box around the four transformed corners, so a rotated or scaled
// content is still covered. A missing view or content gives a default rectangle.
Rect ScrollRect::ContentBoundsInView() {
    RectTransform* v = viewRect();
    RectTransform* c = content.get();
    if (!v || !c) return Rect();
    auto corners = c->GetWorldCorners();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Vector3& w : corners) {
        Vector3 p = v->transform()->InverseTransformPoint(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Vector2 size(x1 - x0, y1 - y0);
    Vector2 centre((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
    // Content smaller than the view counts as view-sized, hanging from its pivot.
    Rect view = ViewBounds();
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.size(), axis) - At(size, axis);
        if (excess > 0.0f) {
            // Weighting the shift by the pivot holds the pivot's edge still. With a view 100 high,
            // content 60 high and pivot y 1, the excess is 40 and the centre drops by 20, so the
            // top edge stays put and the added 40 lies below it.
            At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(view.size(), axis);
        }
    }
    return Rect(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);
}

// Returns the correction to add to a move of delta so that no gap opens between a content edge and
// the view edge. The bounds describe the content where it is now, so delta must be relative to its
// current position. Disabled axes get no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect cb = ContentBoundsInView();
    Rect vb = ViewBounds();
    Vector2 min(cb.xMin(), cb.yMin());
    Vector2 max(cb.xMax(), cb.yMax());
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        At(min, axis) += At(delta, axis);
        At(max, axis) += At(delta, axis);
        float maxOffset = (axis == 0 ? vb.xMax() : vb.yMax()) - At(max, axis);
        float minOffset = (axis == 0 ? vb.xMin() : vb.yMin()) - At(min, axis);
        // With the view at 0..100 and the moved content at 10..250, minOffset is -10 and pulls the
        // content back by 10. The bounds are grown to at least the view's size, so a gap can open
        // on one side only and one branch is enough.
        if (minOffset < -0.001f)
            At(offset, axis) = minOffset;
        else if (maxOffset > 0.001f)
            At(offset, axis) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    // Writing only a changed position spares the transform a needless update on idle frames.
    if (!(position == current)) c->SetAnchoredPosition(position);
}

void ScrollRect::ScrollBy(Vector2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 position = c->anchoredPosition() + delta;
    position += CalculateOffset(position - c->anchoredPosition());
    SetContentAnchoredPosition(position);
    NotifyIfMoved();
}

Vector2 ScrollRect::normalizedPosition() {
    Rect cb = ContentBoundsInView();
    Rect vb = ViewBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float contentSize = At(cb.size(), axis);
        float viewSize = At(vb.size(), axis);
        float viewMin = axis == 0 ? vb.xMin() : vb.yMin();
        float contentMin = axis == 0 ? cb.xMin() : cb.yMin();
        // Content that fits leaves nothing to divide by, so the answer is just one end or the
        // other. Otherwise, a view at 0..100 over content at -150..150 gives 150 / 200 = 0.75.
        if (contentSize <= viewSize + 0.001f)
            At(out, axis) = viewMin > contentMin + 0.001f ? 1.0f : 0.0f;
        else
            At(out, axis) = (viewMin - contentMin) / (contentSize - viewSize);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// Ignores the horizontal and vertical flags and the movement type, and does not limit value to
// 0..1. Once it moves the content, it also stops the glide on that axis.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    Rect cb = ContentBoundsInView();
    Rect vb = ViewBounds();
    float hidden = At(cb.size(), axis) - At(vb.size(), axis);
    // With the view at 0..100 and 200 units hidden, a value of 1 puts the content's lower edge at
    // -200 and its upper edge at 100, level with the top of the view.
    float wantedMin = (axis == 0 ? vb.xMin() : vb.yMin()) - value * hidden;
    float shift = wantedMin - (axis == 0 ? cb.xMin() : cb.yMin());
    if (std::fabs(shift) <= 0.01f) return;
    Vector2 position = c->anchoredPosition();
    At(position, axis) += shift;
    c->SetAnchoredPosition(position);
    At(velocity_, axis) = 0.0f;
    NotifyIfMoved();
}

// The pointer position is used directly as a world point at z 0. On false, local is left
// unchanged.
bool ScrollRect::PointerInView(Vector2 screen, Vector2& local) const {
    RectTransform* v = viewRect();
    if (!v) return false;
    local = Vector2(v->transform()->InverseTransformPoint(Vector3(screen.x, screen.y, 0.0f)));
    return true;
}

// Pressing the content stops a glide at once, before it is known whether a drag will follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    // Measured from the press, so the content follows the pointer exactly once the drag threshold is passed.
    if (!PointerInView(data.pressPosition, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.button != PointerButton::Left || !isActiveAndEnabled() || !content) return;
    Vector2 local;
    if (!PointerInView(data.position, local)) return;
    // Counting from the start of the drag, not from the last event, keeps errors from adding up. A
    // pointer that overshoots an edge must come back by the same amount before the content moves
    // again.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    position += CalculateOffset(position - content->anchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = data.scrollDelta;
    delta.y *= -1.0f;
    if (vertical && !horizontal) {
        // A view that scrolls on one axis takes the stronger of the two wheel directions. For a
        // vertical view, a delta of (3, 1) becomes (3, -1) after the flip and then (0, 3), which
        // is 60 units at a sensitivity of 20.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    ScrollBy(delta * scrollSensitivity);
}

// Forgetting the previous state makes the next check call the listeners even if nothing has moved.
void ScrollRect::OnEnable() { hasPrev_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = Vector2::zero();
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // Content sizes set by layout this frame count before clamping.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // Content left outside the limits, for example after a resize, is brought back here even with
    // no velocity.
    if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero()))) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (inertia && dt > 0.0f) {
                // Raising the rate to dt makes the slowdown independent of frame rate. At 0.135, a
                // frame of 1/60 s keeps about 97% of the velocity and a full second keeps 13.5%.
                // Speeds below 1 unit per second are cut to zero so the glide ends.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, axis)) < 1.0f) At(velocity_, axis) = 0.0f;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 clamp = CalculateOffset(position - c->anchoredPosition());
            position += clamp;
            // Stopped at an edge: no velocity left to push against it.
            if (clamp.x != 0.0f) velocity_.x = 0.0f;
            if (clamp.y != 0.0f) velocity_.y = 0.0f;
        }
        SetContentAnchoredPosition(position);
    }
    // Must run before NotifyIfMoved, which overwrites prevPosition_. Blending by dt * 10 (one
    // sixth at 60 frames per second) smooths out uneven pointer movement, so one odd frame does
    // not decide the release velocity.
    if (dragging_ && inertia && dt > 0.0f) {
        Vector2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::LerpUnclamped(velocity_, newVelocity, std::min(1.0f, dt * 10.0f));
    }
    NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 position = c->anchoredPosition();
    Vector2 viewSize = ViewBounds().size();
    Rect contentBounds = ContentBoundsInView();
    if (hasPrev_ && position == prevPosition_ && viewSize == prevViewSize_ && contentBounds == prevContentBounds_)
        return;
    // The new state is stored before the call, so a listener that scrolls again is compared with
    // the current position and not the old one.
    prevPosition_ = position;
    prevViewSize_ = viewSize;
    prevContentBounds_ = contentBounds;
    hasPrev_ = true;
    onValueChanged.Call(normalizedPosition());
}

void ScrollRect::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("content", content);
    v.Field("viewport", viewport);
    v.Field("horizontal", horizontal);
    v.Field("vertical", vertical);
    v.Field("movementType", movementType);
    v.Field("inertia", inertia);
    v.Field("decelerationRate", decelerationRate);
    v.Field("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine::ui
