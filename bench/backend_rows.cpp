// Row writes through the backend service (loopback HTTP, 1 and 16 clients) beside bare SQLite single-row
// transactions on the same disk with the same settings (WAL, synchronous=NORMAL, checkpoints on a thread of their
// own), measured in rounds that take turns so that disk and machine noise fall on both sides alike. The ratio is
// the service's rate over the bare rate, from the medians of the same run.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/samples.hpp"
#include "platform/backend/backend_client.hpp"
#include "server/service.hpp"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kRowsPerRound = 40;
constexpr int kClients = 16;
const std::string kPayload(120, 'x');

std::filesystem::path BenchDir() {
    static const auto dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("tamer-bench-rows-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

double SecondsSince(Steady::time_point start) { return std::chrono::duration<double>(Steady::now() - start).count(); }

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
        s.ioThreads = kClients;
        auto service = std::make_unique<server::Service>(s);
        service->AddDefaultModules();
        service->Start();
        ServiceSlot() = std::move(service);
    });
    return *ServiceSlot();
}

// Signed-in clients kept for the whole run; empty when a sign-up failed.
std::vector<std::unique_ptr<platform::BackendClient>>& Clients() {
    static std::vector<std::unique_ptr<platform::BackendClient>> clients = [] {
        std::vector<std::unique_ptr<platform::BackendClient>> made;
        auto& service = SharedService();
        for (int i = 0; i < kClients; ++i) {
            auto client = std::make_unique<platform::BackendClient>();
            client->Initialize({service.Url(), {}, std::chrono::seconds(30)});
            if (!client->CustomSignUp(fmt::format("bench{}", i), "password1").success) return decltype(made){};
            made.push_back(std::move(client));
        }
        return made;
    }();
    return clients;
}

// Bare SQLite with what the service's store does around its writes: the same table and indexes, automatic
// checkpoints off and a passive checkpoint on another thread and connection once the WAL passes 1000 pages.
// Every return code is checked; the first failure is kept and stops the measurement.
class BareRows {
public:
    BareRows() : path_(BenchDir() / "bare.db") {
        std::filesystem::remove(path_);
        db_ = Open();
        Exec(
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE table_rows(id INTEGER PRIMARY KEY, tbl TEXT NOT NULL, inDate TEXT NOT NULL UNIQUE, "
            "owner TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, data TEXT NOT NULL);"
            "CREATE INDEX table_rows_owner ON table_rows(tbl, owner, id);"
            "CREATE INDEX table_rows_owner_updated ON table_rows(tbl, owner, updated_at);");
        Check(sqlite3_prepare_v2(db_,
                                 "INSERT INTO table_rows(tbl, inDate, owner, created_at, updated_at, data) "
                                 "VALUES(?, ?, ?, ?, ?, ?)",
                                 -1, &insert_, nullptr),
              "prepare");
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int pages) -> int {
                if (pages >= 1000) static_cast<BareRows*>(self)->WantCheckpoint();
                return SQLITE_OK;
            },
            this);
        checkpointer_ = std::thread([this] { CheckpointLoop(); });
    }
    ~BareRows() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wanted_.notify_one();
        checkpointer_.join();
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }

    // One single-row transaction; false (with error() set) when any step failed.
    bool WriteOne() {
        const std::string id = fmt::format("2024-01-01T00:00:00.{:012}Z", next_);
        const std::string data = fmt::format(R"({{"Level":{},"saveData":"{}"}})", next_, kPayload);
        ++next_;
        if (!Exec("BEGIN IMMEDIATE")) return false;
        const std::string texts[] = {"account_save_info", id, "owner", id, id, data};
        for (int i = 0; i < 6; ++i) {
            const auto& t = texts[i];
            if (!Check(sqlite3_bind_text(insert_, i + 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT),
                       "bind"))
                return false;
        }
        const int stepped = sqlite3_step(insert_);
        sqlite3_reset(insert_);
        if (!Check(stepped == SQLITE_DONE ? SQLITE_OK : stepped, "insert")) return false;
        return Exec("COMMIT");
    }

    const std::string& error() const { return error_; }

private:
    sqlite3* Open() {
        sqlite3* db = nullptr;
        Check(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr),
              "open");
        sqlite3_busy_timeout(db, 5000);
        return db;
    }
    bool Exec(const char* sql) { return Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
    bool Check(int rc, const char* what) {
        if (rc == SQLITE_OK) return true;
        std::lock_guard lock(mutex_);
        if (error_.empty()) error_ = fmt::format("bare SQLite {} failed: {}", what, sqlite3_errstr(rc));
        return false;
    }
    void WantCheckpoint() {
        {
            std::lock_guard lock(mutex_);
            due_ = true;
        }
        wanted_.notify_one();
    }
    void CheckpointLoop() {
        sqlite3* db = Open();
        for (;;) {
            std::unique_lock lock(mutex_);
            wanted_.wait(lock, [this] { return due_ || stopping_; });
            if (stopping_) break;
            due_ = false;
            lock.unlock();
            Check(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr), "checkpoint");
        }
        sqlite3_close(db);
    }

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    int64_t next_ = 0;
    std::mutex mutex_;
    std::condition_variable wanted_;
    bool due_ = false;
    bool stopping_ = false;
    std::string error_;
    std::thread checkpointer_;
};

// Seconds for kRowsPerRound bare single-row transactions, or a negative value when one failed.
double BareRound(BareRows& bare) {
    const auto start = Steady::now();
    for (int i = 0; i < kRowsPerRound; ++i) {
        if (!bare.WriteOne()) return -1;
    }
    return SecondsSince(start);
}

// Seconds for `clients` clients each writing kRowsPerRound rows at once, or a negative value when one failed.
double ServiceRound(int clients, std::string& error) {
    auto& all = Clients();
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    auto write = [&](platform::BackendClient& client) {
        for (int i = 0; i < kRowsPerRound; ++i) {
            auto r = client.InsertRow("account_save_info", {{"Level", i}, {"saveData", kPayload}});
            if (!r.success) {
                std::lock_guard lock(errorMutex);
                if (!failed.exchange(true)) error = "service insert failed: " + r.ToString();
                return;
            }
        }
    };
    Steady::time_point start;
    if (clients == 1) {
        start = Steady::now();
        write(*all[0]);
    } else {
        std::latch go(1);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            threads.emplace_back([&, c] {
                go.wait();
                write(*all[static_cast<size_t>(c)]);
            });
        }
        start = Steady::now();
        go.count_down();
        for (auto& t : threads) t.join();
    }
    const double seconds = SecondsSince(start);
    return failed ? -1 : seconds;
}

// Rounds of service writes and of bare transactions take turns; the Time column is one service round.
void BM_RowWrites(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    if (static_cast<int>(Clients().size()) < clients) {
        state.SkipWithError("sign-up failed");
        return;
    }
    auto& store = SharedService().store();
    BareRows bare;
    const uint64_t writesBefore = store.WritesCommitted();
    const uint64_t commitsBefore = store.Commits();
    bench::Turns turns;
    std::string error;
    for (auto _ : state) {
        if (!turns.Round([&] { return ServiceRound(clients, error); }, [&] { return BareRound(bare); })) {
            state.SkipWithError(error.empty() ? bare.error().c_str() : error.c_str());
            return;
        }
        state.SetIterationTime(turns.LastFirst());
    }
    // Rates from the median round times: the service writes `clients` times the rows of a bare round.
    const double serviceRate = turns.FirstMedian() > 0 ? clients * kRowsPerRound / turns.FirstMedian() : 0;
    const double bareRate = turns.SecondMedian() > 0 ? kRowsPerRound / turns.SecondMedian() : 0;
    state.counters["service_rows_per_s"] = serviceRate;
    state.counters["bare_rows_per_s"] = bareRate;
    state.counters["ratio"] = bareRate > 0 ? serviceRate / bareRate : 0;
    const uint64_t commits = store.Commits() - commitsBefore;
    state.counters["writes_per_commit"] =
        commits > 0 ? static_cast<double>(store.WritesCommitted() - writesBefore) / static_cast<double>(commits) : 0;
}

}  // namespace

BENCHMARK(BM_RowWrites)->Arg(1)->Arg(kClients)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (auto& service = ServiceSlot()) {
        Clients().clear();
        service->Stop();
    }
    ServiceSlot().reset();
    std::filesystem::remove_all(BenchDir());
    return 0;
}
