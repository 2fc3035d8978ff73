#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer };

// Application-wide calls: version, quitting, opening web addresses, frame pacing and the platform's folders.
// Everything runs on the main thread.
class Application {
public:
    // The version of the build (the project version), such as "0.1.0".
    static std::string version();
    static RuntimePlatform platform();
    // The data folder (see DataFolder), as text.
    static std::string persistentDataPath();

    // Asks the frame loop to stop after the current frame.
    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();

    // Hands an http or https address to the desktop's opener (xdg-open, started directly, never through a shell).
    // Anything else is refused with a log line and returns false. While headless the address is only recorded.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);
    // Headless runs (tests, CI, servers) record addresses instead of opening them; this is the default until the
    // windowed game turns it off.
    static void SetHeadless(bool headless);
    static bool isHeadless();
    static const std::vector<std::string>& openedUrls();

    // -1 means no limit of our own (the platform's default pacing).
    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    // 0 turns vertical sync off; 1 waits for every blank.
    static int vSyncCount();
    static void SetVSyncCount(int count);

    // Tests and tools: run this program instead of xdg-open, even while headless, and wait until it ends (so a test
    // can read what it received). An empty path restores the normal behaviour.
    static void SetUrlOpenerForTests(const std::filesystem::path& program);
    static void ResetForTests();
};

// Screen state: size (set by the window; a fixed default while headless) and the screen sleep timeout.
class Screen {
public:
    static constexpr int kHeadlessWidth = 1280;
    static constexpr int kHeadlessHeight = 720;

    static int width();
    static int height();
    static void SetSize(int width, int height);

    // Seconds of inactivity before the screen may dim: kNeverSleep or kSystemSetting (the desktop's choice).
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    static void ResetForTests();
};

}  // namespace engine
