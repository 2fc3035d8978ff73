/*
 * Checks the option parser directly, without starting the game: values that are read, window sizes
 * that are refused, and the exact error texts. Each parse gets a fresh Options, so a value seen in
 * it comes from that parse or from the defaults.
 */
#include "apps/tamer/options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tamer_app {
namespace {

ParseResult Parse(const std::vector<std::string_view>& args, Options& out) { return ParseOptions(args, out); }

TEST(GameOptions, WindowSizeFullscreenVersionAndVerboseAreRead) {
    Options o;
    ASSERT_TRUE(Parse({"--window-size", "720x1280", "--fullscreen", "--version", "--verbose"}, o).ok);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.version);
    EXPECT_TRUE(o.verbose);

    // The value may also follow an equals sign in the same argument, with the same result as two
    // arguments.
    Options inlineValue;
    ASSERT_TRUE(Parse({"--window-size=1920x1080"}, inlineValue).ok);
    EXPECT_EQ(inlineValue.windowWidth, 1920);
    EXPECT_EQ(inlineValue.windowHeight, 1080);

    // No arguments at all is a valid command line, and a width of 0 stands for no size asked for.
    Options none;
    ASSERT_TRUE(Parse({}, none).ok);
    EXPECT_EQ(none.windowWidth, 0) << "no size asked for: the default window";
    EXPECT_FALSE(none.fullscreen);
    EXPECT_FALSE(none.verbose);
}

TEST(GameOptions, AMalformedWindowSizeIsRefusedWithTheOptionsName) {
    // Besides broken shapes, the list pins the limits from outside: 99 is too small for either
    // side and 16385 too large for the width. A capital X, signs and spaces are refused as well.
    for (std::string_view bad : {"", "720", "720x", "x1280", "720x1280x2", "axb", "720X1280", "-720x1280", "720x-5",
                                 "0x0", "99x1280", "720x99", "16385x100", "720 x1280", "+720x1280", "720x1280 "}) {
        SCOPED_TRACE(bad);
        Options o;
        const ParseResult r = Parse({"--window-size", bad}, o);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, "bad value '" + std::string(bad) + "' for --window-size");
        // A refused size must leave both fields at 0, with no half-read width from input such as
        // 720x.
        EXPECT_EQ(o.windowWidth, 0);
        EXPECT_EQ(o.windowHeight, 0);
    }
    // The accepted counterpart of the limits above: 100 and 16384 are still allowed.
    Options edges;
    EXPECT_TRUE(Parse({"--window-size", "100x16384"}, edges).ok);
}

TEST(GameOptions, MisusedOptionsNameWhatWasWrong) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--window-size"}, "--window-size needs a value WxH"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--full-screen"}, "unknown option '--full-screen'"},
        {{"-f"}, "unknown option '-f'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Options o;
        const ParseResult r = Parse(c.args, o);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
}  // namespace tamer_app
