// Row writes through one service instance on PostgreSQL (clients inserting rows over HTTP, each write committed
// before it is answered) beside bare single-row PostgreSQL (the same number of writers, each inserting one row per
// transaction on a connection of its own) and beside the service's own transaction sent straight to PostgreSQL, in
// rounds that take turns; the ratios are service / bare and service / direct. Beside the rates it reports what each
// write cost this process (the service with its clients, or the direct writers): CPU time (with the clients' own
// part of it), and how often a thread went to sleep waiting, each a loopback hop that must wake it again. PostgreSQL is
// a throwaway server of the benchmark's own (scripts/test-postgres in a temporary folder), or the one
// TAMER_BENCH_POSTGRES names.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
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

// What one round of one side measured.
struct Rates {
    // Writes per second; negative when one failed.
    double writes = 0;
    // This process's CPU time (user and system) per write, in microseconds, and the part of it spent in the
    // writing threads themselves (the service's clients; the direct writers).
    double cpuUs = 0;
    double writersCpuUs = 0;
    // Times a thread of this process slept waiting (voluntary context switches) per write.
    double sleeps = 0;
};

// What this process (or the calling thread) has used so far: CPU seconds and voluntary context switches.
struct Usage {
    double cpu = 0;
    double sleeps = 0;
    static Usage Now(int who = RUSAGE_SELF) {
        rusage r{};
        getrusage(who, &r);
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
        return {seconds(r.ru_utime) + seconds(r.ru_stime), static_cast<double>(r.ru_nvcsw)};
    }
};

// One round of `writers` threads each calling write(thread).
Rates Round(int writers, const std::function<bool(int)>& write) {
    std::atomic<int64_t> done{0};
    std::atomic<bool> failed{false};
    std::atomic<int64_t> writersCpuNs{0};
    const auto end = Steady::now() + kRound;
    std::vector<std::thread> threads;
    const Usage before = Usage::Now();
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
            writersCpuNs += static_cast<int64_t>(Usage::Now(RUSAGE_THREAD).cpu * 1e9);
        });
    }
    for (auto& t : threads) t.join();
    const Usage after = Usage::Now();
    if (failed || done.load() == 0) return {-1, 0, 0, 0};
    const auto n = static_cast<double>(done.load());
    return {n / std::chrono::duration<double>(Steady::now() - start).count(), (after.cpu - before.cpu) * 1e6 / n,
            static_cast<double>(writersCpuNs.load()) * 1e-3 / n, (after.sleeps - before.sleeps) / n};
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

// The service's own transaction sent straight to PostgreSQL, without the service: serializable, the row and its
// kept answer in one pipeline with BEGIN and COMMIT, a connection per writer, into the service's own schema. What
// PostgreSQL allows the service's writes at most.
struct DirectWriters {
    std::vector<std::unique_ptr<server::pg::Connection>> connections;
    std::vector<int64_t> next;

    explicit DirectWriters(const std::string& located) {
        for (int w = 0; w < kWriters; ++w) connections.push_back(std::make_unique<server::pg::Connection>(located));
        next.assign(kWriters, 0);
    }

    bool Write(int w) {
        auto& db = *connections[static_cast<std::size_t>(w)];
        const int64_t n = next[static_cast<std::size_t>(w)]++;
        const std::string inDate = fmt::format("direct{}-{:012}", w, n);
        const std::string owner = fmt::format("direct{}", w);
        const std::string at = fmt::format("2027-01-01T00:00:00.{:09}Z", n);
        const std::string key = fmt::format("direct-{}-{}", w, n);
        const std::string answer = fmt::format(R"({{"inDate":"{}"}})", inDate);
        for (int tries = 0; tries < 10; ++tries) {
            try {
                db.BeginSerializable();
                db.Cached(
                      "INSERT INTO table_rows(tbl, inDate, owner, created_at, updated_at, data) "
                      "VALUES(?1, ?2, ?3, ?4, ?4, ?5)")
                    ->Bind(1, std::string_view("account_save_info"))
                    .Bind(2, std::string_view(inDate))
                    .Bind(3, std::string_view(owner))
                    .Bind(4, std::string_view(at))
                    .Bind(5, std::string_view(R"({"Level":{"N":"1"},"saveData":{"S":"ssssssssssssssssssss"}})"))
                    .Run();
                db.Cached(
                      "INSERT INTO kept_answers(day, account, key, fingerprint, status, answer) "
                      "VALUES(?1, ?2, ?3, ?4, ?5, ?6)")
                    ->Bind(1, int64_t{20270101})
                    .Bind(2, int64_t{1'000'000} + w)
                    .Bind(3, std::string_view(key))
                    .Bind(4, n)
                    .Bind(5, int64_t{200})
                    .Bind(6, std::string_view(answer))
                    .Run();
                db.Cached("COMMIT")->Run();
                return true;
            } catch (const std::exception&) {
                try {
                    db.Exec("ROLLBACK");
                } catch (...) {
                }
                if (!db.Conflicted()) return false;
            }
        }
        return false;
    }
};

// One service instance on PostgreSQL and a signed-in client per writer.
struct ServiceWriters {
    std::unique_ptr<server::Service> service;
    std::vector<std::unique_ptr<platform::BackendClient>> clients;
    std::string located;
    std::string error;

    explicit ServiceWriters(const std::string& url) {
        const std::string schema = fmt::format("bench_service_{}", ::getpid());
        server::pg::Connection(url).Exec("CREATE SCHEMA IF NOT EXISTS " + schema);
        located = server::pg::WithSchema(url, schema);
        server::ServiceSettings settings;
        settings.listenAddress = "127.0.0.1";
        settings.database = located;
        settings.contentDir = server::DefaultBackendContentDir();
        settings.passwordCost = server::PasswordCost::Minimal;
        // An I/O thread for each writer, as the SQLite rows benchmark has: each waits for its own commits, with
        // no hand-over to a waiting thread and back.
        settings.ioThreads = kWriters;
        // The rounds write more rows for one account than a player keeps keys for: unbounded here, so that what
        // the rounds measure is the cost of counting them, never a refusal.
        settings.keptAnswersPerAccount = int64_t{1} << 40;
        settings.keptAnswerBytesPerAccount = int64_t{1} << 50;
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
    static DirectWriters direct(service.located);
    // Rounds of the three sides take turns, each order in its turn.
    std::vector<Rates> bareRates;
    std::vector<Rates> serviceRates;
    std::vector<Rates> directRates;
    int round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            Rates rates;
            switch ((round + k) % 3) {
                case 0:
                    rates = Round(kWriters, [&](int w) { return bare.Write(w); });
                    bareRates.push_back(rates);
                    break;
                case 1:
                    rates = Round(kWriters, [&](int w) { return service.Write(w); });
                    serviceRates.push_back(rates);
                    break;
                default:
                    rates = Round(kWriters, [&](int w) { return direct.Write(w); });
                    directRates.push_back(rates);
                    break;
            }
            if (rates.writes <= 0) {
                state.SkipWithError("a write failed");
                return;
            }
        }
        ++round;
        state.SetIterationTime(std::chrono::duration<double>(kRound).count() * 3);
    }
    const auto median = [](const std::vector<Rates>& rounds, double Rates::*figure) {
        std::vector<double> values;
        for (const Rates& r : rounds) values.push_back(r.*figure);
        return bench::Median(values);
    };
    const double serviceRate = median(serviceRates, &Rates::writes);
    const double bareRate = median(bareRates, &Rates::writes);
    const double directRate = median(directRates, &Rates::writes);
    state.counters["service_writes_per_s"] = serviceRate;
    state.counters["bare_writes_per_s"] = bareRate;
    state.counters["direct_writes_per_s"] = directRate;
    state.counters["ratio"] = bareRate > 0 ? serviceRate / bareRate : 0;
    state.counters["over_direct"] = directRate > 0 ? serviceRate / directRate : 0;
    state.counters["service_cpu_us_per_write"] = median(serviceRates, &Rates::cpuUs);
    state.counters["service_clients_cpu_us_per_write"] = median(serviceRates, &Rates::writersCpuUs);
    state.counters["direct_cpu_us_per_write"] = median(directRates, &Rates::cpuUs);
    state.counters["service_sleeps_per_write"] = median(serviceRates, &Rates::sleeps);
    state.counters["direct_sleeps_per_write"] = median(directRates, &Rates::sleeps);
}
BENCHMARK(BM_PostgresRowWrites)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
