// Row writes through the backend service (loopback HTTP, 1 and 16 clients) beside bare SQLite single-row
// transactions of the same rows on the same disk with the same settings (WAL, synchronous=NORMAL, checkpoints on a
// thread of their own), measured in rounds that take turns so that disk and machine noise fall on both sides alike.
// The ratio is the service's rate over the bare rate, from the medians of the same run. The CPU counters show
// where a row's time goes: the whole process while the service writes, the one client's share of it, the bare side.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/samples.hpp"
#include "platform/backend/backend_client.hpp"
#include "protocol/operations.hpp"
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

// CPU seconds used so far by this thread (CLOCK_THREAD_CPUTIME_ID) or by the whole process
// (CLOCK_PROCESS_CPUTIME_ID).
double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU spent during the rounds, split by where it ran.
struct CpuSpent {
    double calling = 0;  // the thread that times the rounds: the bare writes, or the client of one service client
    double process = 0;  // every thread of the process
};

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
        // The rounds write more rows for one account than a player keeps keys for: unbounded here, so that what
        // the rounds measure is the cost of counting them, never a refusal.
        s.keptAnswersPerAccount = int64_t{1} << 40;
        s.keptAnswerBytesPerAccount = int64_t{1} << 50;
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

// Bare SQLite doing what the service's store does around a single-row write: the same table, indexes and pragmas,
// statements prepared once, automatic checkpoints off and a passive checkpoint on another thread and connection once
// the WAL passes kCheckpointPages (at most one per kCheckpointPause); once it passes kStartOverAfter times that, the
// part written meanwhile is copied back while writes wait, so that the WAL starts over. It lives as long as the
// service's database and grows with it (one row for each row the service writes), so both sides write into tables
// of the same size. Every return code is checked; the first failure is kept and stops the measurement. It writes
// through SQLite's stock file layer, a system call for each log frame, where the service's store holds a commit's
// frames and writes them in one call.
class BareRows {
public:
    static constexpr int kCheckpointPages = 1000;
    static constexpr std::chrono::milliseconds kCheckpointPause{10};
    static constexpr int kStartOverAfter = 16;

    BareRows() : path_(BenchDir() / "bare.db") {
        std::filesystem::remove(path_);
        db_ = Open();
        Exec(
            "CREATE TABLE table_rows(id INTEGER PRIMARY KEY, tbl TEXT NOT NULL, inDate TEXT NOT NULL UNIQUE, "
            "owner TEXT NOT NULL, created_at TEXT NOT NULL, updated_at TEXT NOT NULL, data TEXT NOT NULL);"
            "CREATE INDEX table_rows_owner ON table_rows(tbl, owner, id);"
            "CREATE INDEX table_rows_owner_updated ON table_rows(tbl, owner, updated_at);"
            "PRAGMA wal_autocheckpoint=0;");
        Prepare("BEGIN IMMEDIATE", &begin_);
        Prepare("COMMIT", &commit_);
        Prepare("INSERT INTO table_rows(tbl, inDate, owner, created_at, updated_at, data) VALUES(?, ?, ?, ?, ?, ?)",
                &insert_);
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3*, const char*, int pages) -> int {
                static_cast<BareRows*>(self)->AfterCommit(pages);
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
        for (sqlite3_stmt* s : {begin_, commit_, insert_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }

    // One single-row transaction for `owner`; false (with error() set) when any step failed.
    bool WriteOne(const std::string& owner) {
        const std::string inDate = fmt::format("2024-01-01T00:00:00.{:012}Z", next_++);
        const std::string now = fmt::format("2024-01-01T00:00:00.{:012}Z", next_++);
        const std::string data = fmt::format(R"({{"Level":{},"saveData":"{}"}})", next_, kPayload);
        std::lock_guard gate(gate_);
        if (!Run(begin_, "BEGIN")) return false;
        const std::string* texts[] = {&kTable, &inDate, &owner, &now, &now, &data};
        for (int i = 0; i < 6; ++i) {
            const std::string& t = *texts[i];
            if (!Check(sqlite3_bind_text(insert_, i + 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT),
                       "bind"))
                return Rollback();
        }
        if (!Run(insert_, "insert")) return Rollback();
        return Run(commit_, "COMMIT") || Rollback();
    }

    // Pages the commits wrote into the write-ahead log so far (counted as the store counts them).
    uint64_t LogPagesWritten() const { return logPagesWritten_; }

    // The first failure of the writer or of the checkpoint thread, empty while all went well.
    std::string error() {
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    static inline const std::string kTable = "account_save_info";

    sqlite3* Open() {
        sqlite3* db = nullptr;
        const int opened = sqlite3_open_v2(path_.c_str(), &db,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (!Check(opened, "open")) return db;
        Check(sqlite3_busy_timeout(db, 5000), "busy timeout");
        Check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr,
                           nullptr, nullptr),
              "pragmas");
        return db;
    }
    void Prepare(const char* sql, sqlite3_stmt** statement) {
        Check(sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr), sql);
    }
    bool Exec(const char* sql) { return Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), sql); }
    // Steps a statement that answers no rows, then resets it.
    bool Run(sqlite3_stmt* statement, const char* what) {
        const int stepped = sqlite3_step(statement);
        const int reset = sqlite3_reset(statement);
        return Check(stepped == SQLITE_DONE ? reset : stepped, what);
    }
    bool Rollback() {
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        return false;
    }
    bool Check(int rc, const char* what) {
        if (rc == SQLITE_OK) return true;
        std::lock_guard lock(mutex_);
        if (error_.empty()) error_ = fmt::format("bare SQLite {} failed: {}", what, sqlite3_errstr(rc));
        return false;
    }
    // Called on the writer after each commit with the WAL's size in pages, as the store's hook is.
    void AfterCommit(int pages) {
        const int before = logPages_.exchange(pages, std::memory_order_relaxed);
        logPagesWritten_ += static_cast<uint64_t>(pages >= before ? pages - before : pages);
        if (pages < kCheckpointPages) return;
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            wake = !due_;
            due_ = true;
        }
        if (wake) wanted_.notify_one();
    }
    // The store's checkpoint thread: a passive checkpoint when one is due, then a rest of kCheckpointPause.
    void CheckpointLoop() {
        sqlite3* db = Open();
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wanted_.wait(lock, [this] { return due_ || stopping_; });
                if (stopping_) break;
                due_ = false;
            }
            int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            // Once the log is kStartOverAfter times the checkpoint's size, what came meanwhile is copied while the
            // writes wait, so that the next one starts the log over.
            if (rc == SQLITE_OK && logPages_.load(std::memory_order_relaxed) >= kStartOverAfter * kCheckpointPages) {
                std::lock_guard gate(gate_);
                rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            // Busy: a commit was under way; it stays due (the store's checkpoint reads it the same way).
            if (rc != SQLITE_BUSY) Check(rc, "checkpoint");
            std::unique_lock lock(mutex_);
            if (wanted_.wait_for(lock, kCheckpointPause, [this] { return stopping_; })) break;
        }
        sqlite3_close(db);
    }

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    int64_t next_ = 0;
    // The log's size after the last write (read by the checkpoint thread too).
    std::atomic<int> logPages_{0};
    uint64_t logPagesWritten_ = 0;
    std::mutex mutex_;
    // Held by each write; the checkpoint thread holds it to copy back the last of the log (as the store does).
    std::mutex gate_;
    std::condition_variable wanted_;
    bool due_ = false;
    bool stopping_ = false;
    std::string error_;
    std::thread checkpointer_;
};

std::unique_ptr<BareRows>& BareSlot() {
    static std::unique_ptr<BareRows> bare;
    return bare;
}

BareRows& SharedBare() {
    if (!BareSlot()) BareSlot() = std::make_unique<BareRows>();
    return *BareSlot();
}

// Seconds for the rows of one service round written as single-row transactions, `clients` owners taking turns as
// the service's clients do; a negative value when one failed.
double BareRound(BareRows& bare, int clients) {
    static const std::vector<std::string> owners = [] {
        std::vector<std::string> made;
        for (int i = 0; i < kClients; ++i) made.push_back(fmt::format("2024-01-01T00:00:00.{:06}Z", i));
        return made;
    }();
    const auto start = Steady::now();
    for (int i = 0; i < kRowsPerRound; ++i) {
        for (int c = 0; c < clients; ++c) {
            if (!bare.WriteOne(owners[static_cast<size_t>(c)])) return -1;
        }
    }
    const double seconds = SecondsSince(start);
    return bare.error().empty() ? seconds : -1;
}

// Seconds for `count` threads running each(thread number), all started at once once they are all made.
double AllAtOnce(int count, const std::function<void(int)>& each) {
    std::latch go(1);
    std::vector<std::thread> threads;
    for (int c = 0; c < count; ++c) {
        threads.emplace_back([&, c] {
            go.wait();
            each(c);
        });
    }
    const auto start = Steady::now();
    go.count_down();
    for (auto& t : threads) t.join();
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
    double seconds = 0;
    if (clients == 1) {
        const auto start = Steady::now();
        write(*all[0]);
        seconds = SecondsSince(start);
    } else {
        seconds = AllAtOnce(clients, [&](int c) { write(*all[static_cast<size_t>(c)]); });
    }
    return failed ? -1 : seconds;
}

// Rounds of service writes and of bare transactions of as many rows take turns; the Time column is one service
// round. Both databases live for the whole run and grow alike.
void BM_RowWrites(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    if (static_cast<int>(Clients().size()) < clients) {
        state.SkipWithError("sign-up failed");
        return;
    }
    auto& store = SharedService().store();
    BareRows& bare = SharedBare();
    if (!bare.error().empty()) {
        state.SkipWithError(bare.error().c_str());
        return;
    }
    const uint64_t writesBefore = store.WritesCommitted();
    const uint64_t commitsBefore = store.Commits();
    const uint64_t servicePagesBefore = store.LogPagesWritten();
    const uint64_t barePagesBefore = bare.LogPagesWritten();
    bench::Turns turns;
    std::string error;
    CpuSpent serviceCpu;
    CpuSpent bareCpu;
    auto measured = [](CpuSpent& into, auto&& round) {
        const double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        const double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double seconds = round();
        into.calling += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
        into.process += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        return seconds;
    };
    for (auto _ : state) {
        if (!turns.Round([&] { return measured(serviceCpu, [&] { return ServiceRound(clients, error); }); },
                         [&] { return measured(bareCpu, [&] { return BareRound(bare, clients); }); })) {
            const std::string why = error.empty() ? bare.error() : error;
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(turns.LastFirst());
    }
    // Rates from the median round times; both sides write clients * kRowsPerRound rows a round.
    const double rows = static_cast<double>(clients * kRowsPerRound);
    const double serviceRate = turns.FirstMedian() > 0 ? rows / turns.FirstMedian() : 0;
    const double bareRate = turns.SecondMedian() > 0 ? rows / turns.SecondMedian() : 0;
    state.counters["service_rows_per_s"] = serviceRate;
    state.counters["bare_rows_per_s"] = bareRate;
    state.counters["ratio"] = bareRate > 0 ? serviceRate / bareRate : 0;
    // CPU per row: all of the process while the service wrote, the client's share of it (one client only: it is
    // the timing thread), and the bare writes.
    const double written = rows * static_cast<double>(state.iterations());
    if (written > 0) {
        state.counters["service_cpu_us_per_row"] = serviceCpu.process / written * 1e6;
        if (clients == 1) state.counters["client_cpu_us_per_row"] = serviceCpu.calling / written * 1e6;
        state.counters["bare_cpu_us_per_row"] = bareCpu.calling / written * 1e6;
        // Pages each side wrote into its log per row: what the commits cost the disk, free of the machine's load.
        state.counters["service_log_pages_per_row"] =
            static_cast<double>(store.LogPagesWritten() - servicePagesBefore) / written;
        state.counters["bare_log_pages_per_row"] =
            static_cast<double>(bare.LogPagesWritten() - barePagesBefore) / written;
    }
    const uint64_t commits = store.Commits() - commitsBefore;
    state.counters["writes_per_commit"] =
        commits > 0 ? static_cast<double>(store.WritesCommitted() - writesBefore) / static_cast<double>(commits) : 0;
}

// Seconds for kClients threads of this process each writing kRowsPerRound rows at once through the service's own
// call path (session check, the row and its kept answer in one write, commits in groups), without HTTP: what the
// store allows sixteen clients at most. A negative value when one failed.
double InProcessRound(std::string& error) {
    static std::atomic<uint64_t> nextKey{0};
    auto& all = Clients();
    auto& router = SharedService().router();
    const std::string target = std::string(protocol::kApiPrefix) + std::string(protocol::op::kTableInsert);
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    auto write = [&](platform::BackendClient& client) {
        const std::string authorization = "Bearer " + client.AccessToken();
        for (int i = 0; i < kRowsPerRound; ++i) {
            const std::string body =
                nlohmann::json{{"table", "account_save_info"}, {"columns", {{"Level", i}, {"saveData", kPayload}}}}
                    .dump();
            const std::string key = fmt::format("inproc-{}", nextKey.fetch_add(1));
            std::promise<protocol::Answer> answered;
            auto answer = answered.get_future();
            router.Handle(
                "POST", target, authorization, body, "127.0.0.1",
                [&answered](protocol::Answer a) { answered.set_value(std::move(a)); }, key);
            const protocol::Answer a = answer.get();
            if (!a.Ok()) {
                std::lock_guard lock(errorMutex);
                if (!failed.exchange(true)) error = fmt::format("in-process insert failed: {}", a.status);
                return;
            }
        }
    };
    const double seconds = AllAtOnce(kClients, [&](int c) { write(*all[static_cast<size_t>(c)]); });
    return failed ? -1 : seconds;
}

// Sixteen clients beside one client and beside the in-process limit, rounds of the three taking turns (each
// order in its turn); every round writes kRowsPerRound rows a client. The Time column is one round of all three;
// a fixed number of rounds, as one round of the three takes a good part of a second.
void BM_RowWriteLimits(benchmark::State& state) {
    if (static_cast<int>(Clients().size()) < kClients) {
        state.SkipWithError("sign-up failed");
        return;
    }
    std::vector<double> sixteen;
    std::vector<double> one;
    std::vector<double> limit;
    std::string error;
    int round = 0;
    for (auto _ : state) {
        const auto start = Steady::now();
        for (int k = 0; k < 3; ++k) {
            double seconds = 0;
            switch ((round + k) % 3) {
                case 0:
                    seconds = ServiceRound(kClients, error);
                    sixteen.push_back(seconds);
                    break;
                case 1:
                    seconds = ServiceRound(1, error);
                    one.push_back(seconds);
                    break;
                default:
                    seconds = InProcessRound(error);
                    limit.push_back(seconds);
                    break;
            }
            if (seconds < 0) {
                state.SkipWithError(error.c_str());
                return;
            }
        }
        ++round;
        state.SetIterationTime(SecondsSince(start));
    }
    auto rate = [](const std::vector<double>& rounds, int clients) {
        const double median = bench::Median(rounds);
        return median > 0 ? clients * kRowsPerRound / median : 0;
    };
    const double sixteenRate = rate(sixteen, kClients);
    const double oneRate = rate(one, 1);
    const double limitRate = rate(limit, kClients);
    state.counters["sixteen_rows_per_s"] = sixteenRate;
    state.counters["one_rows_per_s"] = oneRate;
    state.counters["inprocess_rows_per_s"] = limitRate;
    state.counters["over_one"] = oneRate > 0 ? sixteenRate / oneRate : 0;
    state.counters["over_limit"] = limitRate > 0 ? sixteenRate / limitRate : 0;
}

}  // namespace

BENCHMARK(BM_RowWrites)->Arg(1)->Arg(kClients)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowWriteLimits)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    BareSlot().reset();
    std::filesystem::remove_all(BenchDir());
    return 0;
}
