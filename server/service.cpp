#include "server/service.hpp"

#include <fmt/format.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <boost/system/system_error.hpp>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/log/log.hpp"
#include "server/realtime/realtime_module.hpp"

namespace server {

namespace {

// How many I/O threads may poll at once: one for every five cores the process may run on, at least one. A second
// and third poller on a large machine catch more clients' next requests without a wake-up; on a few cores (an
// instance pinned to two) a single one leaves the rest to the work itself.
int PollingThreads() {
    cpu_set_t cores;
    CPU_ZERO(&cores);
    const int available = ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? CPU_COUNT(&cores) : 1;
    return std::max(1, available / 5);
}

// Runs a context's handlers until it stops. After a handler ran, the thread keeps polling for `spin` more before it
// sleeps in the reactor again: a client's next request on a kept connection (sent right after it read the answer)
// is then taken up at once, without the wake-up of a sleeping thread on either side.
void RunContext(boost::asio::io_context& context, std::chrono::microseconds spin) {
    using Steady = std::chrono::steady_clock;
    if (spin <= std::chrono::microseconds::zero()) {
        context.run();
        return;
    }
    // Only a few threads of the service poll at a time: with many connections busy, the others sleep at once and
    // leave the cores to the work itself.
    static std::atomic<int> polling{0};
    static const int mostPolling = PollingThreads();
    while (context.run_one() > 0) {
        if (polling.fetch_add(1, std::memory_order_acquire) >= mostPolling) {
            polling.fetch_sub(1, std::memory_order_relaxed);
            continue;
        }
        for (auto until = Steady::now() + spin; Steady::now() < until && !context.stopped();) {
            if (context.poll() > 0) {
                until = Steady::now() + spin;
            } else {
                // Gives the core to whoever waits for it on this one (the client may be among them).
                std::this_thread::yield();
            }
        }
        polling.fetch_sub(1, std::memory_order_release);
    }
}

// Listens, or fails naming the setting and the address that could not be taken ("Cannot assign requested address"
// alone names neither).
uint16_t ListenNamed(HttpServer& server, std::string_view key, const std::string& address, uint16_t port) {
    try {
        return server.Listen(address, port);
    } catch (const boost::system::system_error& e) {
        throw std::runtime_error(fmt::format("{} {} port {}: {}", key, address, port, e.what()));
    }
}

// The store's limits on its waits for the database, from the settings.
Store::Options StoreOptions(const ServiceSettings& settings) {
    Store::Options options;
    options.connectWait = std::chrono::seconds(settings.databaseConnectSeconds);
    options.answerWait = std::chrono::seconds(settings.databaseStatementSeconds);
    options.poolWait = std::chrono::seconds(settings.databasePoolSeconds);
    return options;
}

}  // namespace

Service::Service(ServiceSettings settings, const Clock* clock)
    : settings_(std::move(settings)),
      clock_(clock ? *clock : systemClock_),
      ids_(clock_, settings_.instance),
      store_(std::make_unique<Store>(settings_.database, StoreOptions(settings_))),
      storeProbe_(std::make_unique<StoreProbe>(*store_)),
      context_{settings_, clock_, ids_, *store_},
      router_(context_) {
    engine::Log::Info("Keeping the service's rows in {}", store_->description());
    store_->SetCommitObserver(
        [this](std::chrono::nanoseconds elapsed, std::size_t writes) { metrics_.CountCommit(elapsed, writes); });
    if (!settings_.redis.empty()) {
        std::string error;
        auto url = redis::Url::Parse(settings_.redis, error);
        if (!url) throw std::invalid_argument("--redis: " + error);
        url->connectWait = std::chrono::milliseconds(settings_.redisConnectMillis);
        url->commandWait = std::chrono::milliseconds(settings_.redisCommandMillis);
        redis_ = std::make_unique<redis::Client>(std::move(*url));
        context_.redis = redis_.get();
        engine::Log::Info("Sharing with the other instances through Redis at {}", redis::Redacted(settings_.redis));
    }
    if (settings_.contentDir.empty()) settings_.contentDir = DefaultBackendContentDir();
    std::vector<boost::asio::io_context*> contexts;
    for (int i = 0; i < std::max(1, settings_.ioThreads); ++i) {
        // A concurrency hint of 1: the context is run by its one thread only.
        io_.push_back(std::make_unique<boost::asio::io_context>(1));
        contexts.push_back(io_.back().get());
    }
    http_.emplace(contexts, router_);
    if (!settings_.monitorAddress.empty())
        monitor_.emplace(std::vector<boost::asio::io_context*>{contexts.front()}, router_);
    if (!settings_.log.accessFile.empty()) accessLog_ = std::make_unique<AccessLog>(settings_.log);
}

Service::~Service() {
    Stop();
    // What is still queued (the listener's close, the aborted accept, reads of closed connections) runs while
    // every context is alive: it reaches across them (the acceptor lives on the first, connections on all).
    for (int round = 0; round < 100; ++round) {
        std::size_t ran = 0;
        for (auto& io : io_) {
            io->restart();
            ran += io->poll();
        }
        if (ran == 0) break;
    }
    monitor_.reset();
    http_.reset();
}

void Service::AddModule(std::unique_ptr<Module> module) {
    if (running_) throw std::logic_error("Modules are added before the service starts");
    module->Register(*this);
    modules_.push_back(std::move(module));
}

void Service::KeepIdsAfterStored(std::string_view table, std::string_view column) {
    const std::string newest = store_->Read([&](db::Connection& db) {
        auto q = db.Cached(fmt::format("SELECT MAX({}) FROM {}", column, table));
        return q->Step() && !q->IsNull(0) ? q->Text(0) : std::string();
    });
    ids_.KeepAfter(newest);
}

void Service::SetUpgradeHandler(const std::string& path, UpgradeHandler handler) {
    http_->SetUpgradeHandler(path, std::move(handler));
}

uint16_t Service::Start() {
    if (running_) return port_;
    http_->idleTimeout = std::chrono::seconds(settings_.idleTimeoutSeconds);
    for (const std::string& proxy : settings_.trustedProxies) {
        http_->trustedProxies.push_back(boost::asio::ip::make_address(proxy));
    }
    metrics_.SetOperations(router_.Operations());
    metrics_.AddGauge("tamer_open_connections", "HTTP connections open now, realtime sockets among them.",
                      [this] { return static_cast<double>(http_->OpenConnections()); });
    if (auto* realtime = FindModule<RealtimeModule>()) {
        metrics_.AddGauge("tamer_realtime_sockets", "Realtime sockets open now.",
                          [realtime] { return static_cast<double>(realtime->realtime().SessionCount()); });
    }
    metrics_.AddGauge("tamer_kept_answers", "Answers kept for idempotency keys.",
                      [this] { return static_cast<double>(router_.KeptAnswers()); });
    // Every request has its line in the access log; the metrics count the calls (pages and upgrades are no calls).
    http_->onAnswered = [this](const AnsweredRequest& answered) {
        if (accessLog_) accessLog_->Write(answered);
        if (answered.operation.empty() && answered.method == "GET") return;
        metrics_.CountRequest(answered.operation, answered.status, answered.elapsed);
    };
    if (monitor_ && accessLog_) {
        monitor_->onAnswered = [this](const AnsweredRequest& answered) { accessLog_->Write(answered); };
    }
    auto pages = [this](std::string_view path) { return ServePage(path); };
    if (monitor_) {
        monitor_->pages = pages;
        monitor_->pagesOnly = true;
        monitorPort_ = ListenNamed(*monitor_, "monitorAddress", settings_.monitorAddress, settings_.monitorPort);
    } else {
        http_->pages = pages;
    }
    port_ = ListenNamed(*http_, "listenAddress", settings_.listenAddress, settings_.port);
    running_ = true;
    for (auto& io : io_) {
        // Keeps a context with no connection yet running.
        ioWork_.push_back(boost::asio::make_work_guard(*io));
        threads_.emplace_back([context = io.get(), spin = std::chrono::microseconds(settings_.ioSpinMicros)] {
            for (;;) {
                try {
                    RunContext(*context, spin);
                    return;
                } catch (const std::exception& e) {
                    engine::Log::Error("I/O thread caught: {}", e.what());
                }
            }
        });
    }
    engine::Log::Info("Backend service listening on {}:{}", settings_.listenAddress, port_);
    return port_;
}

void Service::Stop() {
    if (!running_) return;
    running_ = false;
    http_->Stop();
    if (monitor_) monitor_->Stop();
    router_.Stop();
    for (auto& m : modules_) m->Stop();
    ioWork_.clear();
    for (auto& io : io_) io->stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    engine::Log::Info("Backend service stopped");
}

void Service::BeginDrain() {
    BeginDrainUntil(std::chrono::steady_clock::now() + std::chrono::seconds(settings_.drainSeconds));
}

void Service::BeginDrainUntil(std::chrono::steady_clock::time_point deadline) {
    if (!running_ || http_->Draining()) return;
    http_->Drain(deadline);
    engine::Log::Info("Draining: no new connection is taken; {} calls being answered", http_->RequestsInFlight());
}

bool Service::Drain(std::chrono::milliseconds limit) {
    if (!running_) return true;
    // Every step of the drain counts against its one limit, from its start.
    const auto started = std::chrono::steady_clock::now();
    const auto deadline = started + limit;
    BeginDrainUntil(deadline);
    // Kept-alive connections are handed back: a request read on one is answered with "Connection: close", and the
    // idle ones are closed only after the pause, when a balancer has taken the instance out and sends no more.
    http_->WaitForClosed(std::min(deadline, started + std::chrono::milliseconds(settings_.drainIdleMillis)));
    http_->CloseIdle(deadline);
    const bool answered = http_->WaitForAnswers(deadline);
    if (answered) {
        engine::Log::Info("Drained: every call read has been answered");
    } else {
        engine::Log::Warning("The drain time ran out with {} calls unanswered", http_->RequestsInFlight());
    }
    Stop();
    return answered;
}

std::string Service::Url() const { return fmt::format("http://{}:{}", settings_.listenAddress, port_); }

std::string Service::MonitorUrl() const {
    if (!monitor_) return Url();
    return fmt::format("http://{}:{}", settings_.monitorAddress, monitorPort_);
}

std::optional<Page> Service::ServePage(std::string_view path) {
    auto json = [](int status, nlohmann::json body) { return Page{status, "application/json", body.dump() + "\n"}; };
    if (path == "/health") return json(200, {{"status", "alive"}});
    if (path == "/metrics") return Page{200, std::string(Metrics::kContentType), metrics_.Text()};
    if (path != "/ready") return std::nullopt;
    // A stopping instance is taken out of the balancer's rotation while it answers its last calls.
    if (http_->Draining()) return json(503, {{"status", "draining"}});
    // Ready when what the game's calls need answers: the store. What only some calls need (Redis, a ranking
    // board being filled again) is named without taking the instance out of the balancer's rotation: those calls
    // answer 503 with the reason, the others go on.
    nlohmann::json body = {{"status", "ready"}};
    bool ready = true;
    if (auto problem = storeProbe_->Problem()) {
        ready = false;
        body["store"] = *problem;
    } else {
        body["store"] = "ok";
    }
    if (redis_) {
        try {
            redis_->Run({"PING"});
            body["redis"] = "ok";
        } catch (const std::exception& e) {
            body["redis"] = e.what();
        }
    }
    for (auto& m : modules_) {
        if (auto why = m->Degraded()) body[std::string(m->Name())] = *why;
    }
    if (!ready) body["status"] = "not ready";
    return json(ready ? 200 : 503, std::move(body));
}

}  // namespace server
