#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Debug lines are the developer's trace of what the game is doing; they are written out only when asked for
// (SetStderrLevel / SetFileLevel), while captures always see them.
enum class LogLevel { Debug, Info, Warning, Error };

// Process-wide log: lines go to stderr and, once a file is opened, to a file in the data folder.
// Thread-safe; tests capture lines with LogCapture.
class Log {
public:
    static void Debug(std::string_view message);
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Appends to this file from now on (the folder is created). Returns false when it cannot be opened.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();
    // Lines below these levels are not written to stderr or to the file (captures still see them); both start at
    // Info.
    static void SetStderrLevel(LogLevel level);
    static void SetFileLevel(LogLevel level);
    // Lines go to `output` instead of stderr from now on (a program with a log of its own); none: stderr again.
    using Output = std::function<void(LogLevel level, std::string_view message)>;
    static void SetOutput(Output output);
};

struct LogLine {
    LogLevel level;
    std::string message;
};

// Collects every line written while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Number of captured lines containing the text (at any level).
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view message);
    mutable std::vector<LogLine> lines_;
};

}  // namespace engine
