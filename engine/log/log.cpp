/*
 * Sends each message to a replaceable output or stderr, to an optional file and to the registered
 * captures. The level functions all go through Log::Write, which does the whole delivery under one
 * mutex, so lines from several threads do not mix. The same mutex guards the settings and the
 * lines held by the captures. Captures add themselves on construction and leave on destruction.
 */
#include "engine/log/log.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>

#include "engine/app/private_files.hpp"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    LogLevel stderrLevel = LogLevel::Info;
    LogLevel fileLevel = LogLevel::Info;
    Log::Output output;
    // Pointers not owned here; each capture removes its own in its destructor.
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the four levels.
    return "?";
}

}  // namespace

void Log::Debug(std::string_view message) { Write(LogLevel::Debug, message); }
void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // An output takes the place of stderr and gets every level, as stderrLevel is not consulted.
    // It runs with the mutex held, and std::mutex is not recursive, so it must not log or call
    // other functions that take this lock.
    if (s.output) {
        s.output(level, message);
    } else if (level >= s.stderrLevel) {
        // A line stderr refuses (a full disk, a size limit) is dropped: a log line never fails the code that writes
        // it, which would often be on its way out of a failure already.
        const std::string line = fmt::format("[{}] {}\n", LevelName(level), message);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (s.file.is_open() && level >= s.fileLevel) {
        s.file << '[' << LevelName(level) << "] " << message << '\n';
        // Flushed line by line, so that what was logged just before a crash has already left the
        // stream's buffer.
        s.file.flush();
    }
    // Captures see every level, whatever the stderr and file thresholds are.
    for (auto* capture : s.captures) capture->Add(level, message);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The log names the player and their play: readable by the user only, even a file an older start left open
    // to others.
    try {
        // Done before the current file is closed: if this fails, logging goes on into the old one.
        CreatePrivateFile(path);
    } catch (const std::filesystem::filesystem_error&) {
        return false;
    }
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    // An ofstream that is already open refuses a second open, so the old file has to be closed
    // first.
    if (s.file.is_open()) s.file.close();
    s.file.open(path, std::ios::app);
    return s.file.is_open();
}

void Log::CloseFile() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
}

void Log::SetStderrLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

void Log::SetFileLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fileLevel = level;
}

// An empty function brings stderr back.
void Log::SetOutput(Output output) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.output = std::move(output);
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // Under the lock, so Write cannot be walking the list or adding to this capture while it is
    // being removed.
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

// Takes no lock because Write calls it with the mutex already held; locking here would deadlock.
// The text is copied, since the view need not outlive the call.
void LogCapture::Add(LogLevel level, std::string_view message) { lines_.push_back({level, std::string(message)}); }

// Returns a copy made under the lock, so the caller can walk it while other threads keep logging.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return lines_;
}

// Counts matching lines, not occurrences: a line "retry, retry" adds 1 for "retry".
int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const LogLine& l) { return l.message.find(text) != std::string::npos; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

}  // namespace engine
