/*
 * Runs FitWindow over a table of screens and checks the placement it returns, first against exact
 * numbers and then, for scaled windows, against the rules behind them. A placement describes the
 * content without its frame, so the frame widths are added back for the bounds checks. A size that
 * fits is centred as it is, and a larger one shrinks in proportion if the area has room.
 */
#include "apps/tamer/window_fit.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tamer_app {
namespace {

TEST(WindowFit, TheWindowAndItsFrameOpenInsideTheUsableAreaKeepingTheirShape) {
    struct Case {
        const char* why;
        int width, height;
        ScreenArea usable;
        WindowFrame frame;
        WindowPlacement expected;
    };
    // In the first case 768 / 960 gives a scale of 0.8, so the width is 432 and x is (1366 - 432)
    // / 2 = 467. In the second the frame leaves 739 rows, and 739 * 540 / 960 is cut down to 415.
    const Case cases[] = {
        {"a laptop screen without a window manager: the height sets the scale",
         540,
         960,
         {0, 0, 1366, 768},
         {},
         {467, 0, 432, 768, true}},
        {"a laptop screen with a title bar and thin borders: the frame fits too",
         540,
         960,
         {0, 0, 1366, 768},
         {28, 1, 1, 1},
         {475, 28, 415, 739, true}},
        {"a desktop panel at the top takes its share of the usable area",
         540,
         960,
         {0, 32, 1366, 736},
         {24, 0, 0, 0},
         {483, 56, 400, 712, true}},
        {"a full-HD screen holds the default window as it is, centred",
         540,
         960,
         {0, 0, 1920, 1080},
         {30, 2, 2, 2},
         {690, 74, 540, 960, false}},
        {"a wide size asked for: the width sets the scale",
         3000,
         1000,
         {0, 0, 1366, 768},
         {},
         {0, 156, 1366, 455, true}},
        {"exactly the usable area is not scaled", 1366, 768, {0, 0, 1366, 768}, {}, {0, 0, 1366, 768, false}},
        {"a second screen to the right keeps its own origin",
         540,
         960,
         {1920, 0, 1366, 768},
         {},
         {2387, 0, 432, 768, true}},
        {"an area with no room left keeps the size asked for",
         540,
         960,
         {0, 0, 20, 20},
         {30, 0, 0, 0},
         {0, 0, 540, 960, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const WindowPlacement p = FitWindow(c.width, c.height, c.usable, c.frame);
        EXPECT_EQ(p.x, c.expected.x);
        EXPECT_EQ(p.y, c.expected.y);
        EXPECT_EQ(p.width, c.expected.width);
        EXPECT_EQ(p.height, c.expected.height);
        EXPECT_EQ(p.scaled, c.expected.scaled);
        // The area with no room returns an unscaled window larger than itself, so the bounds below
        // hold for scaled results alone.
        if (!p.scaled) continue;
        // Inside the area, frame and all, and the shape of the size asked for within a pixel.
        EXPECT_GE(p.x - c.frame.left, c.usable.x);
        EXPECT_GE(p.y - c.frame.top, c.usable.y);
        EXPECT_LE(p.x + p.width + c.frame.right, c.usable.x + c.usable.width);
        EXPECT_LE(p.y + p.height + c.frame.bottom, c.usable.y + c.usable.height);
        // Cross-multiplying compares the two shapes without division. For 415 by 739 the products
        // are 398400 and 399060, and their difference of 660 is within 960.
        EXPECT_LE(std::abs(p.width * c.height - p.height * c.width), std::max(c.width, c.height));
    }
}

}  // namespace
}  // namespace tamer_app
