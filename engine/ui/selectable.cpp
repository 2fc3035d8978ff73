/*
 * Turns pointer, selection and interactability changes into one visual state and fades a graphic
 * to the matching tint. The event handlers only set flags and then call EvaluateAndTransition,
 * which derives the state from all the flags together and passes it to DoStateTransition. Update
 * watches for interactability changes that arrive without an event. Disabling clears the flags and
 * restores the normal tint directly.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

void ColorBlock::VisitFields(FieldVisitor& v) {
    v.Field("normalColor", normalColor);
    v.Field("highlightedColor", highlightedColor);
    v.Field("pressedColor", pressedColor);
    v.Field("selectedColor", selectedColor);
    v.Field("disabledColor", disabledColor);
    v.Field("colorMultiplier", colorMultiplier);
    v.Field("fadeDuration", fadeDuration);
}

RectTransform* Selectable::rectTransform() const { return RectTransform::Of(gameObject()); }

// Null when the scene has no UI system, so callers check the result.
EventSystem* Selectable::eventSystem() const {
    UISystem* ui = UISystem::Of(scene());
    return ui ? &ui->eventSystem() : nullptr;
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // A widget that can no longer be operated must not stay selected, so the selection is dropped
    // before the tint is worked out.
    if (!value) {
        EventSystem* es = eventSystem();
        if (es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const {
    return interactable_ && gameObject() && CanvasGroup::GroupsAllowInteraction(*gameObject());
}

// Needs the pointer both held and inside: dragging off a held widget ends the pressed look, and
// coming back restores it.
bool Selectable::IsPressed() const { return IsActive() && pointerInside_ && pointerDown_; }

bool Selectable::IsHighlighted() const { return IsActive() && pointerInside_ && !pointerDown_; }

// The order of the checks is the priority. A selected widget under the pointer shows Selected, not
// Highlighted, and a widget that is not interactable shows Disabled whatever the pointer does.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (IsHighlighted()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = eventSystem()) es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    // An assigned graphic is kept; the object's own graphic is only the default.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Recording the value here keeps the first Update from treating it as a change and starting a
    // fade.
    lastInteractable_ = IsInteractable();
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
    hasSelection_ = false;
    // Called directly because EvaluateAndTransition does nothing on an inactive widget. The flags
    // are cleared first so that hover, press or selection does not reappear on the next enable.
    DoStateTransition(SelectionState::Normal, true);
}

// Canvas groups change without telling anyone; the state is checked once a frame.
void Selectable::Update() {
    bool now = IsInteractable();
    if (now != lastInteractable_) {
        lastInteractable_ = now;
        EvaluateAndTransition(false);
    }
}

void Selectable::EvaluateAndTransition(bool instant) {
    if (!IsActive()) return;
    DoStateTransition(currentSelectionState(), instant);
}

// Does nothing without a target graphic or with a transition other than ColorTint. Derived classes
// can override it to show the state in another way.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color tint = colors.normalColor;
    switch (state) {
        case SelectionState::Normal:
            tint = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            break;
    }
    g->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    if (IsInteractable()) {
        if (EventSystem* es = data.eventSystem) es->SetSelectedGameObject(gameObject());
    }
    // Recorded even when the widget is not interactable, so one that becomes interactable while
    // the button is held shows as pressed.
    pointerDown_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    pointerDown_ = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition(false);
}

// hasSelection_ follows the selection callbacks, not Select(), which only asks the event system.
void Selectable::OnSelect() {
    hasSelection_ = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    EvaluateAndTransition(false);
}

// Only settings are visited; the hover, press and selection flags are runtime state.
void Selectable::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("interactable", interactable_);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("targetGraphic", targetGraphic);
}

}  // namespace engine::ui
