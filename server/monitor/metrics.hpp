#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

// Counts what the service does, written out in the Prometheus text format at each scrape of /metrics. Counting
// is lock-free but for one short lock per request on its operation's status counts; what is a level rather than
// a count (open connections, kept answers) is read from its owner at the scrape.
class Metrics {
public:
    // Upper bounds of the buckets of each histogram, in its unit.
    static constexpr std::array<double, 12> kSecondsBuckets{0.0005, 0.001, 0.0025, 0.005, 0.01, 0.025,
                                                            0.05,   0.1,   0.25,   0.5,   1,    2.5};
    static constexpr std::array<double, 9> kWritesBuckets{1, 2, 4, 8, 16, 32, 64, 128, 256};

    Metrics();
    ~Metrics();
    Metrics(const Metrics&) = delete;
    Metrics& operator=(const Metrics&) = delete;

    // The operations counted by their own name, before any is counted; every other name is counted as
    // "unknown" (so that callers making up names cannot grow the list).
    void SetOperations(const std::vector<std::string>& operations);
    void CountRequest(std::string_view operation, int status, std::chrono::nanoseconds elapsed);
    // One commit of the store: how long it took and how many writes it held.
    void CountCommit(std::chrono::nanoseconds elapsed, std::size_t writes);
    // A level read at each scrape (set before serving).
    void AddGauge(std::string name, std::string help, std::function<double()> read);

    // Everything in the Prometheus text exposition format (version 0.0.4).
    std::string Text() const;
    static constexpr std::string_view kContentType = "text/plain; version=0.0.4; charset=utf-8";

    template <std::size_t N>
    struct Histogram {
        const std::array<double, N>* bounds = nullptr;
        std::array<std::atomic<uint64_t>, N> buckets{};
        std::atomic<uint64_t> count{0};
        // In millionths of the unit, so that the sum stays an integer counter.
        std::atomic<uint64_t> sumMicros{0};
        void Observe(double value);
    };

private:
    struct Operation {
        Histogram<kSecondsBuckets.size()> latency;
        mutable std::mutex mutex;
        // Status -> requests; a handful of statuses per operation.
        std::vector<std::pair<int, uint64_t>> statuses;
    };
    Operation& Find(std::string_view operation);

    std::map<std::string, std::unique_ptr<Operation>, std::less<>> operations_;
    Operation unknown_;
    Histogram<kSecondsBuckets.size()> commitSeconds_;
    Histogram<kWritesBuckets.size()> commitWrites_;
    struct Gauge {
        std::string name;
        std::string help;
        std::function<double()> read;
    };
    std::vector<Gauge> gauges_;
};

}  // namespace server
