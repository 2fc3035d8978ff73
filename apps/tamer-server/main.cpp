#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"
#include "server/accounts/secrets.hpp"
#include "server/service.hpp"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void OnSignal(int) { stopRequested = 1; }

void Usage(std::ostream& out = std::cerr) {
    out << "usage: tamer-server --listen ADDR:PORT --db FILE|URL [--settings FILE] [--content DIR] [--threads N]\n"
           "                    [--instance N] [--redis URL]\n"
           "       tamer-server --hash-password   (reads a password on stdin, prints its Argon2id hash)\n"
           "       tamer-server --new-identity-key (prints a new random identity key)\n"
           "       tamer-server --help             (prints this help)\n"
           "--db: a SQLite file, or a PostgreSQL database as postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME.\n"
           "--redis URL: share chat, presence, rankings and sign-in limits with other instances through Redis,\n"
           "             redis://[[USER]:PASSWORD@]HOST[:PORT][/DB] (default: all kept in this process).\n"
           "--instance N: this instance's number (0 to 9) when several share one database.\n"
           "--content DIR: the service's tables (default: the game's content folder's backend/).\n"
           "The identity key comes from the settings file (\"identityKey\") or TAMER_IDENTITY_KEY.\n";
}

bool ParseListen(std::string_view text, server::ServiceSettings& s) {
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    try {
        int port = std::stoi(std::string(text.substr(colon + 1)));
        if (port < 0 || port > 65535) return false;
        s.listenAddress = std::string(text.substr(0, colon));
        s.port = static_cast<uint16_t>(port);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    server::ServiceSettings settings;
    std::string listen, db, settingsFile, content;
    int threads = 0;
    std::optional<int> instance;
    std::string redis;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                Usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help") {
            Usage(std::cout);
            return 0;
        } else if (arg == "--listen") {
            listen = value();
        } else if (arg == "--db") {
            db = value();
        } else if (arg == "--settings") {
            settingsFile = value();
        } else if (arg == "--content") {
            content = value();
        } else if (arg == "--threads") {
            threads = std::atoi(value().c_str());
        } else if (arg == "--redis") {
            redis = value();
        } else if (arg == "--instance") {
            const std::string text = value();
            char* end = nullptr;
            const long n = std::strtol(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || n < 0 || n >= server::kMaxInstances) {
                engine::Log::Error("--instance needs a number from 0 to {}, got {}", server::kMaxInstances - 1, text);
                return 2;
            }
            instance = static_cast<int>(n);
        } else if (arg == "--hash-password") {
            std::string password;
            std::getline(std::cin, password);
            auto hash = server::HashPassword(password, server::PasswordCost::Interactive);
            if (hash.empty()) return 1;
            std::cout << hash << "\n";
            return 0;
        } else if (arg == "--new-identity-key") {
            std::cout << protocol::NewIdentityKeyHex() << "\n";
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (!settingsFile.empty()) {
        if (auto problem = settings.MergeFile(settingsFile)) {
            engine::Log::Error("{}", *problem);
            return 2;
        }
    }
    settings.MergeEnvironment();
    if (!listen.empty() && !ParseListen(listen, settings)) {
        engine::Log::Error("--listen needs ADDR:PORT, got {}", listen);
        return 2;
    }
    if (!db.empty()) settings.database = db;
    if (!content.empty()) settings.contentDir = content;
    if (threads > 0) settings.ioThreads = threads;
    if (instance) settings.instance = instance;
    if (!redis.empty()) settings.redis = redis;
    if (settings.database.empty()) {
        Usage();
        return 2;
    }
    if (settings.identityKey.empty()) {
        engine::Log::Warning("No identity key is set: federated sign-in is refused");
    } else if (!protocol::DecodeIdentityKey(settings.identityKey)) {
        engine::Log::Error("The identity key must be hex text of at least 32 bytes");
        return 2;
    }

    try {
        server::Service service(settings);
        service.AddDefaultModules();
        service.Start();
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::cout << "listening " << service.Url() << std::endl;
        while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        service.Stop();
    } catch (const std::exception& e) {
        engine::Log::Error("The backend service stopped: {}", e.what());
        return 1;
    }
    return 0;
}
