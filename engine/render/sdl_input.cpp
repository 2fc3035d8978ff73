/*
 * Translates SDL events into the engine's input events and queues them. Positions from mouse and
 * touch are brought to output pixels with the origin at the bottom-left, and keys, buttons and
 * finger ids are mapped to the engine's own numbering. Events with no counterpart return early and
 * never reach the queue. The finger id table is static and lives across calls, so a finger's down,
 * motion and up events must all pass through here.
 */
#include "engine/render/sdl_input.hpp"

#include <SDL.h>

#include <algorithm>
#include <map>

#include "engine/input/input.hpp"

namespace engine {

namespace {

// Letters, digits and F1 to F12 are mapped by offset, which relies on KeyCode listing them
// consecutively in SDL's order: SDLK_c is two past SDLK_a and becomes A + 2. Keys without a
// mapping give None, which the caller drops.
KeyCode ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        // The back button on Android arrives as this key and acts as Escape.
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_KP_1:
        case SDLK_KP_2:
        case SDLK_KP_3:
        case SDLK_KP_4:
        case SDLK_KP_5:
        case SDLK_KP_6:
        case SDLK_KP_7:
        case SDLK_KP_8:
        case SDLK_KP_9:
            return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (key - SDLK_KP_1));
        // SDL places keypad 0 after keypad 9, so it cannot share the offset from Keypad1.
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        default:
            return KeyCode::None;
    }
}

// SDL counts left, middle, right as 1, 2, 3, while the engine uses 0 for left, 1 for right and 2
// for middle. Other buttons give -1 and are dropped by the caller.
int MouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Window points to output pixels, y flipped so the origin is the bottom-left.
Vector2 ToScreen(Uint32 windowId, float x, float y) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return {x, y};
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    // On high-density displays a window has more pixels than points. With 800x600 points on
    // 1600x1200 pixels the scale is 2, and the point (100, 50) becomes (200, 1100). The size
    // checks avoid a division by zero.
    float sx = w > 0 ? static_cast<float>(pw) / w : 1.0f, sy = h > 0 ? static_cast<float>(ph) / h : 1.0f;
    return {x * sx, static_cast<float>(ph) - y * sy};
}

// SDL reports touches as fractions of the window from its top-left, so they are scaled by the
// pixel size and y is flipped: (0.25, 0.25) in a 1000x800 window becomes (250, 600).
Vector2 FingerToScreen(float nx, float ny) {
    SDL_Window* window = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus();
    int pw = 0, ph = 0;
    if (window) SDL_GetWindowSizeInPixels(window, &pw, &ph);
    return {nx * pw, (1.0f - ny) * ph};
}

// SDL's finger ids are large and arbitrary; the game's are small and stay put while the finger is down.
int FingerId(SDL_FingerID id, bool release) {
    static std::map<SDL_FingerID, int> ids;
    auto it = ids.find(id);
    int out = 0;
    if (it != ids.end()) {
        out = it->second;
    } else {
        // Takes the smallest free id, starting at 1. If fingers 1 and 2 are down and 1 lifts, the
        // next finger gets 1 while the other keeps 2.
        out = 1;
        while (std::any_of(ids.begin(), ids.end(), [out](const auto& entry) { return entry.second == out; })) ++out;
        ids.emplace(id, out);
    }
    // The entry is erased only after its id was read, so the release event carries the same id as
    // the press.
    if (release) ids.erase(id);
    return out;
}

}  // namespace

void QueueSdlInputEvent(const SDL_Event& e) {
    InputEvent out;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-down events; dropping them leaves one KeyDown per
            // press.
            if (e.key.repeat) return;
            out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            out.key = ToKeyCode(e.key.keysym.sym);
            if (out.key == KeyCode::None) return;
            break;
        case SDL_MOUSEMOTION:
            // SDL also makes mouse events out of touches. They are skipped here and below because
            // the finger events already report the same touch.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            out.type = InputEvent::Type::MouseMove;
            out.position = ToScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            out.button = MouseButton(e.button.button);
            if (out.button < 0) return;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            out.position = ToScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            out.type = InputEvent::Type::MouseWheel;
            out.delta = {e.wheel.preciseX, e.wheel.preciseY};
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            out.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                       : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                : InputEvent::Type::TouchMove;
            out.fingerId = FingerId(e.tfinger.fingerId, e.type == SDL_FINGERUP);
            out.position = FingerToScreen(e.tfinger.x, e.tfinger.y);
            break;
        case SDL_TEXTINPUT:
            out.type = InputEvent::Type::Text;
            out.text = e.text.text;
            break;
        case SDL_WINDOWEVENT:
            // Once the focus is gone, the release of a held key may go to another window, so held
            // input is let go here instead of staying pressed.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::ReleaseAll();
            return;
        default:
            return;
    }
    Input::QueueEvent(std::move(out));
}

}  // namespace engine
