#pragma once

#include "engine/core/events.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

// A pressable widget. onClick runs on a left click (press and release on the button, no drag in between) while
// the button is interactable; onPointerDown and onPointerUp report the left press and release likewise.
class Button : public Selectable, public IPointerClickHandler {
public:
    AuthoredEvent onClick;
    AuthoredEvent onPointerDown;
    AuthoredEvent onPointerUp;

    // Runs onClick as a click would (nothing when not active or not interactable).
    void Press();

    void OnPointerClick(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine::ui
