#pragma once

#include <string>
#include <utility>

#include "apps/tamer/window_fit.hpp"

struct SDL_Window;

namespace tamer_app {

// The game's one SDL window and its event pump. Drawing belongs to the renderer, which takes window().
class AppWindow {
public:
    AppWindow() = default;
    ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    // False (logged) when SDL or the window cannot be set up.
    // The game is played upright: its window opens at 9:16 (wider windows show the play strip between bars).
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    // With `fullscreen` the window covers the screen at the desktop's resolution; F11 switches back and forth.
    // Otherwise the window and its frame open inside the screen's usable area, scaled down to it (keeping the
    // shape, and saying so in the log) where the size asked for does not fit.
    bool Open(const std::string& title, int width, int height, bool fullscreen = false);
    // The window over the whole screen, or back at its own size.
    void SetFullscreen(bool on);
    bool isFullscreen() const;
    void Close();
    // Handles pending window events; false once the window was closed (or the session asked to quit).
    bool PumpEvents();
    // True once after the window was shown, uncovered or resized: its pixels must be drawn again.
    bool TakeRedrawRequest() { return std::exchange(needsRedraw_, false); }
    // Clears the window while nothing draws into it yet.
    void PresentBlank();

    SDL_Window* window() const { return window_; }
    bool isOpen() const { return window_ != nullptr; }

private:
    // Fits the open window of the wanted inside size, with the frame the window manager gave it, to its screen.
    void FitToScreen();
    // The window manager frames the window after it is shown: once its frame is known the window is fitted again.
    void FitOnceFramed();

    SDL_Window* window_ = nullptr;
    int wantedWidth_ = 0;
    int wantedHeight_ = 0;
    // True while the window has been fitted without a frame, as it opens before the window manager frames it.
    bool awaitingFrame_ = false;
    // The size last reported in the log as scaled down, so a fitting again to the same size says nothing new.
    WindowPlacement logged_;
    bool needsRedraw_ = false;
    bool sdlStarted_ = false;
};

}  // namespace tamer_app
