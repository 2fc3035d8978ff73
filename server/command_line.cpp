#include "server/command_line.hpp"

#include <CLI/CLI.hpp>

#include "protocol/identity_token.hpp"
#include "server/store/store.hpp"

#ifndef TAMER_VERSION
#define TAMER_VERSION "unknown"
#endif

namespace server {

namespace {

// "ADDR:PORT" into the address and the port setting `portKey`; the problem, naming the option, when it is not one.
std::optional<std::string> SetAddress(ServiceSettings& settings, std::string_view option, const std::string& text,
                                      std::string& address, std::string_view portKey) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::string(option) + " needs ADDR:PORT, got " + text;
    if (auto problem = settings.SetNumberText(portKey, std::string_view(text).substr(colon + 1))) {
        return std::string(option) + ": " + *problem;
    }
    address = text.substr(0, colon);
    return std::nullopt;
}

}  // namespace

std::string ServerVersion() { return std::string("tamer-server ") + TAMER_VERSION; }

std::optional<int> ParseCommandLine(int argc, const char* const* argv, ServiceSettings& settings, ServerTask& task,
                                    std::ostream& out, std::ostream& err) {
    CLI::App app{"The game's backend service.", "tamer-server"};
    app.set_version_flag("--version", ServerVersion());
    std::string listen, monitor, db, settingsFile, content, redis, logFile, accessLog;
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
    // The numeric options read as texts, each checked as its setting is in a settings file.
    std::vector<std::pair<const NumericSetting*, std::string>> numbers;
    numbers.reserve(NumericSettings().size());
    for (const NumericSetting& setting : NumericSettings()) {
        if (setting.option.empty()) continue;
        numbers.emplace_back(&setting, std::string());
        app.add_option(std::string(setting.option), numbers.back().second, std::string(setting.help))->type_name("N");
    }
    app.add_option("--redis", redis,
                   "share chat, presence, rankings and sign-in limits with other instances through Redis, "
                   "redis://[[USER]:PASSWORD@]HOST[:PORT][/DB] (default: all kept in this process)")
        ->type_name("URL");
    app.add_option("--log-file", logFile, "write the log here instead of standard error")->type_name("FILE");
    app.add_option("--access-log", accessLog, "write one line per HTTP request here")->type_name("FILE");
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
    if (!listen.empty()) {
        if (auto problem = SetAddress(settings, "--listen", listen, settings.listenAddress, "port")) {
            return refuse(*problem);
        }
    }
    if (!monitor.empty()) {
        if (auto problem = SetAddress(settings, "--monitor-listen", monitor, settings.monitorAddress, "monitorPort")) {
            return refuse(*problem);
        }
    }
    for (const auto& [setting, text] : numbers) {
        if (app.count(std::string(setting->option)) == 0) continue;
        if (auto problem = settings.SetNumberText(setting->key, text))
            return refuse(std::string(setting->option) + ": " + *problem);
    }
    if (!db.empty()) settings.database = db;
    if (!content.empty()) settings.contentDir = content;
    if (!redis.empty()) settings.redis = redis;
    if (!logFile.empty()) settings.log.file = logFile;
    if (!accessLog.empty()) settings.log.accessFile = accessLog;
    if (settings.database.empty()) return refuse("--db (or \"database\" in the settings file) is needed");
    if (auto problem = LocationProblem(settings.database.string())) {
        return refuse("--db (or \"database\" in the settings file): " + *problem);
    }
    if (auto problem = settings.Check("the options and settings")) return refuse(*problem);
    if (!settings.identityKey.empty() && !protocol::DecodeIdentityKey(settings.identityKey)) {
        return refuse("the identity key must be hex text of at least 32 bytes");
    }
    return std::nullopt;
}

}  // namespace server
