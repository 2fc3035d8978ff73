#include "server/service.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/log/log.hpp"

namespace server {

namespace {

// Runs a context's handlers until it stops. After a handler ran, the thread keeps polling for `spin` more before it
// sleeps in the reactor again: a client's next request on a kept connection (sent right after it read the answer)
// is then taken up at once, without the wake-up of a sleeping thread on either side.
void RunContext(boost::asio::io_context& context, std::chrono::microseconds spin) {
    using Steady = std::chrono::steady_clock;
    if (spin <= std::chrono::microseconds::zero()) {
        context.run();
        return;
    }
    // One thread of the service polls at a time: with many connections busy, the others sleep at once and leave
    // the cores to the work itself.
    static std::atomic<bool> polling{false};
    while (context.run_one() > 0) {
        if (polling.exchange(true, std::memory_order_acquire)) continue;
        for (auto until = Steady::now() + spin; Steady::now() < until && !context.stopped();) {
            if (context.poll() > 0) {
                until = Steady::now() + spin;
            } else {
                // Gives the core to whoever waits for it on this one (the client may be among them).
                std::this_thread::yield();
            }
        }
        polling.store(false, std::memory_order_release);
    }
}

}  // namespace

Service::Service(ServiceSettings settings, const Clock* clock)
    : settings_(std::move(settings)),
      clock_(clock ? *clock : systemClock_),
      ids_(clock_, settings_.instance),
      store_(std::make_unique<Store>(settings_.database)),
      context_{settings_, clock_, ids_, *store_},
      router_(context_) {
    if (!settings_.redis.empty()) {
        std::string error;
        auto url = redis::Url::Parse(settings_.redis, error);
        if (!url) throw std::invalid_argument("--redis: " + error);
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
    http_.emplace(std::move(contexts), router_);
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
    http_.reset();
}

void Service::AddModule(std::unique_ptr<Module> module) {
    if (running_) throw std::logic_error("Modules are added before the service starts");
    module->Register(*this);
    modules_.push_back(std::move(module));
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
    port_ = http_->Listen(settings_.listenAddress, settings_.port);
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
    router_.Stop();
    for (auto& m : modules_) m->Stop();
    ioWork_.clear();
    for (auto& io : io_) io->stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    engine::Log::Info("Backend service stopped");
}

std::string Service::Url() const { return fmt::format("http://{}:{}", settings_.listenAddress, port_); }

}  // namespace server
