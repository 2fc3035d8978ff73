#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the left mouse button) on the screen. Positions are screen pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    float deltaTime = 0.0f;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// What an input device hands over between frames. Positions are screen pixels, origin bottom-left.
struct InputEvent {
    enum class Type { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, MouseWheel, TouchDown, TouchMove, TouchUp, Text };
    Type type = Type::KeyDown;
    KeyCode key = KeyCode::None;
    int button = 0;  // mouse: 0 left, 1 right, 2 middle
    int fingerId = 0;
    Vector2 position;
    Vector2 delta;  // mouse wheel
    std::string text;
};

// A source of input events: the SDL window, or a scripted device in tests.
class InputDevice {
public:
    virtual ~InputDevice() = default;
    // Appends the events that happened since the last call.
    virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Keyboard, mouse and touch state of the current frame, and the game's named actions and axes.
//   Actions: "skill_0" ... "skill_5" (keys 1 to 6), "back" (Escape), "move" (the two axes).
//   Axes: "Horizontal" (A/D, Left/Right), "Vertical" (S/W, Down/Up), each -1..1.
// The left mouse button also counts as a touch (finger id 0), so the game reads one kind of pointer.
// A press and release within one frame still shows as pressed for that frame; the release shows in the next.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();

    static int touchCount();
    // The touch at index 0..touchCount()-1 (a default touch outside that range).
    static Touch GetTouch(int index);

    // Smoothed axis value (moves toward the keys' direction at 3 per second, back to 0 at 3 per second, and
    // snaps to 0 when the direction reverses); raw is -1, 0 or 1. Unknown axes read 0.
    static float GetAxis(std::string_view axisName);
    static float GetAxisRaw(std::string_view axisName);
    // The "move" action: the raw axes, no longer than 1.
    static Vector2 GetMove();

    static bool GetAction(std::string_view action);
    static bool GetActionDown(std::string_view action);
    static bool GetActionUp(std::string_view action);
    static void BindAction(std::string action, std::vector<KeyCode> keys);
    static void BindAxis(std::string axis, std::vector<KeyCode> negative, std::vector<KeyCode> positive);
    // The default actions and axes again.
    static void ResetBindings();

    // Text typed this frame.
    static const std::string& inputString();

    // True when the pointer (a finger id; -1 the mouse) is over a UI element, as the UI's hook answers.
    static bool IsPointerOverUI(int pointerId = -1);
    using PointerOverUIHook = std::function<bool(int pointerId, Vector2 screenPosition)>;
    static void SetPointerOverUIHook(PointerOverUIHook hook);

    // The device polled at each frame start (not owned; null for none).
    static void SetDevice(InputDevice* device);
    // Adds an event to be taken in at the next frame start.
    static void QueueEvent(InputEvent event);
    // Frame start: takes in the device's and queued events and advances the axes by the frame time.
    static void BeginFrame(float unscaledDeltaTime);
    // Keys, buttons, touches and axes all released (the window lost focus).
    static void ReleaseAll();

    static void ResetForTests();
};

}  // namespace engine
