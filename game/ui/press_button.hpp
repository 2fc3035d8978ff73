#pragma once

#include <functional>

#include "engine/core/component.hpp"
#include "engine/ui/ui_events.hpp"

namespace game {

// Turns a button into an auto-repeat control: while a touch is held on it, or a drag begun on it goes on, it runs
// its action every 0.1 s, and stops by itself as soon as the action reports that it did not act.
class UIPressButton : public engine::Component,
                      public engine::ui::IPointerDownHandler,
                      public engine::ui::IPointerUpHandler,
                      public engine::ui::IBeginDragHandler,
                      public engine::ui::IDragHandler,
                      public engine::ui::IEndDragHandler {
public:
    static constexpr float kRepeatInterval = 0.1f;

    std::function<bool()> pressAction;
    bool isInitialized = false;
    bool isPressed = false;
    bool isDragging = false;
    float repeatTimer = 0.0f;
    // False from a press until the next step: a release before it is a quick tap.
    bool steppedSincePress = false;
    std::function<void()> buttonSoundEvent;
    std::function<void()> buttonUpEvent;

    void Initialize(std::function<bool()> action);
    void SetButtonSoundEvent(std::function<void()> callback) { buttonSoundEvent = std::move(callback); }
    void SetButtonUpEvent(std::function<void()> callback) { buttonUpEvent = std::move(callback); }

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData&) override {}
    void OnEndDrag(engine::ui::PointerEventData& data) override;
    void Update() override;

    // One frame's step; Update calls it with the frame's delta.
    void Step(float deltaTime);

private:
    void Repeat();
    void EndPress();
    void EndDrag();
};

}  // namespace game
