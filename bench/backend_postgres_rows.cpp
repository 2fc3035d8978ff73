// Row writes through one service instance on PostgreSQL (clients inserting rows over HTTP, each write committed
// before it is answered) beside bare single-row PostgreSQL (the same number of writers, each inserting one row per
// transaction on a connection of its own), in rounds that take turns; the ratio is service / bare. PostgreSQL is a
// throwaway server of the benchmark's own (scripts/test-postgres in a temporary folder), or the one
// TAMER_BENCH_POSTGRES names.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/samples.hpp"
#include "bench/throwaway_server.hpp"
#include "platform/backend/backend_client.hpp"
#include "server/service.hpp"
#include "server/store/postgres.hpp"

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kWriters = 16;
constexpr auto kRound = std::chrono::milliseconds(1000);

// Writes per second of `writers` threads each calling write(thread) for one round; negative when one failed.
double Round(int writers, const std::function<bool(int)>& write) {
    std::atomic<int64_t> done{0};
    std::atomic<bool> failed{false};
    const auto end = Steady::now() + kRound;
    std::vector<std::thread> threads;
    const auto start = Steady::now();
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([&, w] {
            while (Steady::now() < end && !failed) {
                if (write(w)) {
                    ++done;
                } else {
                    failed = true;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    if (failed) return -1;
    return static_cast<double>(done.load()) / std::chrono::duration<double>(Steady::now() - start).count();
}

// Bare PostgreSQL: one row per transaction, a connection per writer, into a table laid out as the service's rows
// (the same columns and indexes), so that both sides pay for the same index updates.
struct BareWriters {
    std::vector<std::unique_ptr<server::pg::Connection>> connections;
    std::vector<int64_t> next;

    explicit BareWriters(const std::string& url) {
        const std::string schema = fmt::format("bench_bare_{}", ::getpid());
        server::pg::Connection(url).Exec("CREATE SCHEMA IF NOT EXISTS " + schema);
        const std::string located = server::pg::WithSchema(url, schema);
        server::pg::Connection(located).Exec(
            "CREATE TABLE IF NOT EXISTS bare_rows (id INTEGER PRIMARY KEY, tbl TEXT NOT NULL, inDate TEXT NOT NULL "
            "UNIQUE, owner TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, data TEXT NOT NULL);"
            "CREATE INDEX IF NOT EXISTS bare_rows_owner ON bare_rows(tbl, owner, id);"
            "CREATE INDEX IF NOT EXISTS bare_rows_owner_updated ON bare_rows(tbl, owner, updated_at);");
        for (int w = 0; w < kWriters; ++w) connections.push_back(std::make_unique<server::pg::Connection>(located));
        next.assign(kWriters, 0);
    }

    bool Write(int w) {
        auto insert = connections[static_cast<std::size_t>(w)]->Cached(
            "INSERT INTO bare_rows (tbl, inDate, owner, created_at, updated_at, data) VALUES (?1, ?2, ?3, ?4, ?4, ?5)");
        const int64_t n = next[static_cast<std::size_t>(w)]++;
        const std::string inDate = fmt::format("{}-{:012}", w, n);
        const std::string owner = fmt::format("writer{}", w);
        const std::string at = fmt::format("2027-01-01T00:00:00.{:09}Z", n);
        insert->Bind(1, std::string_view("account_save_info"))
            .Bind(2, std::string_view(inDate))
            .Bind(3, std::string_view(owner))
            .Bind(4, std::string_view(at))
            .Bind(5, std::string_view(R"({"Level":{"N":"1"},"saveData":{"S":"ssssssssssssssssssss"}})"));
        insert->Run();
        return true;
    }
};

// One service instance on PostgreSQL and a signed-in client per writer.
struct ServiceWriters {
    std::unique_ptr<server::Service> service;
    std::vector<std::unique_ptr<platform::BackendClient>> clients;
    std::string error;

    explicit ServiceWriters(const std::string& url) {
        const std::string schema = fmt::format("bench_service_{}", ::getpid());
        server::pg::Connection(url).Exec("CREATE SCHEMA IF NOT EXISTS " + schema);
        server::ServiceSettings settings;
        settings.listenAddress = "127.0.0.1";
        settings.database = server::pg::WithSchema(url, schema);
        settings.contentDir = server::DefaultBackendContentDir();
        settings.passwordCost = server::PasswordCost::Minimal;
        service = std::make_unique<server::Service>(settings);
        service->AddDefaultModules();
        service->Start();
        for (int w = 0; w < kWriters && error.empty(); ++w) {
            auto client = std::make_unique<platform::BackendClient>();
            client->Initialize({service->Url(), {}, std::chrono::seconds(30)});
            auto signedUp = client->CustomSignUp(fmt::format("writer{}", w), "password1");
            if (!signedUp.success) error = "sign-up failed: " + signedUp.ToString();
            clients.push_back(std::move(client));
        }
    }

    bool Write(int w) {
        return clients[static_cast<std::size_t>(w)]
            ->InsertRow("account_save_info", {{"Level", 1}, {"saveData", "ssssssssssssssssssss"}})
            .success;
    }
};

void BM_PostgresRowWrites(benchmark::State& state) {
    static bench::ThrowawayServer postgres("test-postgres", "TAMER_BENCH_POSTGRES");
    if (!postgres.error.empty()) {
        state.SkipWithError(postgres.error.c_str());
        return;
    }
    static BareWriters bare(postgres.url);
    static ServiceWriters service(postgres.url);
    if (!service.error.empty()) {
        state.SkipWithError(service.error.c_str());
        return;
    }
    // Seconds per write, so that Turns' ratio (first / second) is bare time / service time = service / bare rate.
    bench::Turns turns;
    for (auto _ : state) {
        const bool ok = turns.Round(
            [&] {
                const double rate = Round(kWriters, [&](int w) { return bare.Write(w); });
                return rate > 0 ? 1.0 / rate : -1.0;
            },
            [&] {
                const double rate = Round(kWriters, [&](int w) { return service.Write(w); });
                return rate > 0 ? 1.0 / rate : -1.0;
            });
        if (!ok) {
            state.SkipWithError("a write failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(kRound).count() * 2);
    }
    state.counters["service_writes_per_s"] = 1.0 / turns.SecondMedian();
    state.counters["bare_writes_per_s"] = 1.0 / turns.FirstMedian();
    state.counters["ratio"] = turns.Ratio();
}
BENCHMARK(BM_PostgresRowWrites)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
