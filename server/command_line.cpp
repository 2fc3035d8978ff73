#include "server/command_line.hpp"

#include <CLI/CLI.hpp>

#include "protocol/identity_token.hpp"
#include "server/clock.hpp"

#ifndef TAMER_VERSION
#define TAMER_VERSION "unknown"
#endif

namespace server {

namespace {

// "ADDR:PORT" into its parts; false when it is not one.
bool SplitAddress(const std::string& text, std::string& address, uint16_t& port) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    try {
        std::size_t used = 0;
        const int number = std::stoi(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1 || number < 0 || number > 65535) return false;
        address = text.substr(0, colon);
        port = static_cast<uint16_t>(number);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

std::string ServerVersion() { return std::string("tamer-server ") + TAMER_VERSION; }

std::optional<int> ParseCommandLine(int argc, const char* const* argv, ServiceSettings& settings, ServerTask& task,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app{"The game's backend service.", "tamer-server"};
    app.set_version_flag("--version", ServerVersion());
    std::string listen, monitor, db, settingsFile, content, redis, logFile, accessLog;
    std::optional<int> threads, instance, keptLogs;
    std::optional<int64_t> logMaxBytes;
    bool hashPassword = false, newIdentityKey = false;
    app.add_option("--listen", listen, "where the service listens for the game's calls")->type_name("ADDR:PORT");
    app.add_option("--monitor-listen", monitor,
                   "serve /health, /ready and /metrics here alone (default: beside the calls at --listen)")
        ->type_name("ADDR:PORT");
    app.add_option("--db", db,
                   "a SQLite file, or a PostgreSQL database as postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME")
        ->type_name("FILE|URL");
    app.add_option("--settings", settingsFile, "a JSON settings file (see server/README.md)")->type_name("FILE");
    app.add_option("--content", content, "the service's tables (default: the game's content folder's backend/)")
        ->type_name("DIR");
    app.add_option("--threads", threads, "I/O threads")->check(CLI::Range(1, 256))->type_name("N");
    app.add_option("--instance", instance, "this instance's number when several share one database")
        ->check(CLI::Range(0, kMaxInstances - 1))
        ->type_name("N");
    app.add_option("--redis", redis,
                   "share chat, presence, rankings and sign-in limits with other instances through Redis, "
                   "redis://[[USER]:PASSWORD@]HOST[:PORT][/DB] (default: all kept in this process)")
        ->type_name("URL");
    app.add_option("--log-file", logFile, "write the log here instead of standard error")->type_name("FILE");
    app.add_option("--access-log", accessLog, "write one line per HTTP request here")->type_name("FILE");
    app.add_option("--log-max-bytes", logMaxBytes, "start a new log file once one reaches this size (0: never)")
        ->check(CLI::NonNegativeNumber)
        ->type_name("N");
    app.add_option("--log-kept-files", keptLogs, "rotated log files kept")->check(CLI::Range(1, 100))->type_name("N");
    app.add_flag("--hash-password", hashPassword, "read a password on standard input, print its Argon2id hash");
    app.add_flag("--new-identity-key", newIdentityKey, "print a new random identity key");
    app.footer(
        "The identity key comes from the settings file (\"identityKey\") or TAMER_IDENTITY_KEY.\n"
        "Options override the settings file.");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            app.exit(e, out, err);
            return 0;
        }
        err << "tamer-server: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }
    if (hashPassword || newIdentityKey) {
        task = hashPassword ? ServerTask::HashPassword : ServerTask::NewIdentityKey;
        return std::nullopt;
    }
    task = ServerTask::Serve;
    auto refuse = [&](const std::string& problem) {
        err << "tamer-server: " << problem << "\n";
        return 2;
    };
    if (!settingsFile.empty()) {
        if (auto problem = settings.MergeFile(settingsFile)) return refuse(*problem);
    }
    settings.MergeEnvironment();
    if (!listen.empty() && !SplitAddress(listen, settings.listenAddress, settings.port)) {
        return refuse("--listen needs ADDR:PORT, got " + listen);
    }
    if (!monitor.empty() && !SplitAddress(monitor, settings.monitorAddress, settings.monitorPort)) {
        return refuse("--monitor-listen needs ADDR:PORT, got " + monitor);
    }
    if (!db.empty()) settings.database = db;
    if (!content.empty()) settings.contentDir = content;
    if (threads) settings.ioThreads = *threads;
    if (instance) settings.instance = instance;
    if (!redis.empty()) settings.redis = redis;
    if (!logFile.empty()) settings.log.file = logFile;
    if (!accessLog.empty()) settings.log.accessFile = accessLog;
    if (logMaxBytes) settings.log.maxBytes = *logMaxBytes;
    if (keptLogs) settings.log.keptFiles = *keptLogs;
    if (settings.database.empty()) return refuse("--db (or \"database\" in the settings file) is needed");
    if (!settings.identityKey.empty() && !protocol::DecodeIdentityKey(settings.identityKey)) {
        return refuse("the identity key must be hex text of at least 32 bytes");
    }
    return std::nullopt;
}

}  // namespace server
