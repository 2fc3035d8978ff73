/*
 * Opens the SDL window, fits it to its display and spreads SDL's events to the rest of the engine.
 * Open starts SDL, creates the window and gives the device its battery and clipboard access; Close
 * takes these away again in reverse. PumpEvents is meant to run once a frame: an event goes to the
 * input queue, then to the active scene's UI, then to the window's own handling. The size asked
 * for is kept apart from the real one, because the window may be fitted a second time when its
 * frame becomes known.
 */
#include "apps/tamer/app_window.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/app/application.hpp"
#include "engine/app/device.hpp"
#include "engine/core/scene.hpp"
#include "engine/log/log.hpp"
#include "engine/render/sdl_input.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text_input.hpp"
#include "engine/ui/ui_system.hpp"

namespace tamer_app {

namespace {

// Switches between the window and the whole screen; no binding of the game uses it.
constexpr SDL_Keycode kFullscreenKey = SDLK_F11;

// Hands a window event to the active scene's UI, when it has one.
void ForwardToUi(const void* sdlEvent) {
    engine::ui::UISystem* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
    if (ui) engine::ui::ForwardSdlEvent(*static_cast<const SDL_Event*>(sdlEvent), ui->eventSystem(), ui->screenSize());
}

// The part of the display that windows may use (without the desktop's panels); false when SDL cannot tell.
bool UsableArea(int display, ScreenArea& area) {
    SDL_Rect r;
    // A rectangle without width or height counts as unknown too, so FitWindow is not handed an
    // empty area; `area` is left as it was.
    if (SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w < 1 || r.h < 1) return false;
    area = {r.x, r.y, r.w, r.h};
    return true;
}

}  // namespace

// RunWindowed may return early when its media cannot start; the window and SDL are still released
// then. It declares the media after the window, so the media is destroyed first.
AppWindow::~AppWindow() { Close(); }

void AppWindow::FitToScreen() {
    WindowFrame frame;
    // When SDL cannot tell the borders, the frame is reset and counts as none, which leaves
    // awaitingFrame_ set for another try.
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) frame = {};
    awaitingFrame_ = frame.none();
    // SDL answers with a negative index on failure; the first display is taken then.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    ScreenArea usable;
    if (!UsableArea(display, usable)) return;
    // Starts from the size asked for, not the present one, so a second fitting does not shrink an
    // already scaled window further.
    const WindowPlacement p = FitWindow(wantedWidth_, wantedHeight_, usable, frame);
    if (p.scaled && (p.width != logged_.width || p.height != logged_.height)) {
        engine::Log::Info(
            "The window of {} x {} with its frame does not fit the screen's usable area of {} x {}; it opens at {} x "
            "{}, keeping its shape.",
            wantedWidth_, wantedHeight_, usable.width, usable.height, p.width, p.height);
        logged_ = p;
    }
    SDL_SetWindowSize(window_, p.width, p.height);
    SDL_SetWindowPosition(window_, p.x, p.y);
}

void AppWindow::FitOnceFramed() {
    // While the window is full screen the flag stays set, so a pending fitting waits until it is a
    // window again.
    if (!awaitingFrame_ || !window_ || isFullscreen()) return;
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) return;
    // A frame that is still empty is asked for again at the next pump; once it has a size,
    // FitToScreen clears the flag.
    if (!frame.none()) FitToScreen();
}

bool AppWindow::Open(const std::string& title, int width, int height, bool fullscreen) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error("SDL could not start: {}", SDL_GetError());
        return false;
    }
    // Set only after SDL_Init succeeded, so Close does not quit an SDL that never started.
    sdlStarted_ = true;
    // Until the window manager has framed the window, its frame is taken as none.
    ScreenArea usable;
    // There is no window yet to ask for its display, so the first one is assumed; FitToScreen then
    // uses the display the window really opened on.
    const bool fit = !fullscreen && UsableArea(0, usable);
    const WindowPlacement first =
        fit ? FitWindow(width, height, usable, {})
            : WindowPlacement{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, false};
    window_ = SDL_CreateWindow(
        title.c_str(), first.x, first.y, first.width, first.height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        engine::Log::Error("The window could not be opened: {}", SDL_GetError());
        Close();
        return false;
    }
    if (fit) {
        wantedWidth_ = width;
        wantedHeight_ = height;
        FitToScreen();
    }
    int w = 0, h = 0;
    // The size is read back because the window may differ from the request, as a full-screen one
    // does.
    SDL_GetWindowSize(window_, &w, &h);
    engine::Screen::SetSize(w, h);
    engine::Device::SetBatteryLevelProvider([] {
        int percent = -1;
        const SDL_PowerState state = SDL_GetPowerInfo(nullptr, &percent);
        // -1 stands for no known level; otherwise 57 percent becomes 0.57.
        if (state == SDL_POWERSTATE_UNKNOWN || state == SDL_POWERSTATE_NO_BATTERY || percent < 0) return -1.0f;
        return static_cast<float>(percent) / 100.0f;
    });
    engine::Device::SetClipboardProvider([](const std::string& text) { SDL_SetClipboardText(text.c_str()); },
                                         [] {
                                             // SDL hands over a string that the caller must free,
                                             // so it is copied first; null becomes an empty text.
                                             char* text = SDL_GetClipboardText();
                                             std::string out = text ? text : "";
                                             SDL_free(text);
                                             return out;
                                         });
    return true;
}

void AppWindow::Close() {
    // The providers call SDL, so they go before it is shut down. Clearing the pointer and the flag
    // below makes a repeated Close harmless.
    engine::Device::SetBatteryLevelProvider(nullptr);
    engine::Device::SetClipboardProvider(nullptr, nullptr);
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlStarted_) SDL_Quit();
    sdlStarted_ = false;
}

bool AppWindow::PumpEvents() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        engine::QueueSdlInputEvent(e);
        ForwardToUi(&e);
        switch (e.type) {
            case SDL_QUIT:
                // The loop goes on after a quit, so the events still queued are handled before
                // false is returned.
                open = false;
                break;
            case SDL_KEYDOWN:
                // Key repeats are ignored; otherwise holding F11 would keep switching back and
                // forth.
                if (e.key.keysym.sym == kFullscreenKey && e.key.repeat == 0) SetFullscreen(!isFullscreen());
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this event for resizes made by the program as well as by the user, so
                // the fittings and full-screen switches above also reach Screen.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    engine::Screen::SetSize(e.window.data1, e.window.data2);
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    needsRedraw_ = true;
                break;
            default:
                break;
        }
    }
    FitOnceFramed();
    return open;
}

void AppWindow::SetFullscreen(bool on) {
    if (!window_ || on == isFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        engine::Log::Warning("The window could not be switched {} full screen: {}", on ? "to" : "from", SDL_GetError());
    needsRedraw_ = true;
}

// SDL's desktop full-screen flag contains the plain full-screen bit, so this test finds both
// modes.
bool AppWindow::isFullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void AppWindow::PresentBlank() {
    if (!window_) return;
    // SDL does not allow a window surface beside a renderer on the same window, so this must not
    // be mixed with the media's drawing.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        SDL_UpdateWindowSurface(window_);
    }
}

}  // namespace tamer_app
