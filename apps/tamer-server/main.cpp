#include <pthread.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "engine/log/log.hpp"
#include "protocol/identity_token.hpp"
#include "server/accounts/secrets.hpp"
#include "server/command_line.hpp"
#include "server/monitor/service_log.hpp"
#include "server/service.hpp"

namespace {

// What the stop is given beyond the drain time: the modules' and the store's own ends, which every limit on a
// dependency's wait keeps short.
constexpr std::chrono::seconds kStopGrace{5};

const char* SignalName(int signal) { return signal == SIGTERM ? "SIGTERM" : "SIGINT"; }

// Takes SIGTERM and SIGINT on a thread of its own from the program's start. The first one during the start ends
// the program at once (nothing is served yet); while serving it asks for the drain; the stop is then bounded by
// the drain time and its grace, and a second signal ends the program at once.
class StopSignals {
public:
    explicit StopSignals(const sigset_t& signals) : signals_(signals) {
        thread_ = std::thread([this] { Run(); });
        thread_.detach();
    }

    void Serving(std::chrono::seconds drain) {
        std::lock_guard lock(mutex_);
        drain_ = drain;
        serving_ = true;
    }

    // Waits for the first signal while serving; answers it.
    int WaitForStop() {
        std::unique_lock lock(mutex_);
        asked_.wait(lock, [this] { return received_ != 0; });
        return received_;
    }

private:
    void Run() {
        int first = 0;
        sigwait(&signals_, &first);
        std::chrono::seconds bound{0};
        {
            std::lock_guard lock(mutex_);
            if (!serving_) {
                engine::Log::Warning("{} received while starting: the program ends now", SignalName(first));
                std::_Exit(1);
            }
            received_ = first;
            bound = drain_ + kStopGrace;
        }
        asked_.notify_all();
        const timespec wait{static_cast<time_t>(bound.count()), 0};
        const int second = sigtimedwait(&signals_, nullptr, &wait);
        if (second > 0) {
            engine::Log::Warning("{} received again: the program ends now, without the rest of its drain",
                                 SignalName(second));
        } else {
            engine::Log::Error("The stop took longer than the drain time and {} s more: the program ends now",
                               kStopGrace.count());
        }
        std::_Exit(1);
    }

    sigset_t signals_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable asked_;
    bool serving_ = false;
    std::chrono::seconds drain_{0};
    int received_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // SIGTERM and SIGINT are taken by one thread alone, as they come, from the start: blocked before any thread
    // starts (every thread inherits the mask).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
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

    StopSignals signals(stopSignals);
    try {
        engine::Log::Info("{} starting", server::ServerVersion());
        server::Service service(settings);
        service.AddDefaultModules();
        service.Start();
        signals.Serving(std::chrono::seconds(settings.drainSeconds));
        std::cout << "listening " << service.Url() << std::endl;
        engine::Log::Info("{} serving; health, readiness and metrics at {}", server::ServerVersion(),
                          service.MonitorUrl());
        const int received = signals.WaitForStop();
        engine::Log::Info("{} received: stopping once the calls read are answered (at most {} s)", SignalName(received),
                          settings.drainSeconds);
        service.Drain(std::chrono::seconds(settings.drainSeconds));
    } catch (const std::exception& e) {
        engine::Log::Error("The backend service stopped: {}", e.what());
        return 1;
    }
    return 0;
}
