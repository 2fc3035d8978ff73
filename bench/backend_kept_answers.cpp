// Clearing 300,000 expired answers of Idempotency-Keys while keyed writes go on: the longest wait of a write
// (from its call to its commit) while the clearing runs, beside the longest wait of the same writes with nothing
// to clear, on the service's SQLite store. Reported too: how long the clearing took, and how long one DELETE of
// them all takes, which is what a write would wait were they deleted inside it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/samples.hpp"
#include "protocol/answer.hpp"
#include "server/idempotency.hpp"
#include "server/store/database.hpp"
#include "server/store/store.hpp"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kExpired = 300000;
constexpr int kFillPerWrite = 20000;

const server::TimePoint kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
const int64_t kToday = server::UnixSeconds(kNow) / 86400;

void FillExpired(server::Store& store) {
    for (int first = 0; first < kExpired; first += kFillPerWrite) {
        store.Write([&](server::db::Connection& db) {
            auto q = db.Cached(
                "INSERT INTO kept_answers(day, key, account, fingerprint, status, answer) "
                "VALUES(?1, ?2, ?3, 1, 200, '{\"inDate\":\"2023-11-14T22:13:20.000001Z\"}')");
            for (int i = first; i < first + kFillPerWrite; ++i) {
                const std::string key = std::to_string(100000000 + i) + "-expired";
                q->Reset();
                q->Bind(1, kToday - 2).Bind(2, std::string_view(key)).Bind(3, int64_t{i % 5000});
                q->Run();
            }
        });
    }
}

// Keyed writes as a call makes them (the key held, the answer kept) at `now` until `done`; the wait of each, in
// seconds.
std::vector<double> KeyedWrites(server::Store& store, server::IdempotencyKeys& keys, server::TimePoint now,
                                const std::atomic<bool>& done, int& next, int atLeast) {
    std::vector<double> waits;
    const protocol::Answer answer = protocol::Answer::Success({{"inDate", "2023-11-14T22:13:20.000001Z"}});
    while (!done.load() || static_cast<int>(waits.size()) < atLeast) {
        const std::string key = std::to_string(next++) + "-live";
        const int64_t account = next % 200;
        const auto start = Steady::now();
        keys.Hold(account, now);
        store.Write([&](server::db::Connection& db) { keys.Keep(db, account, key, 1, answer, now); });
        waits.push_back(std::chrono::duration<double>(Steady::now() - start).count());
    }
    return waits;
}

bool AnyBefore(server::Store& store, int64_t day) {
    return store.Read([&](server::db::Connection& db) {
        auto q = db.Cached("SELECT 1 FROM kept_answers WHERE day < ?1 LIMIT 1");
        q->Bind(1, day);
        return q->Step();
    });
}

void BM_ClearingExpiredKeysBesideWrites(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("tamer-bench-kept-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (auto _ : state) {
        double longestClearing = 0, longestAlone = 0, p99Clearing = 0, clearSeconds = 0, oneDeleteSeconds = 0;
        {
            std::filesystem::remove_all(dir / "kept.db");
            server::Store store(dir / "kept.db");
            server::IdempotencyKeys keys(store);
            // The keys of the day before yesterday: still looked up on their next day, when the writes run with
            // nothing to clear; the writes of the day after start the clearing, as a service's first key of a day.
            FillExpired(store);
            int next = 0;
            std::atomic<bool> done{true};
            const std::vector<double> alone = KeyedWrites(store, keys, kNow - std::chrono::hours(24), done, next, 2000);
            done = false;
            std::vector<double> beside;
            const auto start = Steady::now();
            std::thread writer([&] { beside = KeyedWrites(store, keys, kNow, done, next, 1); });
            while (AnyBefore(store, kToday - 1)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            clearSeconds = std::chrono::duration<double>(Steady::now() - start).count();
            done = true;
            writer.join();
            longestAlone = *std::max_element(alone.begin(), alone.end());
            longestClearing = *std::max_element(beside.begin(), beside.end());
            p99Clearing = bench::Percentile(beside, 0.99);
            // The same keys deleted at once, inside one write.
            FillExpired(store);
            const auto once = Steady::now();
            store.Write([&](server::db::Connection& db) {
                auto q = db.Cached("DELETE FROM kept_answers WHERE day < ?1");
                q->Bind(1, kToday - 1);
                q->Run();
            });
            oneDeleteSeconds = std::chrono::duration<double>(Steady::now() - once).count();
        }
        state.SetIterationTime(clearSeconds);
        state.counters["longest_wait_ms"] = longestClearing * 1e3;
        state.counters["p99_wait_ms"] = p99Clearing * 1e3;
        state.counters["longest_wait_alone_ms"] = longestAlone * 1e3;
        state.counters["clear_s"] = clearSeconds;
        state.counters["one_delete_ms"] = oneDeleteSeconds * 1e3;
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ClearingExpiredKeysBesideWrites)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
