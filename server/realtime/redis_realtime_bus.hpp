#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "server/realtime/realtime_bus.hpp"
#include "server/realtime/realtime_service.hpp"
#include "server/shared/redis.hpp"

namespace server::realtime {

// The realtime events of every instance through one Redis pub/sub topic: the server hands each subscriber the
// messages of a topic in the one order it received them, which is what keeps the instances alike. A thread of
// its own ticks the service once a second (heartbeats and gone instances).
class RedisRealtimeBus final : public RealtimeBus {
public:
    RedisRealtimeBus(const redis::Url& url, std::string topic, RealtimeService& service);
    ~RedisRealtimeBus() override;

    // Subscribes and connects the service (throws redis::Error when the server cannot be reached).
    void Start(int instance);
    void Stop();
    void Publish(std::string event) override;

private:
    std::string topic_;
    RealtimeService& service_;
    redis::Client publisher_;
    redis::Subscriber subscriber_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread ticks_;
};

}  // namespace server::realtime
