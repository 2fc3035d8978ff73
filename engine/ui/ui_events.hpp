#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

class EventSystem;

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

// One pointer (the mouse or a touch) as the event system sees it. Positions are screen pixels with the origin at
// the lower-left corner and y up. The object refs are those of the current press; they read empty once destroyed.
struct PointerEventData {
    int pointerId = 0;
    PointerButton button = PointerButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    Ref<GameObject> pointerEnter;         // the topmost object under the pointer
    Ref<GameObject> pointerPressRaycast;  // what the press hit
    Ref<GameObject> pointerPress;         // the object that took the press
    Ref<GameObject> rawPointerPress;      // the press target whether or not it handled it
    Ref<GameObject> pointerDrag;          // the object that takes drags
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;
    EventSystem* eventSystem = nullptr;  // valid for the duration of the call
    bool used = false;

    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

// Text typed or being composed (IME) for the selected object.
struct TextEventData {
    std::string text;         // committed UTF-8 text
    std::string composition;  // the IME's pending text, empty when none
    int compositionCursor = 0;
};

enum class UiKey { None, Backspace, Delete, Left, Right, Home, End, Return, KeypadEnter, Escape, Tab, Up, Down };

struct KeyEventData {
    UiKey key = UiKey::None;
    bool shift = false;
    bool ctrl = false;
};

// Handlers are found by walking up from the object under the pointer to the first object with an active and
// enabled component implementing the interface.
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
// Keys and text go to the selected object.
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const TextEventData& data) = 0;
    virtual void OnKey(const KeyEventData& data) = 0;
};

}  // namespace engine::ui
