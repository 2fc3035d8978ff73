/*
 * Passes short messages between instances over a Redis topic. Tell queues them under the mutex,
 * one sender thread publishes from the front, and the subscriber hands what arrives to Hear, which
 * passes other instances' messages to onNews_. Stop ends the sender before the subscriber.
 */
#include "server/accounts/session_news.hpp"

#include <chrono>

#include "engine/log/log.hpp"
#include "server/accounts/secrets.hpp"

namespace server {

namespace {
// How long the sender waits before trying Redis again after it could not take the news.
constexpr std::chrono::seconds kRetryPause{1};
}  // namespace

// Base64url text has no spaces, so the 16-character origin ends at the first space Hear finds.
SessionNews::SessionNews(redis::Client& redis, std::string topic, OnNews onNews, std::function<void()> onGap)
    : redis_(redis), topic_(std::move(topic)), origin_(NewSessionToken().substr(0, 16)), onNews_(std::move(onNews)) {
    subscriber_ = std::make_unique<redis::Subscriber>(
        redis_.url(), std::vector<std::string>{topic_},
        [this](std::string_view, std::string_view message) { Hear(message); }, std::move(onGap));
}

SessionNews::~SessionNews() { Stop(); }

void SessionNews::Start() {
    subscriber_->Start();
    sender_ = std::thread([this] { SendLoop(); });
}

void SessionNews::Stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (sender_.joinable()) sender_.join();
    subscriber_->Stop();
    std::lock_guard lock(mutex_);
    if (!waiting_.empty()) {
        engine::Log::Warning("Session changes not told to the other instances before the stop: {}", waiting_.size());
        waiting_.clear();
    }
}

void SessionNews::Tell(std::string_view kind, std::string_view value) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        if (waiting_.size() >= kMaxWaiting) waiting_.pop_front();
        waiting_.push_back(origin_ + " " + std::string(kind) + " " + std::string(value));
    }
    wake_.notify_one();
}

void SessionNews::SendLoop() {
    std::unique_lock lock(mutex_);
    bool failing = false;
    while (!stopping_) {
        if (waiting_.empty()) {
            wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            continue;
        }
        // A copy, left at the front while the lock is released for Redis: Tell is not held up
        // meanwhile, and a failed send is tried again before anything newer.
        const std::string news = waiting_.front();
        lock.unlock();
        bool sent = false;
        try {
            redis_.Run({"PUBLISH", topic_, news});
            sent = true;
        } catch (const redis::Error& e) {
            // Logged only for the first failure in a row, so a long outage does not repeat it
            // every second.
            if (!failing)
                engine::Log::Warning("Other instances could not be told of a session change yet: {}", e.what());
        }
        lock.lock();
        if (sent) {
            if (failing) engine::Log::Info("Other instances are told of session changes again");
            failing = false;
            // Tell may have dropped it from a full queue meanwhile.
            if (!waiting_.empty() && waiting_.front() == news) waiting_.pop_front();
        } else {
            failing = true;
            // Waits on stopping_ alone: Tell's notify does not cut the pause short, but Stop does.
            wake_.wait_for(lock, kRetryPause, [this] { return stopping_; });
        }
    }
}

void SessionNews::Hear(std::string_view message) {
    // "ORIGIN KIND VALUE"; this instance's own news are already applied.
    const auto first = message.find(' ');
    const auto second = first == std::string_view::npos ? first : message.find(' ', first + 1);
    if (second == std::string_view::npos || message.substr(0, first) == origin_) return;
    // For "abc cache 42" the spaces are at 3 and 9, giving kind "cache" and value "42". Later
    // spaces stay in the value.
    onNews_(message.substr(first + 1, second - first - 1), message.substr(second + 1));
}

}  // namespace server
