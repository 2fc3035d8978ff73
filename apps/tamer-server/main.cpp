#include <pthread.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <string>

#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"
#include "server/accounts/secrets.hpp"
#include "server/command_line.hpp"
#include "server/monitor/service_log.hpp"
#include "server/service.hpp"

int main(int argc, char** argv) {
    // Whatever the service writes (its database, logs) is its own user's only.
    ::umask(077);
    server::ServiceSettings settings;
    server::ServerTask task = server::ServerTask::Serve;
    if (auto exit = server::ParseCommandLine(argc, argv, settings, task, std::cout, std::cerr)) return *exit;
    if (task == server::ServerTask::HashPassword) {
        std::string password;
        std::getline(std::cin, password);
        auto hash = server::HashPassword(password, server::PasswordCost::Interactive);
        if (hash.empty()) return 1;
        std::cout << hash << "\n";
        return 0;
    }
    if (task == server::ServerTask::NewIdentityKey) {
        std::cout << protocol::NewIdentityKeyHex() << "\n";
        return 0;
    }
    try {
        server::StartServiceLog(settings.log);
    } catch (const std::exception& e) {
        std::cerr << "tamer-server: cannot open the log: " << e.what() << "\n";
        return 2;
    }
    if (settings.identityKey.empty()) engine::Log::Warning("No identity key is set: federated sign-in is refused");

    // SIGTERM and SIGINT are taken by this thread alone, as they come: blocked before any thread starts (every
    // thread inherits the mask), waited for below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        server::Service service(settings);
        service.AddDefaultModules();
        service.Start();
        std::cout << "listening " << service.Url() << std::endl;
        engine::Log::Info("{} serving; health, readiness and metrics at {}", server::ServerVersion(),
                          service.MonitorUrl());
        int received = 0;
        sigwait(&stopSignals, &received);
        engine::Log::Info("{} received: stopping once the calls read are answered (at most {} s)",
                          received == SIGTERM ? "SIGTERM" : "SIGINT", settings.drainSeconds);
        service.Drain(std::chrono::seconds(settings.drainSeconds));
    } catch (const std::exception& e) {
        engine::Log::Error("The backend service stopped: {}", e.what());
        return 1;
    }
    return 0;
}
