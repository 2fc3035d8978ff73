#include "game/ui/press_button.hpp"

#include "engine/core/time.hpp"

namespace game {

void UIPressButton::Initialize(std::function<bool()> action) {
    pressAction = std::move(action);
    isDragging = false;
    isInitialized = true;
    isPressed = false;
    buttonUpEvent = nullptr;
}

void UIPressButton::OnPointerDown(engine::ui::PointerEventData&) {
    repeatTimer = kRepeatInterval;
    isPressed = true;
    steppedSincePress = false;
}

void UIPressButton::OnPointerUp(engine::ui::PointerEventData&) {
    // The window delivers a quick tap's press and release in one frame, before any step: the tap acts once (a step
    // after the press acts at once, so a release after one has acted already).
    if (isInitialized && isPressed && !isDragging && !steppedSincePress) Repeat();
    EndPress();
}

void UIPressButton::OnBeginDrag(engine::ui::PointerEventData&) { isDragging = true; }

void UIPressButton::OnEndDrag(engine::ui::PointerEventData&) { EndDrag(); }

void UIPressButton::EndPress() {
    if (!isPressed) return;
    isPressed = false;
    if (buttonUpEvent && !isDragging) buttonUpEvent();
}

void UIPressButton::EndDrag() {
    if (!isDragging) return;
    isDragging = false;
    if (buttonUpEvent && !isPressed) buttonUpEvent();
}

void UIPressButton::Update() { Step(engine::Time::deltaTime()); }

void UIPressButton::Step(float deltaTime) {
    if (!isInitialized || (!isPressed && !isDragging)) return;
    steppedSincePress = true;
    repeatTimer += deltaTime;
    if (repeatTimer >= kRepeatInterval) {
        repeatTimer -= kRepeatInterval;
        Repeat();
    }
}

void UIPressButton::Repeat() {
    bool hasResult = false;
    bool result = false;
    if (pressAction) {
        result = pressAction();
        hasResult = true;
    }
    if (buttonSoundEvent) buttonSoundEvent();
    if (hasResult && !result) {
        EndPress();
        EndDrag();
    }
}

}  // namespace game
