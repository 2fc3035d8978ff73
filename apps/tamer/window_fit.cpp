/*
 * Places a window by its inside alone: the frame is taken off the usable area, the size is shrunk
 * to the room left if it must be, and the result is centred there.
 */
#include "apps/tamer/window_fit.hpp"

#include <algorithm>
#include <cstdint>

namespace tamer_app {

WindowPlacement FitWindow(int width, int height, const ScreenArea& usable, const WindowFrame& frame) {
    const int roomWidth = usable.width - frame.left - frame.right;
    const int roomHeight = usable.height - frame.top - frame.bottom;
    WindowPlacement p{0, 0, width, height, false};
    if (width < 1 || height < 1 || roomWidth < 1 || roomHeight < 1) return p;
    if (width > roomWidth || height > roomHeight) {
        // The tighter side sets the scale; the other follows from the shape, rounded down so it fits too.
        const int64_t w = width, h = height;
        // Compares the two ratios by cross-multiplying, in 64 bits against overflow. For 1920x1080
        // in a room of 1000x700, 1080000 <= 1344000, so the width becomes 1000 and the height 562.
        if (int64_t{roomWidth} * h <= int64_t{roomHeight} * w) {
            p.width = roomWidth;
            p.height = static_cast<int>(std::max<int64_t>(1, roomWidth * h / w));
        } else {
            p.height = roomHeight;
            p.width = static_cast<int>(std::max<int64_t>(1, roomHeight * w / h));
        }
        p.scaled = true;
    }
    p.x = usable.x + frame.left + std::max(0, roomWidth - p.width) / 2;
    p.y = usable.y + frame.top + std::max(0, roomHeight - p.height) / 2;
    return p;
}

}  // namespace tamer_app
