/*
 * Turns left-button pointer events into the button's three events, dropping them while it is
 * inactive or not interactable; Press lets code fire onClick through the same test.
 */
#include "engine/ui/button.hpp"

#include "engine/core/fields.hpp"

namespace engine::ui {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    Press();
}

void Button::OnPointerDown(PointerEventData& data) {
    // The base class sees the event first and for any pointer button; only the event below is
    // limited to the left one.
    Selectable::OnPointerDown(data);
    if (data.button == PointerButton::Left && IsActive() && IsInteractable()) onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
    Selectable::OnPointerUp(data);
    if (data.button == PointerButton::Left && IsActive() && IsInteractable()) onPointerUp.Invoke();
}

void Button::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("onClick", onClick);
    v.Field("onPointerDown", onPointerDown);
    v.Field("onPointerUp", onPointerUp);
}

}  // namespace engine::ui
