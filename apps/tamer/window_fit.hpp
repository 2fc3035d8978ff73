#pragma once

namespace tamer_app {

// A rectangle on the desktop, in screen coordinates.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The frame the window manager draws around a window's inside.
struct WindowFrame {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool none() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

// Where the window's inside goes and how large it is.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The wanted size did not fit and was scaled down.
    bool scaled = false;
};

// The window of the wanted inside size, frame included, inside the usable area of a screen: kept when it fits, else
// scaled down keeping its shape; centred in the area. An area with no room left keeps the wanted size.
WindowPlacement FitWindow(int width, int height, const ScreenArea& usable, const WindowFrame& frame);

}  // namespace tamer_app
