#include "game/ui/press_button.hpp"

#include <cmath>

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
}

void UIPressButton::OnPointerUp(engine::ui::PointerEventData&) {
    // The window delivers a quick tap's press and release in one frame, before any step: the tap acts once. The
    // timer still holds what the press set only when no step has run since (a step repeats at once and moves it).
    if (isInitialized && isPressed && !isDragging && repeatTimer == kRepeatInterval) Repeat();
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
    repeatTimer += deltaTime;
    if (repeatTimer >= kRepeatInterval) {
        repeatTimer -= kRepeatInterval;
        // A frame of exactly one interval leaves the timer just under it, so a release reads as after a step.
        if (repeatTimer == kRepeatInterval) repeatTimer = std::nextafter(kRepeatInterval, 0.0f);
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
