#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "server/store/database.hpp"

namespace server {

// Why the location names neither a SQLite file (a path that reads as no URL and holds no password) nor a PostgreSQL
// database (a well-formed postgresql:// or postgres:// URL); none when it names one. The text never holds the
// location's password.
std::optional<std::string> LocationProblem(std::string_view location);

// The service's database: a SQLite file (the default), or PostgreSQL when the location is a postgresql:// URL.
// Writes are committed in groups (group commit): the first writer to arrive commits its write together with every
// write that queued up meanwhile, on the one write connection; each write is its own savepoint, so a write that
// throws is undone alone and its exception reaches its caller. A write returns once its transaction is committed.
// Reads run on a small pool of read connections (SQLite's WAL lets them run beside writes).
// On PostgreSQL each write is a serializable transaction of its own on a pool of write connections, so writes run
// side by side, within one process and across every instance sharing the database, and PostgreSQL's own group
// commit gathers their flushes. A write that PostgreSQL refuses as conflicting with a concurrent one (it read what
// the other changed) is run again from its start, so checks and changes inside one write stay atomic across
// instances; a write's function must therefore change nothing outside the database but through AfterCommit.
class Store {
public:
    struct Options {
        int readConnections = 8;
        // Page cache of each read connection (KB). Reads answer a few rows each and find the rest of the file in
        // the system's cache, so a small one serves them as well; the writer keeps SQLite's default.
        int readerCacheKb = 512;
        int maxBatch = 256;
        // How long a leader goes on committing the writes that queued while it committed, before it hands the lead
        // to one of them and returns to its own caller.
        std::chrono::microseconds leadFor{1000};
        // WAL size (pages) after which the checkpoint thread copies it back.
        int checkpointPages = 1000;
        // Rest between two checkpoints: commits meanwhile only mark one due, so a busy writer neither wakes the
        // checkpoint thread on every commit nor has the WAL synced after every few frames.
        std::chrono::milliseconds checkpointPause{10};
        // How long commits wait, at most, for a log past its bound to be copied back (a reader that keeps a read
        // open keeps its part of the log from being copied). Then they go on and the log grows until the next
        // checkpoint gets on, or the reader ends.
        std::chrono::milliseconds logHoldMost{2000};
        // PostgreSQL: write connections (opened as needed), and how often a conflicting write is run at most.
        int writeConnections = 16;
        int writeTries = 30;
        // PostgreSQL: how long an opening waits for the server, a statement for its answer (see pg::Limits), and a
        // call for a connection of the pool to come free; a wait past its limit fails the call as busy.
        std::chrono::milliseconds connectWait{5000};
        std::chrono::milliseconds answerWait{10000};
        std::chrono::milliseconds poolWait{5000};
    };
    // `location`: a SQLite file, or a postgresql:// URL; anything else (LocationProblem) throws
    // std::invalid_argument.
    explicit Store(const std::filesystem::path& location);
    Store(const std::filesystem::path& location, Options options);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The store in use, for logs: the SQLite file, or the PostgreSQL database with its host (never a password).
    const std::string& description() const { return description_; }
    db::Dialect dialect() const { return dialect_; }

    // Runs schema SQL at once on the write connection (before the service starts serving).
    void Migrate(std::string_view sql);

    // Runs fn(connection) inside the current commit batch and returns its result once committed. A Write from
    // inside a Write joins the enclosing one as a savepoint of its own (undone alone when it throws) and is
    // committed with it.
    template <typename F>
    auto Write(F&& fn) -> std::invoke_result_t<F&, db::Connection&> {
        using R = std::invoke_result_t<F&, db::Connection&>;
        if (db::Connection* db = Enclosing()) {
            if (InWhole()) return RunWhole(fn, *db);
            Nested nested(*db);
            if constexpr (std::is_void_v<R>) {
                fn(*db);
                nested.Release();
            } else {
                R result = fn(*db);
                nested.Release();
                return result;
            }
        } else if constexpr (std::is_void_v<R>) {
            Submit([&fn](db::Connection& db) { fn(db); });
        } else {
            std::optional<R> result;
            Submit([&fn, &result](db::Connection& db) { result.emplace(fn(db)); });
            return std::move(*result);
        }
    }

    // Inside a write, for as long as it lives: the writes made within have no savepoint of their own. When one
    // throws, the enclosing write fails as a whole with that error, even when the code between them caught it, so
    // nothing of it is committed. For a write whose every failure undoes all of it anyway (a request's handler run
    // with its kept answer), where a savepoint for each inner write would only cost its statements and page copies.
    class Whole {
    public:
        explicit Whole(Store& store);
        ~Whole();
        Whole(const Whole&) = delete;
        Whole& operator=(const Whole&) = delete;

    private:
        bool saved_;
    };

    // Runs fn once what the enclosing write changed is committed (dropped when that write is undone), at once
    // outside a write: for what others must not see before the change is visible to their reads (a session
    // cache cleared too early would be refilled from the state before the change). Inside a write, what fn throws is
    // logged: the write stays committed and returns as such.
    void AfterCommit(std::function<void()> fn);

    // Runs fn(connection) on a read connection of the pool; inside a Write, on the write connection, so that it
    // sees what the enclosing write changed.
    template <typename F>
    auto Read(F&& fn) -> std::invoke_result_t<F&, db::Connection&> {
        if (db::Connection* db = Enclosing()) return fn(*db);
        Lease lease(*this);
        // A read that met a connection the server had ended, before it answered anything, runs once more on a new
        // one (a read changes nothing, and its caller has seen none of its rows).
        try {
            return fn(*lease.db);
        } catch (const db::Error&) {
            if (!lease.Renewable()) throw;
        }
        return fn(*lease.db);
    }

    // Between the writes of bulk work that would fill the write-ahead log faster than checkpoints copy it back
    // (clearing many rows): waits, at most `most`, while the log holds a few checkpoints' worth of pages not copied
    // back yet, or is due to start over and not all copied. The log's start-over holds every commit while it copies
    // and syncs what is left, so bulk pages written meanwhile would make the other writes wait. At once on
    // PostgreSQL. False when `most` passed with the log still behind.
    bool WaitForLog(std::chrono::milliseconds most);

    // A commit is under way (a write submitted now waits for it and for its own batch); on PostgreSQL, a write is.
    bool Busy() const { return busy_.load(std::memory_order_relaxed); }

    // Called after each commit with the time it took (from its first write's start) and the writes it held, on
    // the committing thread. Set before the first write.
    using CommitObserver = std::function<void(std::chrono::nanoseconds elapsed, std::size_t writes)>;
    void SetCommitObserver(CommitObserver observer) { onCommit_ = std::move(observer); }

    // For tests: called under the store's lock each time a write queues behind a commit under way, with the writes
    // queued then, so that a test can hold a write until others have queued behind it. It must neither use the
    // store nor throw. On PostgreSQL writes never queue.
    using QueueObserver = std::function<void(int queued)>;
    void SetQueueObserver(QueueObserver observer);

    // For tests: called on the checkpoint thread each time the log's start-over begins holding new commits (a
    // commit under way still ends first). It may read the figures but neither write nor read through the store,
    // nor throw. Set before the first write.
    using StartOverObserver = std::function<void()>;
    void SetStartOverObserver(StartOverObserver observer) { onStartOver_ = std::move(observer); }

    // Number of commits and of writes committed so far (for measurements).
    uint64_t Commits() const;
    uint64_t WritesCommitted() const;
    // Number of checkpoints run so far.
    uint64_t Checkpoints() const;
    // Pages written into the write-ahead log by the commits so far (SQLite; 0 on PostgreSQL).
    uint64_t LogPagesWritten() const;
    // Times the log started over from its beginning (SQLite; 0 on PostgreSQL).
    uint64_t LogStarts() const;

private:
    // What a thread waiting for its write sleeps on (defined in the source).
    struct Waiter;
    // A queued write. Its state changes under jobsMutex_ and is read by its waiting writer without it; error and
    // afterCommit are written by the leader before the state says finished.
    struct Job {
        enum State { kQueued, kLead, kFinished };
        std::function<void(db::Connection&)> work;
        Waiter* waiter = nullptr;
        std::atomic<int> state{kQueued};
        std::exception_ptr error;
        std::vector<std::function<void()>> afterCommit;
        // The next write in the queue, then in its batch: linked through the jobs, so that queueing, batching and
        // handing over allocate nothing once a write is queued.
        Job* next = nullptr;
        // Writers of the same batch that this one wakes once it is woken itself, so that the leader wakes only two
        // of them and goes on with the next batch while the others are woken on their own threads.
        Waiter* passOn[2] = {nullptr, nullptr};
    };
    // The writes of one commit, in the order they queued.
    struct Batch {
        Job* first = nullptr;
        Job* last = nullptr;
        int size = 0;
    };
    // The write connection when the calling thread runs inside a write of this store, else null.
    db::Connection* Enclosing() const;
    // Inside a Whole scope of the enclosing write.
    bool InWhole() const;
    // Fails the enclosing write with `error` (see Whole).
    void Break(std::exception_ptr error);
    template <typename F>
    auto RunWhole(F& fn, db::Connection& db) -> std::invoke_result_t<F&, db::Connection&> {
        try {
            return fn(db);
        } catch (...) {
            Break(std::current_exception());
            throw;
        }
    }
    // A savepoint of a write inside a write: rolled back unless released.
    class Nested {
    public:
        explicit Nested(db::Connection& db);
        ~Nested();
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
        void Release();

    private:
        db::Connection& db_;
        bool open_ = true;
    };
    struct Lease {
        explicit Lease(Store& s);
        ~Lease();
        // The connection was lost before it answered anything: it is opened anew for the read's one more run.
        bool Renewable() const;
        Store& store;
        db::Connection* db;
    };

    void Submit(std::function<void(db::Connection&)> work);
    static Waiter& ThisThreadsWaiter();
    // Wakes the waiters given and forgets them.
    template <std::size_t N>
    static void Signal(Waiter* (&waiters)[N]) noexcept;
    // Under jobsMutex_, once the batch is committed: marks its writes but `own` finished and answers in `roots`
    // the two the caller wakes; each woken writer wakes the ones it was given (Job::passOn).
    static void Finish(Batch& batch, const Job* own, Waiter* (&roots)[2]) noexcept;
    // PostgreSQL: runs the work in a transaction of its own on a pooled write connection, again while it conflicts
    // with concurrent ones; `exclusive` takes the schema's lock instead (schema changes).
    void SubmitPostgres(std::function<void(db::Connection&)> work, bool exclusive);
    db::Connection* AcquireWriter();
    // Why a call found no free connection of the pool in time.
    std::string PoolTimeout(std::string_view kind) const;
    void ReleaseWriter(db::Connection* db);
    // Runs the batch's writes in one transaction; writes that queue meanwhile join it (up to maxBatch). Whatever
    // fails in it fails the writes not committed with that error (each job's error), never the leader's hand-over.
    void CommitBatch(Batch& batch) noexcept;
    // Moves queued writes into the batch up to maxBatch (under jobsMutex_); false when none was queued.
    bool TakeQueued(Batch& batch) noexcept;
    // Leaves the write connection outside any transaction: rolls back what a failure left open, and when even
    // that fails, opens the connection anew (closing the old one undoes its transaction), so that one failure
    // does not fail every later batch. A failed reopening is tried again before the next batch.
    void EndWriterTransaction() noexcept;
    // The SQLite write connection, set up as the store's writer.
    std::unique_ptr<db::Connection> OpenSqliteWriter();
    // Runs a job's work on the write connection; false when it failed (its error is set).
    bool RunJob(Job& job, db::Connection& db);
    void CheckpointLoop();
    void AfterCommit(int walPages);
    db::Connection* AcquireReader();
    void ReleaseReader(db::Connection* db);

    void OpenSqlite();
    void OpenPostgres();

    std::filesystem::path path_;
    // For logs: the file, or the URL without its password.
    std::string description_;
    db::Dialect dialect_ = db::Dialect::SQLite;
    Options options_;
    std::unique_ptr<db::Connection> writer_;
    std::function<std::unique_ptr<db::Connection>()> openReader_;

    std::mutex jobsMutex_;
    std::condition_variable idle_;
    // The queued writes, oldest first.
    Job* queueFirst_ = nullptr;
    Job* queueLast_ = nullptr;
    int queued_ = 0;
    QueueObserver onQueue_;
    bool leaderActive_ = false;
    // leaderActive_ as others may read it without the lock.
    std::atomic<bool> busy_{false};
    bool stopping_ = false;
    // Counted by every committing thread without a lock (they are only figures).
    std::atomic<uint64_t> commits_{0};
    std::atomic<uint64_t> writesCommitted_{0};
    CommitObserver onCommit_;
    // The log's size after the last commit (written by the writer, read by the checkpoint thread), and the pages
    // the commits added. The log is started over once it is kStartOverAfter times the size that calls for a
    // checkpoint: commits wait for that copy's syncs (tens of milliseconds on a busy disk), so it comes seldom, at
    // the price of a log file of that size (64 MB with the default pages).
    std::atomic<int> logPages_{0};
    static constexpr int kStartOverAfter = 16;
    // Pages of the log the last checkpoint found copied back (0 once the log starts over), guarded by
    // checkpointMutex_; logCaughtUp_ tells WaitForLog of each checkpoint and start-over.
    int logCopied_ = 0;
    static constexpr int kBehindAfter = 4;
    std::condition_variable logCaughtUp_;
    bool LogBehind() const;
    bool HoldGivenUp() const;
    // Pages of the log not copied back yet (as of the last checkpoint).
    int LogLeft() const;
    std::atomic<uint64_t> logPagesWritten_{0};
    std::atomic<uint64_t> logStarts_{0};

    // PostgreSQL's write connections; writes under way (guarded by jobsMutex_).
    std::mutex writersMutex_;
    std::condition_variable writerFree_;
    std::vector<std::unique_ptr<db::Connection>> writers_;
    std::vector<db::Connection*> freeWriters_;
    std::function<std::unique_ptr<db::Connection>()> openWriter_;
    int writesUnderWay_ = 0;

    std::mutex readersMutex_;
    std::condition_variable readerFree_;
    std::vector<std::unique_ptr<db::Connection>> readers_;
    std::vector<db::Connection*> freeReaders_;

    // Held by each commit of the write connection; the checkpoint thread holds it to copy back the last of the
    // log, so that the next commit starts the log over.
    std::mutex commitGate_;
    // Set (under checkpointMutex_) while the checkpoint thread waits for commitGate_ or holds it to start the log
    // over: commits that begin meanwhile wait for it (on logCaughtUp_) rather than take the gate first. A mutex is
    // no queue: a writer committing back to back would take it again before the woken checkpoint thread runs.
    std::atomic<bool> startOverWaiting_{false};
    // A log this many times the size that calls for a checkpoint holds commits until it is all copied back: a
    // writer that never syncs would otherwise outrun checkpoints that sync (on a busy disk) without end.
    static constexpr int kHoldAfter = 2 * kStartOverAfter;
    // The last checkpoint failed: commits are not held for the next (guarded by checkpointMutex_).
    bool checkpointFailed_ = false;
    // Commits waited logHoldMost for a log past its bound and went on: they are not held again until a checkpoint
    // copies more than the pages copied then (`holdGivenUpAt_`), or the log starts over; a hold given up is logged
    // once until the log is all copied back or starts over (guarded by checkpointMutex_).
    bool holdGivenUp_ = false;
    int holdGivenUpAt_ = 0;
    bool holdGivenUpTold_ = false;
    StartOverObserver onStartOver_;
    // Checkpoints run on their own thread and connection, so commits wait for the WAL to be copied back (and
    // synced) into the database file only for the part that came while it was copied.
    mutable std::mutex checkpointMutex_;
    std::condition_variable checkpointWanted_;
    bool checkpointDue_ = false;
    bool checkpointStopping_ = false;
    uint64_t checkpoints_ = 0;
    std::thread checkpointThread_;
};

}  // namespace server
