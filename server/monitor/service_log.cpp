/*
 * Sets up two spdlog loggers: one takes over the output of engine::Log, the other writes a line
 * per answered request. Both go to standard error when their path is empty and to a rotating file
 * otherwise, with UTC times and a flush after each line written.
 */
#include "server/monitor/service_log.hpp"

#include <spdlog/logger.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <limits>

#include "engine/app/private_files.hpp"
#include "engine/log/log.hpp"

namespace server {

namespace {

// The _mt sinks lock around each line, so several threads may log at once.
spdlog::sink_ptr Sink(const std::filesystem::path& file, const LogSettings& settings) {
    if (file.empty()) return std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // What the lines hold (client addresses, account names) is the operator's only.
    engine::CreatePrivateFile(file);
    // A limit of zero or less means no rotation in practice: the size becomes one that no file
    // reaches.
    const std::size_t maxBytes =
        settings.maxBytes > 0 ? static_cast<std::size_t>(settings.maxBytes) : std::numeric_limits<std::size_t>::max();
    return std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), maxBytes,
                                                                  static_cast<std::size_t>(settings.keptFiles));
}

// The patterns end their time with a literal Z, so the formatter must be given UTC. It is set
// before the sink is moved into the logger. Debug lines fall below the info level and are dropped.
std::shared_ptr<spdlog::logger> Logger(const char* name, spdlog::sink_ptr sink, const char* pattern) {
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::utc));
    auto logger = std::make_shared<spdlog::logger>(name, std::move(sink));
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
    return logger;
}

spdlog::level::level_enum LevelOf(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Debug:
            return spdlog::level::debug;
        case engine::LogLevel::Info:
            return spdlog::level::info;
        case engine::LogLevel::Warning:
            return spdlog::level::warn;
        case engine::LogLevel::Error:
            return spdlog::level::err;
    }
    // Reached by a value outside the enumerators, which is then logged as info.
    return spdlog::level::info;
}

}  // namespace

void StartServiceLog(const LogSettings& settings) {
    auto logger = Logger("service", Sink(settings.file, settings), "%Y-%m-%dT%H:%M:%S.%eZ %l %v");
    // The lambda shares ownership of the logger and so keeps it alive while it is the output. The
    // message is passed as text, not as a format string, so braces in it are written as they
    // stand.
    engine::Log::SetOutput(
        [logger](engine::LogLevel level, std::string_view message) { logger->log(LevelOf(level), message); });
}

AccessLog::AccessLog(const LogSettings& settings)
    : logger_(Logger("access", Sink(settings.accessFile, settings), "%Y-%m-%dT%H:%M:%S.%eZ %v")) {}

AccessLog::~AccessLog() { logger_->flush(); }

void AccessLog::Write(const AnsweredRequest& r) {
    // The target is written as sent but for quotes and control characters, so a line stays one line.
    std::string target;
    target.reserve(r.target.size());
    for (char c : r.target) {
        // Where char is signed, bytes from 0x80 up would be negative and fall under 0x20;
        // unsigned, they pass unchanged. The target /a"b is written as /a?b.
        const auto u = static_cast<unsigned char>(c);
        target += u < 0x20 || u == 0x7f || c == '"' ? '?' : c;
    }
    // A request too malformed to name its method and target has "-" for them.
    if (target.empty()) target = "-";
    logger_->info("{} \"{} {}\" {} {} {:.3f}", r.clientAddress, r.method.empty() ? "-" : r.method, target, r.status,
                  r.bytes, std::chrono::duration<double, std::milli>(r.elapsed).count());
}

}  // namespace server
