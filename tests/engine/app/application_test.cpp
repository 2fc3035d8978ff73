/*
 * Checks the process-wide settings of Application and Screen: version, quit request, opening of
 * web addresses, frame pacing and screen size. Both classes keep their state in statics, so the
 * fixture resets them around each test. The address tests go from the filter, which decides by
 * scheme and host, to the launch itself, where a small script stands in for the browser opener and
 * records what it was given.
 */
#include "engine/app/application.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "engine/log/log.hpp"
#include "tests/engine/app/temp_folder.hpp"

namespace engine {
namespace {

using testing::ReadAll;
using testing::TempFolder;
using testing::WriteRaw;

// The reset before a test shields it from state left by other tests in the process, and the one
// after keeps its quit flag, opener and screen size from reaching the next.
struct ApplicationCalls : ::testing::Test {
    void SetUp() override {
        Application::ResetForTests();
        Screen::ResetForTests();
    }
    void TearDown() override {
        Application::ResetForTests();
        Screen::ResetForTests();
    }
};

TEST_F(ApplicationCalls, VersionIsTheProjectVersion) {
    std::string version = Application::version();
    int major = -1, minor = -1, patch = -1;
    char tail = 0;
    // The trailing %c catches anything after the patch number: "1.2.3" converts three fields,
    // while "1.2.3-x" would convert four and fail.
    EXPECT_EQ(std::sscanf(version.c_str(), "%d.%d.%d%c", &major, &minor, &patch, &tail), 3) << version;
    EXPECT_NE(Application::version(), "0.0.0");
}

TEST_F(ApplicationCalls, QuitRaisesTheFlagTheFrameLoopReads) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit(3);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Application::exitCode(), 3);
    Application::ResetForTests();
    EXPECT_FALSE(Application::quitRequested());
}

// The scheme is matched without regard to case and needs both slashes and a host after it. Blanks
// and line breaks are refused anywhere, while shell characters such as ; and $( ) pass.
TEST_F(ApplicationCalls, OnlyHttpAndHttpsAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.com/store?id=1", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/", true},
        {"https://example.com/a;b?c=$(x)&d='e'", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"mailto:someone@example.com", false},
        {"market://details?id=x", false},
        {"https:/example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\nrm -rf", false},
        {"-https://example.com", false},
        {" https://example.com", false},
        {"", false},
        {"/usr/bin/xterm", false},
    };
    for (const auto& c : cases) {
        // Clears the addresses recorded by the previous case, so that exactly one entry is
        // expected after an accepted address and none after a refused one.
        Application::ResetForTests();
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(Application::openedUrls().size(), 1u) << c.url;
            EXPECT_EQ(Application::openedUrls()[0], c.url);
        } else {
            EXPECT_TRUE(Application::openedUrls().empty()) << c.url;
            EXPECT_TRUE(log.Contains("Refused to open")) << c.url;
        }
    }
}

TEST_F(ApplicationCalls, OpenerGetsTheAddressAsOneArgumentWithoutAShell) {
    TempFolder temp;
    auto record = temp.path() / "args.txt";
    auto marker = temp.path() / "marker";
    auto opener = temp.path() / "opener";
    // The script writes its argument count and then its arguments, one per line, so an address
    // split in two would show as a count other than 1.
    WriteRaw(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.string() + "'\n");
    ::chmod(opener.c_str(), 0755);
    Application::SetUrlOpenerForTests(opener);

    // A shell would run the commands in this address; the opener must receive it unchanged.
    std::string url = "https://example.com/?a=1;touch${IFS}" + marker.string() + "&b=$(touch${IFS}" + marker.string() +
                      ")|`touch${IFS}" + marker.string() + "`";
    ASSERT_TRUE(Application::OpenURL(url));
    EXPECT_EQ(ReadAll(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));

    // With the old record gone, a new one could only come from the opener being run for the file
    // address.
    std::filesystem::remove(record);
    EXPECT_FALSE(Application::OpenURL("file://" + opener.string()));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(ApplicationCalls, MissingOpenerReportsFailure) {
    TempFolder temp;
    Application::SetUrlOpenerForTests(temp.path() / "no-such-program");
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("could not be started"));
}

TEST_F(ApplicationCalls, FramePacingSettings) {
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Zero is not kept as a rate: it brings back -1, the value that also stands before any rate is
    // set.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), -1);
    Application::SetVSyncCount(0);
    EXPECT_EQ(Application::vSyncCount(), 0);
}

TEST_F(ApplicationCalls, ScreenSizeAndSleep) {
    EXPECT_EQ(Screen::width(), Screen::kHeadlessWidth);
    EXPECT_EQ(Screen::height(), Screen::kHeadlessHeight);
    Screen::SetSize(800, 600);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
    Screen::SetSize(0, 600);  // a minimised window reports nothing useful; the last size stays
    EXPECT_EQ(Screen::width(), 800);
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_EQ(Screen::sleepTimeout(), -1);
}

}  // namespace
}  // namespace engine
