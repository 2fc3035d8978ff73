// Rank-of-me at 10,000 and at 1,000,000 ranked players: through the service on a loopback port (what a player's
// call costs, the figure with the target of at most 2 between the two sizes), on the bare index, and, for
// comparison, by counting rows in SQLite; prints the 1,000,000 / 10,000 ratio of each.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/backend/backend_client.hpp"
#include "protocol/operations.hpp"
#include "server/features/rank_index.hpp"
#include "server/service.hpp"
#include "server/store/sqlite.hpp"

namespace {

constexpr const char* kRank = "account_pvp_ranking";
constexpr const char* kTable = "ranking_pvp";
constexpr int64_t kSmall = 10'000;
constexpr int64_t kLarge = 1'000'000;

server::ServiceSettings SettingsFor(const std::filesystem::path& db) {
    server::ServiceSettings settings;
    settings.listenAddress = "127.0.0.1";
    settings.port = 0;
    settings.database = db;
    settings.contentDir = server::DefaultBackendContentDir();
    settings.passwordCost = server::PasswordCost::Minimal;
    settings.ioThreads = 2;
    return settings;
}

// A service whose ranking holds `players` scores, and one signed-in client ranked in the middle of them.
struct RankedService {
    std::filesystem::path dir;
    std::unique_ptr<server::Service> service;
    std::unique_ptr<platform::BackendClient> client;

    explicit RankedService(int64_t players) {
        dir = std::filesystem::temp_directory_path() / fmt::format("tamer-bench-rank-{}-{}", ::getpid(), players);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        const auto db = dir / "service.db";
        {
            // First start makes the schema; the scores are then written straight into the store.
            server::Service first(SettingsFor(db));
            first.AddDefaultModules();
        }
        {
            server::sqlite::Connection connection(db);
            server::sqlite::Transaction tx(connection);
            auto insert = connection.Cached(
                "INSERT INTO feature_rank_scores (ranking, account, score, seq) VALUES (?1, ?2, ?3, ?4)");
            std::mt19937_64 random(7);
            for (int64_t i = 0; i < players; ++i) {
                insert->Reset();
                insert->Bind(1, std::string_view(kRank))
                    .Bind(2, std::string_view(fmt::format("bench-{}", i)))
                    .Bind(3, static_cast<int64_t>(random() % 2'000'000))
                    .Bind(4, i + 1);
                insert->Run();
            }
            tx.Commit();
        }
        service = std::make_unique<server::Service>(SettingsFor(db));
        service->AddDefaultModules();
        service->Start();

        client = std::make_unique<platform::BackendClient>();
        platform::BackendClientOptions options;
        options.url = service->Url();
        client->Initialize(options);
        client->CustomSignUp("benchplayer", "password1");
        client->UpdateNickname("benchplayer");
        const auto row = client->InsertRow(kTable, {{"NickName", "benchplayer"}, {"Overall", 1'000'000}});
        const std::string inDate = row.json.value("inDate", std::string());
        const auto updated =
            client->UpdateRankScore(kRank, kTable, inDate, {{"NickName", "benchplayer"}, {"Overall", 1'000'000}});
        if (!updated.success) std::fprintf(stderr, "score update failed: %s\n", updated.ToString().c_str());
    }

    ~RankedService() {
        client.reset();
        service.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

RankedService& ServiceWith(int64_t players) {
    static std::map<int64_t, std::unique_ptr<RankedService>> services;
    auto& slot = services[players];
    if (!slot) slot = std::make_unique<RankedService>(players);
    return *slot;
}

void BM_ServiceRankOfMe(benchmark::State& state) {
    RankedService& s = ServiceWith(state.range(0));
    for (auto _ : state) {
        const platform::BackendResult result = s.client->GetMyRank(kRank);
        if (!result.success) {
            state.SkipWithError(result.ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(result.json);
    }
}
BENCHMARK(BM_ServiceRankOfMe)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// For comparison: the rank found by counting the better rows through the store's index, as a plain SQL ranking
// would; this grows with the rank.
void BM_SqlCountRankOf(benchmark::State& state) {
    RankedService& s = ServiceWith(state.range(0));
    server::sqlite::Connection db(s.dir / "service.db", server::sqlite::Connection::Mode::ReadOnly);
    for (auto _ : state) {
        auto q = db.Cached(
            "SELECT (SELECT COUNT(*) FROM feature_rank_scores WHERE ranking = ?1 AND score > ?2) + "
            "(SELECT COUNT(*) FROM feature_rank_scores WHERE ranking = ?1 AND score = ?2 AND seq < ?3) + 1");
        q->Bind(1, std::string_view(kRank)).Bind(2, int64_t{1'000'000}).Bind(3, int64_t{0});
        q->Step();
        benchmark::DoNotOptimize(q->Int64(0));
    }
}
BENCHMARK(BM_SqlCountRankOf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

void BM_IndexRankOf(benchmark::State& state) {
    const int64_t players = state.range(0);
    std::vector<server::RankedAccount> rows;
    std::mt19937_64 random(7);
    for (int64_t i = 0; i < players; ++i) {
        rows.push_back(
            {fmt::format("bench-{}", i), static_cast<int64_t>(random() % 2'000'000), static_cast<uint64_t>(i + 1), 0});
    }
    server::RankIndex index;
    index.Build(rows);
    std::vector<std::string> asked;
    for (int i = 0; i < 4096; ++i) asked.push_back(rows[random() % rows.size()].account);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.RankOf(asked[next++ & 4095]));
    }
}
BENCHMARK(BM_IndexRankOf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kNanosecond);

// Keeps each run's time per iteration so that the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> perIteration;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0 && !run.error_occurred) {
                perIteration[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Run names carry the player count after the benchmark's name ("BM_IndexRankOf/10000", maybe more after it).
    auto timeOf = [&](const std::string& name, int64_t players) -> std::optional<double> {
        const std::string prefix = fmt::format("{}/{}", name, players);
        for (const auto& [run, time] : reporter.perIteration) {
            if (run.rfind(prefix, 0) == 0 && (run.size() == prefix.size() || run[prefix.size()] == '/')) return time;
        }
        return std::nullopt;
    };
    for (const char* name : {"BM_ServiceRankOfMe", "BM_IndexRankOf", "BM_SqlCountRankOf"}) {
        const auto small = timeOf(name, kSmall);
        const auto large = timeOf(name, kLarge);
        if (!small || !large) continue;
        std::printf("%s: %.3f at 10,000 and %.3f at 1,000,000 ranked players (%s); ratio %.2f\n", name, *small, *large,
                    std::string_view(name) == "BM_IndexRankOf" ? "ns" : "us", *large / *small);
        if (std::string_view(name) == "BM_ServiceRankOfMe") {
            std::printf("  target ratio <= 2 through the service: %s\n", *large / *small <= 2.0 ? "met" : "NOT met");
        }
    }
    benchmark::Shutdown();
    return 0;
}
