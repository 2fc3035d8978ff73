/*
 * Holds the process-wide application and screen settings in one function-local state object that
 * the static methods read and write without locking. Most of the logic serves opening web
 * addresses: an address is checked, then either recorded only (headless) or handed to an external
 * program started through a double fork. A test opener takes precedence over the headless setting
 * and makes the call wait for the program to end. Quitting only sets a flag and a code for the
 * frame loop to poll.
 */
#include "engine/app/application.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/app/data_folder.hpp"
#include "engine/log/log.hpp"

#ifndef TAMER_VERSION
// Used only when the build does not define the version itself.
#define TAMER_VERSION "0.0.0"
#endif

namespace engine {
namespace {

struct AppState {
    bool quitRequested = false;
    int exitCode = 0;
    bool headless = true;
    std::vector<std::string> openedUrls;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    std::filesystem::path testOpener;
    int screenWidth = Screen::kHeadlessWidth;
    int screenHeight = Screen::kHeadlessHeight;
    int sleepTimeout = Screen::kSystemSetting;
};

// Created on first use, so it is ready even for a call made while other static objects are being
// initialized.
AppState& State() {
    static AppState state;
    return state;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `text` is lowered, so `prefix` must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (LowerAscii(text[i]) != prefix[i]) return false;
    }
    return true;
}

// A short printable form of an address for log lines.
std::string ForLog(std::string_view url) {
    std::string out;
    // Control characters become '?' so an address cannot break up a log line, and only the first
    // 200 bytes are kept: a 250-byte address logs as 200 bytes plus the dots.
    for (char c : url.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        out += (u < 0x20 || u == 0x7f) ? '?' : c;
    }
    if (url.size() > 200) out += "...";
    return out;
}

std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to the usual system folders; one that is set but empty finds
    // nothing.
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        size_t end = dirs.find(':');
        std::string dir(dirs.substr(0, end));
        dirs = end == std::string_view::npos ? std::string_view{} : dirs.substr(end + 1);
        // By convention an empty PATH entry means the working folder. Skipping it keeps a program
        // that merely lies there from being picked.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Starts `program` with `url` as its single argument. The program runs in a grandchild process so it never becomes
// a zombie of ours; with `wait` the call returns only after it has ended (tests).
bool Launch(const std::string& program, const std::string& url, bool wait) {
    // Everything the children need is prepared here: after fork only async-signal-safe calls are made.
    std::vector<char> programArg(program.begin(), program.end());
    // execv takes an array of writable, null-terminated strings, hence the character buffers
    // instead of the string objects.
    programArg.push_back('\0');
    std::vector<char> urlArg(url.begin(), url.end());
    urlArg.push_back('\0');
    char* argv[] = {programArg.data(), urlArg.data(), nullptr};

    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        pid_t grandchild = ::fork();
        if (grandchild < 0) ::_exit(126);
        if (grandchild == 0) {
            ::setsid();
            int devNull = ::open("/dev/null", O_RDONLY);
            if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
            ::execv(argv[0], argv);
            ::_exit(127);
        }
        // Leaving at once orphans the grandchild, so the system adopts and reaps it. Status 0 then
        // tells the parent only that the second fork worked, not how the program fared.
        if (!wait) ::_exit(0);
        int status = 0;
        // A signal can interrupt the wait, which is no failure, so it is tried again. The
        // program's own exit code is then passed up; 125 stands for an end without one, such as
        // being killed by a signal.
        while (::waitpid(grandchild, &status, 0) < 0) {
            if (errno != EINTR) ::_exit(125);
        }
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
    }
    int status = 0;
    // The direct child is reaped in both modes. Without `wait` this returns almost at once.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    // With `wait`, a program that cannot be executed ends with 127 and so gives false, as does any
    // other nonzero code.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::string Application::version() { return TAMER_VERSION; }

RuntimePlatform Application::platform() { return RuntimePlatform::LinuxPlayer; }

std::string Application::persistentDataPath() { return DataFolder::Path().string(); }

// Only records the request; nothing is torn down here. When called twice, the later exit code
// wins.
void Application::Quit(int exitCode) {
    State().quitRequested = true;
    State().exitCode = exitCode;
}

bool Application::quitRequested() { return State().quitRequested; }

int Application::exitCode() { return State().exitCode; }

bool Application::IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://")) {
        rest = url.substr(8);
    } else if (StartsWithNoCase(url, "http://")) {
        rest = url.substr(7);
    } else {
        return false;
    }
    // A host must follow; spaces and control characters have no place in an address.
    if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#') return false;
    // Goes over the whole address, not just the host. The cast matters where char is signed: a
    // UTF-8 byte such as 0xEA would be negative there and be refused as a control character.
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool Application::OpenURL(std::string_view url) {
    auto& s = State();
    if (!IsOpenableUrl(url)) {
        Log::Warning("Refused to open \"{}\": only http and https addresses are opened.", ForLog(url));
        return false;
    }
    std::string address(url);
    // A test opener skips this branch, so the program really runs even while headless.
    if (s.testOpener.empty() && s.headless) {
        s.openedUrls.push_back(address);
        Log::Info("Headless: not opening {}", ForLog(url));
        return true;
    }
    std::string program = s.testOpener.empty() ? FindInPath("xdg-open") : s.testOpener.string();
    if (program.empty()) {
        Log::Warning("Cannot open {}: xdg-open was not found.", ForLog(url));
        return false;
    }
    // Recorded before the launch, so an address whose launch fails is still listed, while a
    // refused one or one without an opener is not.
    s.openedUrls.push_back(address);
    if (!Launch(program, address, !s.testOpener.empty())) {
        Log::Warning("Cannot open {}: {} could not be started.", ForLog(url), program);
        return false;
    }
    return true;
}

void Application::SetHeadless(bool headless) { State().headless = headless; }

bool Application::isHeadless() { return State().headless; }

const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }

int Application::targetFrameRate() { return State().targetFrameRate; }

void Application::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negative values all become -1, so readers need to test for one "no limit" value
    // only.
    State().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

int Application::vSyncCount() { return State().vSyncCount; }

// Clamped to 0 through 4: -3 becomes 0 and 7 becomes 4.
void Application::SetVSyncCount(int count) { State().vSyncCount = count < 0 ? 0 : (count > 4 ? 4 : count); }

void Application::SetUrlOpenerForTests(const std::filesystem::path& program) { State().testOpener = program; }

// Everything returns to its default, including the headless mode and the recorded addresses,
// except the three screen values. Those are carried over because Screen::ResetForTests resets them
// separately.
void Application::ResetForTests() {
    auto& s = State();
    AppState fresh;
    fresh.screenWidth = s.screenWidth;
    fresh.screenHeight = s.screenHeight;
    fresh.sleepTimeout = s.sleepTimeout;
    s = fresh;
}

int Screen::width() { return State().screenWidth; }

int Screen::height() { return State().screenHeight; }

void Screen::SetSize(int width, int height) {
    // One bad dimension rejects the whole call, so width and height always change together.
    if (width <= 0 || height <= 0) return;
    State().screenWidth = width;
    State().screenHeight = height;
}

int Screen::sleepTimeout() { return State().sleepTimeout; }

void Screen::SetSleepTimeout(int timeout) { State().sleepTimeout = timeout; }

void Screen::ResetForTests() {
    auto& s = State();
    s.screenWidth = Screen::kHeadlessWidth;
    s.screenHeight = Screen::kHeadlessHeight;
    s.sleepTimeout = Screen::kSystemSetting;
}

}  // namespace engine
