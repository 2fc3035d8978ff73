// Row writes per second through the backend service (loopback HTTP, 1 and 16 clients) beside bare SQLite
// single-row transactions on the same disk with the same settings (WAL, synchronous=NORMAL), and their ratio.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "platform/backend/backend_client.hpp"
#include "server/service.hpp"
#include "server/store/sqlite.hpp"

namespace {

std::filesystem::path BenchDir() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tamer-bench-rows-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::unique_ptr<server::Service>& ServiceSlot() {
    static std::unique_ptr<server::Service> service;
    return service;
}

server::Service& SharedService() {
    static std::once_flag once;
    std::call_once(once, [] {
        server::ServiceSettings s;
        s.database = BenchDir() / "service.db";
        s.passwordCost = server::PasswordCost::Minimal;
        s.ioThreads = 16;
        auto service = std::make_unique<server::Service>(s);
        service->AddDefaultModules();
        service->Start();
        ServiceSlot() = std::move(service);
    });
    return *ServiceSlot();
}

std::atomic<int> accountCounter{0};
const std::string kPayload(120, 'x');

void BM_ServiceRowWrites(benchmark::State& state) {
    auto& service = SharedService();
    platform::BackendClient client;
    client.Initialize({service.Url(), {}, std::chrono::seconds(30)});
    if (!client.CustomSignUp(fmt::format("bench{}", accountCounter++), "password1").success) {
        state.SkipWithError("sign-up failed");
        return;
    }
    int64_t n = 0;
    for (auto _ : state) {
        if (!client.InsertRow("account_save_info", {{"Level", n}, {"saveData", kPayload}}).success) {
            state.SkipWithError("insert failed");
            break;
        }
        ++n;
    }
    state.SetItemsProcessed(n);
}

void BM_BareSqliteSingleRowTransactions(benchmark::State& state) {
    auto path = BenchDir() / "bare.db";
    std::filesystem::remove(path);
    server::sqlite::Connection db(path);
    db.Exec(
        "CREATE TABLE table_rows(id INTEGER PRIMARY KEY, tbl TEXT NOT NULL, inDate TEXT NOT NULL UNIQUE, owner TEXT "
        "NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, data TEXT NOT NULL);"
        "CREATE INDEX table_rows_owner ON table_rows(tbl, owner, id);"
        "CREATE INDEX table_rows_owner_updated ON table_rows(tbl, owner, updated_at);");
    int64_t n = 0;
    for (auto _ : state) {
        db.Exec("BEGIN IMMEDIATE");
        {
            auto q = db.Cached(
                "INSERT INTO table_rows(tbl, inDate, owner, created_at, updated_at, data) VALUES(?, ?, ?, ?, ?, ?)");
            auto id = fmt::format("2024-01-01T00:00:00.{:09}Z", n);
            q->Bind(1, "account_save_info").Bind(2, id).Bind(3, "owner").Bind(4, id).Bind(5, id);
            q->Bind(6, fmt::format(R"({{"Level":{},"saveData":"{}"}})", n, kPayload)).Run();
        }
        db.Exec("COMMIT");
        ++n;
    }
    state.SetItemsProcessed(n);
}

// Prints the usual table and keeps each run's rows per second for the ratio printed at the end.
class RateReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            auto it = run.counters.find("items_per_second");
            if (it != run.counters.end()) rates[run.benchmark_name()] = it->second.value;
        }
    }
    std::map<std::string, double> rates;
};

}  // namespace

BENCHMARK(BM_BareSqliteSingleRowTransactions)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ServiceRowWrites)->Threads(1)->Threads(16)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double bare = 0;
    for (const auto& [name, rate] : reporter.rates) {
        if (name.find("BareSqlite") != std::string::npos) bare = rate;
    }
    std::printf("\nrow writes per second (target: service / bare >= 0.5)\n");
    for (const auto& [name, rate] : reporter.rates) {
        std::printf("  %-60s %12.0f", name.c_str(), rate);
        if (bare > 0 && name.find("Service") != std::string::npos) std::printf("   ratio %.2f", rate / bare);
        std::printf("\n");
    }
    if (auto& service = ServiceSlot()) {
        std::printf("  group commit: %llu writes in %llu commits\n",
                    static_cast<unsigned long long>(service->store().WritesCommitted()),
                    static_cast<unsigned long long>(service->store().Commits()));
        service->Stop();
    }
    ServiceSlot().reset();
    std::filesystem::remove_all(BenchDir());
    return 0;
}
