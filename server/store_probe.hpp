#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace server {

class Store;

// Whether the store answers, as /ready tells it. The probe runs on a thread of its own, so that a database that
// stops answering never holds the I/O thread serving the page: a check waits for a probe at most a moment, and
// while one has gone unanswered longer than that, checks are answered at once that it has.
class StoreProbe {
public:
    explicit StoreProbe(Store& store);
    ~StoreProbe();
    StoreProbe(const StoreProbe&) = delete;
    StoreProbe& operator=(const StoreProbe&) = delete;

    // What keeps the store from answering now, or none.
    std::optional<std::string> Problem();

    static constexpr std::chrono::milliseconds kWait{1000};

private:
    void Run();

    Store& store_;
    std::mutex mutex_;
    std::condition_variable asked_;
    std::condition_variable answered_;
    // Probes asked for and finished (numbered), whether one runs and since when, and what the last one found.
    uint64_t wanted_ = 0;
    uint64_t finished_ = 0;
    bool running_ = false;
    std::chrono::steady_clock::time_point started_{};
    std::optional<std::string> problem_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
