#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "server/shared/redis.hpp"

namespace server {

// Session changes told to the other instances sharing Redis, and theirs heard, on one pub/sub topic. Telling never
// holds up the call that made the change: news go out in order from a thread of their own, and news Redis could not
// take (away or stalled) are sent again once it answers, so the others drop what they remember of the account
// then, if their own recheck has not already. Thread-safe.
class SessionNews {
public:
    // A change another instance told: its kind and value as that instance passed them to Tell.
    using OnNews = std::function<void(std::string_view kind, std::string_view value)>;
    // `onGap` runs whenever news may have been missed (the subscription was lost and is back).
    SessionNews(redis::Client& redis, std::string topic, OnNews onNews, std::function<void()> onGap);
    ~SessionNews();
    SessionNews(const SessionNews&) = delete;
    SessionNews& operator=(const SessionNews&) = delete;

    // Subscribes (throws redis::Error when Redis cannot be reached) and starts the sending thread.
    void Start();
    // Ends both; news not sent by then are dropped (the others' rechecks still see the change).
    void Stop();
    // Queues the news for the other instances (this one applied it already).
    void Tell(std::string_view kind, std::string_view value);

    // News waiting at most; beyond it the oldest are dropped.
    static constexpr std::size_t kMaxWaiting = 10000;

private:
    void SendLoop();
    void Hear(std::string_view message);

    redis::Client& redis_;
    std::string topic_;
    std::string origin_;
    OnNews onNews_;
    std::unique_ptr<redis::Subscriber> subscriber_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::string> waiting_;
    bool stopping_ = false;
    std::thread sender_;
};

}  // namespace server
