/*
 * Keeps on/off widgets, their graphics and their groups in step. A state change runs through
 * Toggle::Set, which applies the group's rule, shows the graphic and then tells listeners. Toggles
 * enter a group's list when enabled and leave it when disabled, so the rule counts just those
 * registered at the time.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/ui/graphic.hpp"

namespace engine::ui {

void Toggle::Awake() {
    Selectable::Awake();
    ShowGraphic();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) g->RegisterToggle(this);
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

// An inactive toggle only stores the group; OnEnable registers it later. Registration comes before
// the notification so that the group already counts this toggle as on while the others switch off.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool notify) {
    // Also ends the recursion through NotifyToggleOn: toggles that are already off return here.
    if (isOn_ == value) return;
    // Written before the group is asked, so AnyTogglesOn sees the new state. If A is the only one
    // on and is set to false, the group finds none on and A goes back to true. If B is turned on,
    // A finds B on and may go off.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // The last toggle on in a group that does not allow switching off stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // Comes last, so a listener sees the group settled and the graphic updated.
    if (notify) onValueChanged.Invoke(isOn_);
}

// A graphic assigned after the state was set catches up here.
void Toggle::Update() {
    Selectable::Update();
    Graphic* g = graphic.get();
    if (g && g->enabled() != isOn_) g->SetEnabled(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
    if (data.button != PointerButton::Left) return;
    if (!IsActive() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v.Field("isOn", isOn_);
    v.Field("graphic", graphic);
    v.Field("group", group_);
    v.Field("onValueChanged", onValueChanged);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_)
        if (t && t->isOn()) out.push_back(t.get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool saved = allowSwitchOff;
    // Without this the last toggle on would turn itself back on in Set.
    allowSwitchOff = true;
    for (Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_))
        if (t) t->Set(false, notify);
    allowSwitchOff = saved;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Walks a copy, since listeners run by Set may register or unregister toggles.
    for (Ref<Toggle>& t : std::vector<Ref<Toggle>>(toggles_))
        if (t && t.get() != toggle) t->Set(false, notify);
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (const Ref<Toggle>& t : toggles_)
        if (t.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

// Entries whose toggle no longer exists are dropped in the same pass.
void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; }),
                   toggles_.end());
}

void ToggleGroup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("allowSwitchOff", allowSwitchOff);
}

}  // namespace engine::ui
