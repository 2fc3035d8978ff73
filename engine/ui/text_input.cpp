/*
 * Feeds SDL input to the UI and switches SDL's text entry on and off. ForwardSdlEvent turns one
 * event into calls on the event system, translating buttons and keys on the way, and reports
 * whether it took the event. SdlTextInput keeps a flag so that repeated starts or stops reach SDL
 * once. Both flip y, since SDL counts from the top of the screen and the UI from the bottom.
 */
#include "engine/ui/text_input.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/ui/event_system.hpp"

namespace engine::ui {

// Flips the rectangle through the stored screen height, which therefore has to be current before
// the call: at 720, a field with y 100 and height 30 has its top at 130 and goes to SDL as y 590.
// A call while already active moves the rectangle without restarting text entry.
void SdlTextInput::Start(const Rect& screenRect) {
    SDL_Rect r{static_cast<int>(std::lround(screenRect.x)),
               static_cast<int>(std::lround(screenHeight_ - screenRect.yMax())),
               static_cast<int>(std::lround(screenRect.width)), static_cast<int>(std::lround(screenRect.height))};
    SDL_SetTextInputRect(&r);
    if (!active_) SDL_StartTextInput();
    active_ = true;
}

void SdlTextInput::Stop() {
    if (active_) SDL_StopTextInput();
    active_ = false;
}

namespace {
PointerButton ButtonOf(Uint8 b) {
    if (b == SDL_BUTTON_RIGHT) return PointerButton::Right;
    if (b == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return PointerButton::Left;
}

UiKey KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_BACKSPACE:
            return UiKey::Backspace;
        case SDLK_DELETE:
            return UiKey::Delete;
        case SDLK_LEFT:
            return UiKey::Left;
        case SDLK_RIGHT:
            return UiKey::Right;
        case SDLK_HOME:
            return UiKey::Home;
        case SDLK_END:
            return UiKey::End;
        case SDLK_RETURN:
            return UiKey::Return;
        case SDLK_KP_ENTER:
            return UiKey::KeypadEnter;
        case SDLK_ESCAPE:
            return UiKey::Escape;
        case SDLK_TAB:
            return UiKey::Tab;
        case SDLK_UP:
            return UiKey::Up;
        case SDLK_DOWN:
            return UiKey::Down;
        default:
            return UiKey::None;
    }
}
}  // namespace

bool ForwardSdlEvent(const SDL_Event& e, EventSystem& events, Vector2 screenSize) {
    auto point = [&](float x, float y) { return Vector2(x, screenSize.y - y); };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // SDL can also report a touch as mouse events. The finger cases below handle the touch
            // itself, so the duplicate is taken and dropped; otherwise one tap would act twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            events.PointerMove(point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            events.PointerMove(point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            events.PointerDown(point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                               ButtonOf(e.button.button));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            events.PointerUp(point(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                             ButtonOf(e.button.button));
            return true;
        case SDL_MOUSEWHEEL: {
            int mx = 0, my = 0;
            // The scroll goes to where SDL says the mouse is now, not to a position read from the
            // event.
            SDL_GetMouseState(&mx, &my);
            // Flipped means SDL reports the amounts with the opposite sign; the factor undoes
            // that.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            events.Scroll(point(static_cast<float>(mx), static_cast<float>(my)),
                          Vector2(e.wheel.preciseX * dir, e.wheel.preciseY * dir));
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touch ids above the mouse's pointer 0.
            int id = 1 + static_cast<int>(e.tfinger.fingerId & 0xFFFF);
            // Finger positions are fractions of the window: (0.25, 0.25) on 800 by 600 is (200,
            // 150) counted from the top and (200, 450) here.
            Vector2 p = point(e.tfinger.x * screenSize.x, e.tfinger.y * screenSize.y);
            if (e.type == SDL_FINGERDOWN) {
                // A finger can land anywhere without earlier motion, so the pointer is moved there
                // before the press.
                events.PointerMove(p, id);
                events.PointerDown(p, PointerButton::Left, id);
            } else if (e.type == SDL_FINGERMOTION) {
                events.PointerMove(p, id);
            } else {
                events.PointerUp(p, PointerButton::Left, id);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            events.TextInput(e.text.text);
            return true;
        case SDL_TEXTEDITING:
            events.TextEditing(e.edit.text, e.edit.start);
            return true;
        case SDL_KEYDOWN: {
            KeyEventData key;
            key.key = KeyOf(e.key.keysym.sym);
            key.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
            key.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            // Keys without a UiKey are left to the caller; typed characters arrive as
            // SDL_TEXTINPUT instead.
            if (key.key == UiKey::None) return false;
            events.KeyDown(key);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace engine::ui
