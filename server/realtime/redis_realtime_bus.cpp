/*
 * Carries realtime events between instances over Redis: Publish sends to the topic, and the
 * subscriber passes each message that arrives to the service. Start also launches a thread that
 * ticks the service until Stop sets stopping_ under mutex_ and joins it.
 */
#include "server/realtime/redis_realtime_bus.hpp"

#include <chrono>

#include "engine/log/log.hpp"

namespace server::realtime {

RedisRealtimeBus::RedisRealtimeBus(const redis::Url& url, std::string topic, RealtimeService& service)
    : topic_(std::move(topic)),
      service_(service),
      publisher_(url),
      subscriber_(
          url, {topic_}, [this](std::string_view, std::string_view message) { service_.Deliver(message); },
          [this] {
              // Events sent while the subscription was down never arrive: the others tell the state again.
              engine::Log::Warning(
                  "Realtime events were missed while Redis was away: asking the others for the state.");
              service_.RequestState();
          }) {}

RedisRealtimeBus::~RedisRealtimeBus() { Stop(); }

void RedisRealtimeBus::Start(int instance) {
    // A throw here leaves the service unconnected and no thread started.
    subscriber_.Start();
    service_.ConnectBus(*this, instance);
    ticks_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!stopping_) {
            wake_.wait_for(lock, std::chrono::seconds(1));
            if (stopping_) break;
            // Unlocked so that a slow tick does not block Stop from setting the flag; a notify
            // sent meanwhile wakes nobody, so the loop condition reads the flag again.
            lock.unlock();
            service_.Tick();
            lock.lock();
        }
    });
}

void RedisRealtimeBus::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A second Stop, as from the destructor, finds nothing to join.
    if (ticks_.joinable()) ticks_.join();
    subscriber_.Stop();
}

void RedisRealtimeBus::Publish(std::string event) {
    try {
        publisher_.Run({"PUBLISH", topic_, event});
    } catch (const redis::Error& e) {
        // The event is dropped, not retried, and the caller is not told.
        engine::Log::Warning("A realtime event could not be sent to the other instances: {}", e.what());
    }
}

}  // namespace server::realtime
