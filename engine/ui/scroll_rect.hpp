#pragma once

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/ref.hpp"
#include "engine/ui/ui_events.hpp"

namespace engine::ui {

class RectTransform;

// A scroll view: content larger than the viewport moves under it by dragging or the wheel. Clamped keeps the
// content's edges from coming inside the viewport; after a drag the content keeps moving with the release
// velocity, slowing by decelerationRate per second, when inertia is on.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Clamped = 2 };

    Ref<RectTransform> content;
    // The visible window; none: the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 20.0f;
    // Called with the normalized position whenever the content moves or the viewport changes size.
    ListenerList<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2::zero(); }
    bool isDragging() const { return dragging_; }

    // 0..1 per axis: (0, 0) is the lower-left end, (0, 1) the top of a vertical list.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 v);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

    // The content's and the viewport's rectangles in the viewport's local space.
    Rect ContentBoundsInView();
    Rect ViewBounds();
    RectTransform* viewRect() const;

    // Moves the content by delta (canvas units) as a drag would, within the movement type's limits.
    void ScrollBy(Vector2 delta);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vector2 position);
    Vector2 CalculateOffset(Vector2 delta);
    void NotifyIfMoved();
    bool PointerInView(Vector2 screen, Vector2& local) const;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    Vector2 prevViewSize_;
    Rect prevContentBounds_;
    bool hasPrev_ = false;
};

}  // namespace engine::ui
