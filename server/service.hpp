#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/clock.hpp"
#include "server/http/http_server.hpp"
#include "server/module.hpp"
#include "server/monitor/metrics.hpp"
#include "server/monitor/service_log.hpp"
#include "server/router.hpp"
#include "server/service_context.hpp"
#include "server/settings.hpp"
#include "server/shared/redis.hpp"
#include "server/store/store.hpp"
#include "server/store_probe.hpp"

namespace server {

// The game backend service: settings, store, modules, router and the HTTP listener on a pool of I/O threads, each
// with an I/O context of its own.
// Usage: construct, AddModule(...) for each module (or AddDefaultModules()), Start(), ..., Stop().
class Service {
public:
    explicit Service(ServiceSettings settings, const Clock* clock = nullptr);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Registers the module at once (schema and operations); call before Start.
    void AddModule(std::unique_ptr<Module> module);
    // Accounts and sessions, data tables, server time and events, and every feature module.
    void AddDefaultModules();

    // Binds the listener and starts the I/O threads; answers the bound port.
    uint16_t Start();
    void Stop();
    // Takes no connection any more and /ready answers 503 from now on; calls read from now on are still answered,
    // each with its connection closed after it. Returns once the listener is closed; call it from a thread of the
    // caller's own (as Drain).
    void BeginDrain();
    // A stop that loses no call: begins the drain, leaves the connections waiting for a request open for
    // drainIdleMillis (or until they all closed), closes them, waits until every call read has been answered, then
    // stops (realtime sockets get a close frame); all of it within `limit`. Answers whether every call was answered
    // in time.
    bool Drain(std::chrono::milliseconds limit);
    bool Running() const { return running_; }
    // The drain has begun.
    bool Draining() const { return http_ && http_->Draining(); }
    uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT"
    std::string Url() const;
    // Where /health, /ready and /metrics are served: the monitor address when set, else Url().
    std::string MonitorUrl() const;
    Metrics& metrics() { return metrics_; }

    ServiceContext& context() { return context_; }
    Router& router() { return router_; }
    Store& store() { return *store_; }
    const ServiceSettings& settings() const { return settings_; }
    // For a module's column of ids (context().ids): the ids made from now on come after the newest one stored
    // there, so that they go on rising across a restart whose clock is behind. Table and column are the module's
    // own names.
    void KeepIdsAfterStored(std::string_view table, std::string_view column);
    void SetUpgradeHandler(const std::string& path, UpgradeHandler handler);

    // The module of the given type, or null.
    template <typename M>
    M* FindModule() {
        for (auto& m : modules_) {
            if (auto* found = dynamic_cast<M*>(m.get())) return found;
        }
        return nullptr;
    }

private:
    // BeginDrain, waiting for the listener's close at most until `deadline`.
    void BeginDrainUntil(std::chrono::steady_clock::time_point deadline);
    // The health, readiness and metrics pages.
    std::optional<Page> ServePage(std::string_view path);

    ServiceSettings settings_;
    SystemClock systemClock_;
    const Clock& clock_;
    IdGenerator ids_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<StoreProbe> storeProbe_;
    std::unique_ptr<redis::Client> redis_;
    ServiceContext context_;
    Router router_;
    std::vector<std::unique_ptr<Module>> modules_;
    // Declared after the modules: destroyed first, so pending handlers never outlive the modules they use.
    // One context per I/O thread: a connection's reads, handling and answers stay on one thread, so a request is
    // never handed between threads (each hand-over is a wake-up that costs more than the request's own work).
    std::vector<std::unique_ptr<boost::asio::io_context>> io_;
    std::vector<boost::asio::executor_work_guard<boost::asio::io_context::executor_type>> ioWork_;
    std::optional<HttpServer> http_;
    // Serves the pages alone at the monitor address, when set.
    std::optional<HttpServer> monitor_;
    uint16_t monitorPort_ = 0;
    Metrics metrics_;
    std::unique_ptr<AccessLog> accessLog_;
    std::vector<std::thread> threads_;
    bool running_ = false;
    uint16_t port_ = 0;
};

}  // namespace server
