// Rank-of-me at 10,000 and at 1,000,000 ranked players, through the service on a loopback port (what a player's
// call costs), on the bare index and on the ranking instances share through Redis, each with the 1,000,000 / 10,000
// ratio from the medians of rounds that take turns between the two sizes; and, for comparison, by counting rows in
// SQLite.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/samples.hpp"
#include "bench/throwaway_server.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/operations.hpp"
#include "server/features/rank_index.hpp"
#include "server/features/redis_rank_board.hpp"
#include "server/service.hpp"
#include "server/store/sqlite.hpp"

namespace {

constexpr const char* kRank = "account_overall_ranking";
constexpr const char* kTable = "ranking_overall";
constexpr int64_t kSmall = 10'000;
constexpr int64_t kLarge = 1'000'000;
constexpr int64_t kTopScore = 2'000'000;
constexpr int kAsking = 16;
constexpr int kIndexRound = 1000;

using json = nlohmann::json;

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

// A service whose ranking holds `players` scores, and kAsking signed-in clients whose own scores sit at places
// spread over the whole table (so the rank asked is a different one each time).
struct RankedService {
    std::filesystem::path dir;
    std::unique_ptr<server::Service> service;
    std::vector<std::unique_ptr<platform::BackendClient>> clients;
    std::string error;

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
                    .Bind(3, static_cast<int64_t>(random() % kTopScore))
                    .Bind(4, i + 1);
                insert->Run();
            }
            tx.Commit();
        }
        service = std::make_unique<server::Service>(SettingsFor(db));
        service->AddDefaultModules();
        service->Start();

        for (int k = 0; k < kAsking && error.empty(); ++k) {
            auto client = std::make_unique<platform::BackendClient>();
            platform::BackendClientOptions options;
            options.url = service->Url();
            client->Initialize(options);
            const std::string name = fmt::format("asker{}", k);
            const int64_t score = (2 * k + 1) * kTopScore / (2 * kAsking);
            const json columns = {{"NickName", name}, {"Overall", score}};
            auto signedUp = client->CustomSignUp(name, "password1");
            auto named = signedUp.success ? client->UpdateNickname(name) : signedUp;
            auto row = named.success ? client->InsertRow(kTable, columns) : named;
            auto updated =
                row.success ? client->UpdateRankScore(kRank, kTable, row.json.value("inDate", ""), columns) : row;
            if (!updated.success) error = "setting up a ranked player failed: " + updated.ToString();
            clients.push_back(std::move(client));
        }
    }

    ~RankedService() {
        clients.clear();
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

using Steady = std::chrono::steady_clock;

// The whole round's wall time is what the run's length is measured by: the per-call figures are a small fraction
// of it, and counting only them made the framework repeat rounds for many times the time asked of it.
double RoundSeconds(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

// Seconds per rank-of-me call over one round in which every asking client asks once; negative when one failed.
double ServiceRound(RankedService& s, std::string& error) {
    const auto start = Steady::now();
    for (auto& client : s.clients) {
        const platform::BackendResult result = client->GetMyRank(kRank);
        if (!result.success || !result.json.contains("rows") || result.json["rows"].empty()) {
            error = "rank-of-me failed: " + result.ToString();
            return -1;
        }
        benchmark::DoNotOptimize(result.json);
    }
    return std::chrono::duration<double>(Steady::now() - start).count() / static_cast<double>(s.clients.size());
}

// Through the service at both sizes, the two services asked in turns; the Time column is one round of both.
void BM_ServiceRankOfMe(benchmark::State& state) {
    RankedService& small = ServiceWith(kSmall);
    RankedService& large = ServiceWith(kLarge);
    for (const auto* s : {&small, &large}) {
        if (!s->error.empty()) {
            state.SkipWithError(s->error.c_str());
            return;
        }
    }
    bench::Turns turns;
    std::string error;
    for (auto _ : state) {
        const auto start = Steady::now();
        if (!turns.Round([&] { return ServiceRound(large, error); }, [&] { return ServiceRound(small, error); })) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(RoundSeconds(start));
    }
    state.counters["us_at_10000"] = turns.SecondMedian() * 1e6;
    state.counters["us_at_1000000"] = turns.FirstMedian() * 1e6;
    state.counters["ratio"] = turns.Ratio();
}
BENCHMARK(BM_ServiceRankOfMe)->UseManualTime()->Unit(benchmark::kMicrosecond);

// For comparison: the rank found by counting the better rows through the store's index, as a plain SQL ranking
// would; this grows with the rank.
void BM_SqlCountRankOf(benchmark::State& state) {
    RankedService& s = ServiceWith(state.range(0));
    server::sqlite::Connection db(s.dir / "service.db", server::sqlite::Connection::Mode::ReadOnly);
    for (auto _ : state) {
        auto q = db.Cached(
            "SELECT (SELECT COUNT(*) FROM feature_rank_scores WHERE ranking = ?1 AND score > ?2) + "
            "(SELECT COUNT(*) FROM feature_rank_scores WHERE ranking = ?1 AND score = ?2 AND seq < ?3) + 1");
        q->Bind(1, std::string_view(kRank)).Bind(2, int64_t{kTopScore / 2}).Bind(3, int64_t{0});
        if (!q->Step()) {
            state.SkipWithError("the count returned no row");
            return;
        }
        benchmark::DoNotOptimize(q->Int64(0));
    }
}
BENCHMARK(BM_SqlCountRankOf)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMicrosecond);

// An index of `players` random scores and the accounts asked of it, drawn from all over the table.
struct AskedIndex {
    server::RankIndex index;
    std::vector<std::string> asked;

    explicit AskedIndex(int64_t players) {
        std::vector<server::RankedAccount> rows;
        std::mt19937_64 random(7);
        for (int64_t i = 0; i < players; ++i) {
            rows.push_back({fmt::format("bench-{}", i), static_cast<int64_t>(random() % kTopScore),
                            static_cast<uint64_t>(i + 1), 0});
        }
        index.Build(rows);
        for (int i = 0; i < kIndexRound; ++i) asked.push_back(rows[random() % rows.size()].account);
    }

    // Seconds per lookup over one round; negative when an account asked was missing.
    double Round() const {
        const auto start = Steady::now();
        for (const auto& account : asked) {
            auto rank = index.RankOf(account);
            if (!rank) return -1;
            benchmark::DoNotOptimize(rank);
        }
        return std::chrono::duration<double>(Steady::now() - start).count() / static_cast<double>(asked.size());
    }
};

// The index alone at both sizes, asked in turns; the Time column is one round of lookups at both.
void BM_IndexRankOf(benchmark::State& state) {
    static const AskedIndex small(kSmall);
    static const AskedIndex large(kLarge);
    bench::Turns turns;
    for (auto _ : state) {
        const auto start = Steady::now();
        if (!turns.Round([&] { return large.Round(); }, [&] { return small.Round(); })) {
            state.SkipWithError("an account asked was not in the index");
            return;
        }
        state.SetIterationTime(RoundSeconds(start));
    }
    state.counters["ns_at_10000"] = turns.SecondMedian() * 1e9;
    state.counters["ns_at_1000000"] = turns.FirstMedian() * 1e9;
    state.counters["ratio"] = turns.Ratio();
}
BENCHMARK(BM_IndexRankOf)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A ranking shared through Redis holding `players` random scores, and the accounts asked of it.
struct AskedRedisBoard {
    std::unique_ptr<server::redis::Client> client;
    std::string key;
    std::unique_ptr<server::RedisRankBoard> board;
    std::vector<std::string> asked;

    AskedRedisBoard(const std::string& url, int64_t players) {
        std::string error;
        client = std::make_unique<server::redis::Client>(*server::redis::Url::Parse(url, error));
        key = fmt::format("bench{}:rank:{}", ::getpid(), players);
        board = std::make_unique<server::RedisRankBoard>(*client, key);
        std::vector<server::RankedAccount> rows;
        rows.reserve(static_cast<std::size_t>(players));
        std::mt19937_64 random(7);
        for (int64_t i = 0; i < players; ++i) {
            rows.push_back({fmt::format("bench-{}", i), static_cast<int64_t>(random() % kTopScore),
                            static_cast<uint64_t>(i + 1), 0});
        }
        board->Fill(server::StoredInParts(rows, 10000));
        for (int i = 0; i < kAsking * 4; ++i) asked.push_back(rows[random() % rows.size()].account);
    }
    ~AskedRedisBoard() {
        // The benchmark's keys go with it (a server it was given stays as it was).
        for (const char* part : {":order", ":members", ":whole", ":filling"}) {
            try {
                client->Run({"UNLINK", key + part});
            } catch (const std::exception&) {
            }
        }
    }

    // Seconds per rank-of-me over one round; negative when an account asked was missing.
    double Round() const {
        const auto start = Steady::now();
        for (const auto& account : asked) {
            auto page = board->Around(account, 0);
            if (!page || page->entries.empty()) return -1;
            benchmark::DoNotOptimize(page);
        }
        return std::chrono::duration<double>(Steady::now() - start).count() / static_cast<double>(asked.size());
    }
};

// Rank-of-me on the ranking every instance shares (a Redis sorted set) at both sizes, asked in turns; the Time
// column is one round of both.
void BM_SharedRankOfMe(benchmark::State& state) {
    static bench::ThrowawayServer redis("test-redis", "TAMER_BENCH_REDIS");
    if (!redis.error.empty()) {
        state.SkipWithError(redis.error.c_str());
        return;
    }
    static const AskedRedisBoard small(redis.url, kSmall);
    static const AskedRedisBoard large(redis.url, kLarge);
    bench::Turns turns;
    for (auto _ : state) {
        const auto start = Steady::now();
        if (!turns.Round([&] { return large.Round(); }, [&] { return small.Round(); })) {
            state.SkipWithError("an account asked was not on the board");
            return;
        }
        state.SetIterationTime(RoundSeconds(start));
    }
    state.counters["us_at_10000"] = turns.SecondMedian() * 1e6;
    state.counters["us_at_1000000"] = turns.FirstMedian() * 1e6;
    state.counters["ratio"] = turns.Ratio();
}
BENCHMARK(BM_SharedRankOfMe)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
