#include "server/store/store.hpp"

#include <algorithm>
#include <cctype>
#include <random>
#include <semaphore>
#include <stdexcept>
#include <utility>

#include "engine/app/private_files.hpp"
#include "engine/log/log.hpp"
#include "server/store/postgres.hpp"
#include "server/store/sqlite.hpp"

namespace server {

namespace {

// The store and write connection whose write the calling thread is running (the leader runs the writes of its
// batch on its own thread).
struct Running {
    const Store* store = nullptr;
    db::Connection* db = nullptr;
    // What runs once the write being run is committed.
    std::vector<std::function<void()>>* afterCommit = nullptr;
    // Inside a Whole scope, and the first failure of a write made within it.
    bool whole = false;
    std::exception_ptr broken;
};
thread_local Running tRunning;

// For the lines the store logs on its way out of a failure: a log that refuses a line (its file full or past a size
// limit) would otherwise throw from there, and a commit's failure would leave its writers waiting and the lead taken.
template <typename... Args>
void LogQuietly(engine::LogLevel level, fmt::format_string<Args...> format, Args&&... args) noexcept {
    try {
        engine::Log::Write(level, fmt::format(format, std::forward<Args>(args)...));
    } catch (...) {
    }
}

// Runs a committed write's steps after the commit, each whatever the others do: the write is committed, so a step
// that fails is logged rather than reported to the writer as a failed write.
void RunAfterCommit(std::vector<std::function<void()>>& steps) noexcept {
    for (auto& fn : steps) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogQuietly(engine::LogLevel::Error, "A step after a commit failed: {}", e.what());
        } catch (...) {
            LogQuietly(engine::LogLevel::Error, "A step after a commit failed");
        }
    }
}

// Tells the observer of a commit; the writes are committed whatever it throws.
void Observe(const Store::CommitObserver& observer, std::chrono::nanoseconds elapsed, std::size_t writes) noexcept {
    if (!observer) return;
    try {
        observer(elapsed, writes);
    } catch (const std::exception& e) {
        LogQuietly(engine::LogLevel::Error, "The commit observer failed: {}", e.what());
    } catch (...) {
        LogQuietly(engine::LogLevel::Error, "The commit observer failed");
    }
}

// Marks the thread as running a write of the store until it leaves the scope.
class RunningWrite {
public:
    RunningWrite(const Store* store, db::Connection* db) : saved_(tRunning) {
        tRunning = {store, db, nullptr, false, nullptr};
    }
    ~RunningWrite() { tRunning = saved_; }
    RunningWrite(const RunningWrite&) = delete;
    RunningWrite& operator=(const RunningWrite&) = delete;

private:
    Running saved_;
};

}  // namespace

db::Connection* Store::Enclosing() const { return tRunning.store == this ? tRunning.db : nullptr; }

bool Store::InWhole() const { return tRunning.store == this && tRunning.whole; }

void Store::Break(std::exception_ptr error) {
    if (!tRunning.broken) tRunning.broken = std::move(error);
}

Store::Whole::Whole(Store& store) : saved_(tRunning.whole) {
    if (tRunning.store == &store) tRunning.whole = true;
}

Store::Whole::~Whole() { tRunning.whole = saved_; }

void Store::AfterCommit(std::function<void()> fn) {
    if (tRunning.store == this && tRunning.afterCommit) {
        tRunning.afterCommit->push_back(std::move(fn));
    } else {
        fn();
    }
}

Store::Nested::Nested(db::Connection& db) : db_(db) { db_.Cached("SAVEPOINT nested")->Run(); }

Store::Nested::~Nested() {
    if (!open_) return;
    try {
        db_.Cached("ROLLBACK TO nested")->Run();
        db_.Cached("RELEASE nested")->Run();
    } catch (const std::exception& e) {
        LogQuietly(engine::LogLevel::Error, "Undoing a write inside a write failed: {}", e.what());
    }
}

void Store::Nested::Release() {
    db_.Cached("RELEASE nested")->Run();
    open_ = false;
}

Store::Store(const std::filesystem::path& location) : Store(location, Options{}) {}

namespace {

bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool IsSchemeChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'; }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The text holds a URL's scheme: a word and a ":" at its start (spaces before it aside).
bool BeginsWithScheme(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    const auto colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsWordStart(text.front())) return false;
    return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeChar);
}

// The text begins with PostgreSQL's scheme names, "postgresql" or "postgres" in any case, as a word of its own.
bool BeginsWithPostgres(std::string_view text) {
    for (const std::string_view name : {std::string_view("postgresql"), std::string_view("postgres")}) {
        if (text.size() < name.size()) continue;
        const bool same = std::equal(name.begin(), name.end(), text.begin(),
                                     [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
        if (same && (text.size() == name.size() || !std::isalnum(static_cast<unsigned char>(text[name.size()])))) {
            return true;
        }
    }
    return false;
}

// A location that names no file, as it may be told: any password it may hold (between a user's ":" and the last
// "@", or a `password=` parameter) left out, whatever its form.
std::string Masked(std::string_view location) {
    std::string text(location);
    // password=VALUE, as a URL's parameter or a connection string's word.
    for (std::size_t at = 0; (at = text.find("password=", at)) != std::string::npos;) {
        if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != '&' && !IsSpace(text[end])) ++end;
        if (end < text.size()) ++end;
        if (end == text.size() && at > 0 && (text[at - 1] == '&' || text[at - 1] == '?' || IsSpace(text[at - 1]))) {
            --at;
        }
        text.erase(at, end - at);
    }
    const auto at = text.rfind('@');
    const auto first = text.find(':');
    if (at == std::string::npos || first == std::string::npos || first > at) return text;
    // The user's ":" is the first after a "://", or after a scheme's own ":"; where neither tells the user from the
    // scheme ("user:pass@host", "name:user:pass@host"), all from the first ":" goes.
    std::size_t from = first;
    if (const auto slashes = text.find("://"); slashes != std::string::npos && slashes < at) {
        from = text.find(':', slashes + 3);
        if (from == std::string::npos || from > at) return text;
    } else if (BeginsWithScheme(text)) {
        const auto second = text.find(':', first + 1);
        if (second != std::string::npos && second < at) {
            from = second;
        } else if (first + 1 < text.size() && text[first + 1] == '/') {
            return text;
        }
    }
    text.erase(from, at - from);
    return text;
}

}  // namespace

std::optional<std::string> LocationProblem(std::string_view location) {
    constexpr std::string_view kForms = "a SQLite file's path or postgresql://USER[:PASSWORD]@HOST[:PORT]/NAME";
    if (location.empty()) return fmt::format("no database is named: give {}", kForms);
    // What looks like a URL, or holds a password, is never taken for a file's name: a mistyped URL would otherwise
    // open an empty database in a folder named after it, password and all.
    if (IsSpace(location.front()) || IsSpace(location.back())) {
        return fmt::format("the database \"{}\" has spaces around it: give {}", Masked(location), kForms);
    }
    if (pg::IsUrl(location)) {
        if (pg::ParseUrl(location)) return std::nullopt;
        return fmt::format("the database {} is not a well-formed PostgreSQL URL: give {}", pg::Redacted(location),
                           kForms);
    }
    if (BeginsWithPostgres(location)) {
        return fmt::format(
            "the database {} is a mistyped PostgreSQL URL: give {} (a file whose name begins so "
            "is given as ./NAME)",
            Masked(location), kForms);
    }
    if (location.find("://") != std::string_view::npos || BeginsWithScheme(location) ||
        location.find("password=") != std::string_view::npos) {
        return fmt::format("the database {} is neither a SQLite file's path nor a PostgreSQL URL: give {}",
                           Masked(location), kForms);
    }
    return std::nullopt;
}

Store::Store(const std::filesystem::path& location, Options options) : path_(location), options_(options) {
    if (auto problem = LocationProblem(path_.string())) throw std::invalid_argument(*problem);
    if (pg::IsUrl(path_.string())) {
        OpenPostgres();
    } else {
        OpenSqlite();
    }
}

void Store::OpenSqlite() {
    description_ = "the SQLite file " + std::filesystem::absolute(path_).string();
    // It holds password hashes and sessions: only the service's own user reads it.
    engine::CreatePrivateFile(path_);
    writer_ = OpenSqliteWriter();
    {
        auto check = writer_->Cached("PRAGMA quick_check");
        if (check->Step() && check->TextView(0) != "ok") {
            throw sqlite::Error(SQLITE_CORRUPT, "Database " + path_.string() + " failed its integrity check");
        }
    }
    openReader_ = [path = path_, cacheKb = options_.readerCacheKb] {
        auto reader = std::make_unique<sqlite::Connection>(path, sqlite::Connection::Mode::ReadOnly);
        reader->Exec("PRAGMA cache_size=-" + std::to_string(cacheKb));
        return reader;
    };
    checkpointThread_ = std::thread([this] { CheckpointLoop(); });
}

std::unique_ptr<db::Connection> Store::OpenSqliteWriter() {
    auto writer = std::make_unique<sqlite::Connection>(path_);
    writer->Exec("PRAGMA wal_autocheckpoint=0");
    sqlite3_wal_hook(
        writer->raw(),
        [](void* self, sqlite3*, const char*, int pages) -> int {
            static_cast<Store*>(self)->AfterCommit(pages);
            return SQLITE_OK;
        },
        this);
    return writer;
}

void Store::OpenPostgres() {
    dialect_ = db::Dialect::PostgreSQL;
    const std::string url = path_.string();
    const pg::UrlParts parts = *pg::ParseUrl(url);
    description_ =
        fmt::format("the PostgreSQL database {} on {}{}{} as {}", parts.database.empty() ? parts.user : parts.database,
                    parts.host.empty() ? "the local socket" : parts.host, parts.port.empty() ? "" : ":", parts.port,
                    parts.user.empty() ? "the system user" : parts.user);
    // Every connection of the store tells one watch of losing the server and finding it again.
    auto reach = std::make_shared<pg::Reach>(description_);
    const pg::Limits limits{options_.connectWait, options_.answerWait};
    openWriter_ = [url, reach, limits] {
        return std::make_unique<pg::Connection>(url, pg::Connection::Mode::Writer, reach, limits);
    };
    openReader_ = [url, reach, limits] {
        return std::make_unique<pg::Connection>(url, pg::Connection::Mode::Reader, reach, limits);
    };
    // The first write connection is opened at once, so that a database out of reach fails the start.
    ReleaseWriter(AcquireWriter());
    Read([this](db::Connection& db) {
        auto q = db.Cached("SELECT datcollate FROM pg_database WHERE datname = current_database()");
        if (q->Step() && q->TextView(0) != "C" && q->TextView(0) != "POSIX" && q->TextView(0).substr(0, 2) != "C.") {
            engine::Log::Warning(
                "The database {} sorts text by {}: create it with the C locale so that texts sort "
                "as the service expects",
                description_, q->Text(0));
        }
    });
    // Nicknames compare without regard to case, as SQLite's NOCASE does.
    Migrate(
        "CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', "
        "deterministic = false)");
    // The store's own set-up is not counted among the writes it served.
    commits_.store(0, std::memory_order_relaxed);
    writesCommitted_.store(0, std::memory_order_relaxed);
}

// Runs on the writer after each commit with the WAL's size. The WAL starts over at the first write after a
// checkpoint that copied all of it back, so a checkpoint stays due while frames remain after the last one.
void Store::AfterCommit(int walPages) {
    // The log starts over after a checkpoint copied all of it back: then every page in it is new.
    const int before = logPages_.exchange(walPages, std::memory_order_relaxed);
    logPagesWritten_.fetch_add(static_cast<uint64_t>(walPages >= before ? walPages - before : walPages),
                               std::memory_order_relaxed);
    if (walPages < before) {
        // Seldom: what the checkpoints copied was of the log that ended.
        {
            std::lock_guard lock(checkpointMutex_);
            logStarts_.fetch_add(1, std::memory_order_relaxed);
            logCopied_ = 0;
            holdGivenUp_ = false;
            holdGivenUpTold_ = false;
        }
        logCaughtUp_.notify_all();
    }
    if (walPages < options_.checkpointPages) return;
    bool wake = false;
    {
        std::lock_guard lock(checkpointMutex_);
        wake = !checkpointDue_;
        checkpointDue_ = true;
    }
    if (wake) checkpointWanted_.notify_one();
}

namespace {

// Syncs the database file and its write-ahead log as the connection sees them.
int SyncFiles(sqlite::Connection& db) {
    for (const int which : {SQLITE_FCNTL_FILE_POINTER, SQLITE_FCNTL_JOURNAL_POINTER}) {
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(db.raw(), "main", which, &file) != SQLITE_OK || !file || !file->pMethods) continue;
        const int rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace

void Store::CheckpointLoop() {
    std::unique_ptr<sqlite::Connection> db;
    for (;;) {
        {
            std::unique_lock lock(checkpointMutex_);
            checkpointWanted_.wait(lock, [this] { return checkpointDue_ || checkpointStopping_; });
            if (checkpointStopping_) return;
            checkpointDue_ = false;
        }
        try {
            if (!db) db = std::make_unique<sqlite::Connection>(path_);
            // The log's pages and those copied back, as of a log that has not started over since.
            auto checkpoint = [&] {
                const uint64_t starts = logStarts_.load(std::memory_order_relaxed);
                int logged = 0, copied = 0;
                const int rc =
                    sqlite3_wal_checkpoint_v2(db->raw(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
                if (rc == SQLITE_OK) {
                    std::lock_guard lock(checkpointMutex_);
                    if (logStarts_.load(std::memory_order_relaxed) == starts) {
                        logCopied_ = std::max(copied, 0);
                        // The checkpoints get on again: a log past its bound holds commits again.
                        if (holdGivenUp_ && logCopied_ > holdGivenUpAt_) holdGivenUp_ = false;
                        if (logCopied_ >= logPages_.load(std::memory_order_relaxed)) holdGivenUpTold_ = false;
                    }
                }
                return rc;
            };
            int rc = checkpoint();
            // A log pinned by a reader cannot start over: commits are not held in vain for a try.
            if (rc == SQLITE_OK && !HoldGivenUp() &&
                logPages_.load(std::memory_order_relaxed) >= kStartOverAfter * options_.checkpointPages) {
                // The log starts over only at a write that begins once all of it is copied, which a writer
                // committing back to back never leaves room for: the log would grow for as long as the writes
                // keep coming. Once it is a few times the size that calls for a checkpoint, what came while it was
                // copied is copied again while commits wait (syncing the log and the database file: rarely).
                // What is left for that copy is made small beside the commits first: what came during each copy is
                // copied again, a few times while it shrinks. A checkpoint that ends before the log does leaves the
                // pages it copied unsynced, so the one that reaches the end would sync all that the checkpoints
                // since the last such one copied, while commits wait: they are synced beside the commits too.
                for (int round = 0; rc == SQLITE_OK && round < 4 && LogLeft() > options_.checkpointPages / 8; ++round) {
                    rc = checkpoint();
                }
                if (rc == SQLITE_OK) rc = SyncFiles(*db);
                if (rc == SQLITE_OK) rc = checkpoint();
                if (rc != SQLITE_OK && rc != SQLITE_BUSY) throw sqlite::Error(rc, sqlite3_errmsg(db->raw()));
                {
                    std::lock_guard lock(checkpointMutex_);
                    startOverWaiting_.store(true, std::memory_order_relaxed);
                }
                if (onStartOver_) onStartOver_();
                {
                    std::lock_guard gate(commitGate_);
                    rc = checkpoint();
                    std::lock_guard lock(checkpointMutex_);
                    startOverWaiting_.store(false, std::memory_order_relaxed);
                }
                logCaughtUp_.notify_all();
            }
            if (rc != SQLITE_OK && rc != SQLITE_BUSY) throw sqlite::Error(rc, sqlite3_errmsg(db->raw()));
            {
                std::lock_guard lock(checkpointMutex_);
                ++checkpoints_;
                checkpointFailed_ = false;
                // Commits held by a full log wait for the next (a reader kept this one from copying all).
                const int logged = logPages_.load(std::memory_order_relaxed);
                if (logged >= kHoldAfter * options_.checkpointPages && logCopied_ < logged) checkpointDue_ = true;
            }
            logCaughtUp_.notify_all();
        } catch (const std::exception& e) {
            LogQuietly(engine::LogLevel::Warning, "Checkpoint of {} failed: {}", path_.string(), e.what());
            {
                std::lock_guard lock(checkpointMutex_);
                startOverWaiting_.store(false, std::memory_order_relaxed);
                checkpointFailed_ = true;
            }
            logCaughtUp_.notify_all();
        }
        std::unique_lock lock(checkpointMutex_);
        if (checkpointWanted_.wait_for(lock, options_.checkpointPause, [this] { return checkpointStopping_; })) return;
    }
}

bool Store::HoldGivenUp() const {
    std::lock_guard lock(checkpointMutex_);
    return holdGivenUp_;
}

int Store::LogLeft() const {
    std::lock_guard lock(checkpointMutex_);
    return logPages_.load(std::memory_order_relaxed) - logCopied_;
}

bool Store::LogBehind() const {
    const int logged = logPages_.load(std::memory_order_relaxed);
    if (logged >= kStartOverAfter * options_.checkpointPages) return logCopied_ < logged;
    return logged - logCopied_ >= kBehindAfter * options_.checkpointPages;
}

bool Store::WaitForLog(std::chrono::milliseconds most) {
    if (dialect_ != db::Dialect::SQLite) return true;
    std::unique_lock lock(checkpointMutex_);
    return logCaughtUp_.wait_for(lock, most, [this] { return checkpointStopping_ || !LogBehind(); });
}

Store::~Store() {
    {
        std::lock_guard lock(jobsMutex_);
        stopping_ = true;
    }
    {
        std::unique_lock lock(jobsMutex_);
        idle_.wait(lock, [this] { return !leaderActive_ && writesUnderWay_ == 0; });
    }
    {
        std::lock_guard lock(checkpointMutex_);
        checkpointStopping_ = true;
    }
    checkpointWanted_.notify_all();
    logCaughtUp_.notify_all();
    if (checkpointThread_.joinable()) checkpointThread_.join();
    readers_.clear();
    writers_.clear();
    writer_.reset();
}

void Store::Migrate(std::string_view sql) {
    if (dialect_ == db::Dialect::PostgreSQL && !Enclosing()) {
        // Instances starting together change the schema one after another.
        SubmitPostgres([&](db::Connection& db) { db.Exec(sql); }, true);
        return;
    }
    Write([&](db::Connection& db) { db.Exec(sql); });
}

std::string Store::PoolTimeout(std::string_view kind) const {
    return fmt::format("no {} connection of the database came free within {:g} s", kind,
                       static_cast<double>(options_.poolWait.count()) / 1000);
}

db::Connection* Store::AcquireWriter() {
    std::unique_lock lock(writersMutex_);
    if (freeWriters_.empty() && static_cast<int>(writers_.size()) < std::max(1, options_.writeConnections)) {
        // Counted before it opens (outside the lock), so that no more than the limit are ever opened.
        writers_.push_back(nullptr);
        const std::size_t slot = writers_.size() - 1;
        lock.unlock();
        std::unique_ptr<db::Connection> opened;
        try {
            opened = openWriter_();
        } catch (...) {
            lock.lock();
            writers_.erase(writers_.begin() + static_cast<std::ptrdiff_t>(slot));
            throw;
        }
        lock.lock();
        db::Connection* db = opened.get();
        writers_[slot] = std::move(opened);
        return db;
    }
    if (!writerFree_.wait_for(lock, options_.poolWait, [this] { return !freeWriters_.empty(); })) {
        throw db::Error(db::Error::Kind::Busy, PoolTimeout("write"));
    }
    auto* db = freeWriters_.back();
    freeWriters_.pop_back();
    return db;
}

void Store::ReleaseWriter(db::Connection* db) {
    {
        std::lock_guard lock(writersMutex_);
        freeWriters_.push_back(db);
    }
    writerFree_.notify_one();
}

void Store::SubmitPostgres(std::function<void(db::Connection&)> work, bool exclusive) {
    {
        std::lock_guard lock(jobsMutex_);
        if (stopping_) throw db::Error(db::Error::Kind::Busy, "The store is closed");
        ++writesUnderWay_;
        busy_.store(true, std::memory_order_relaxed);
    }
    Job job;
    job.work = std::move(work);
    int tries = 0;
    bool committed = false;
    // A write that met a connection the server had ended (a restart ends them all) runs once more on a new one,
    // when nothing of it can have been committed.
    bool rerun = false;
    try {
        db::Connection* writer = AcquireWriter();
        auto& db = static_cast<pg::Connection&>(*writer);
        {
            RunningWrite running(this, writer);
            std::minstd_rand jitter(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&job)));
            for (;;) {
                ++tries;
                job.error = nullptr;
                job.afterCommit.clear();
                try {
                    if (exclusive) {
                        db.BeginWrite();
                    } else {
                        db.BeginSerializable();
                    }
                    const auto started = std::chrono::steady_clock::now();
                    if (RunJob(job, db)) {
                        db.Cached("COMMIT")->Run();
                        committed = true;
                        Observe(onCommit_, std::chrono::steady_clock::now() - started, 1);
                    } else {
                        db.Exec("ROLLBACK");
                    }
                } catch (...) {
                    if (!job.error) job.error = std::current_exception();
                    try {
                        db.Exec("ROLLBACK");
                    } catch (...) {
                    }
                }
                tRunning.afterCommit = nullptr;
                if (committed) break;
                if (!rerun && db.Lost() && db.Uncommitted()) {
                    rerun = true;
                    continue;
                }
                if (!db.Conflicted() || tries >= options_.writeTries) break;
                // Writes that keep meeting each other wait a little longer each time, at random.
                const int ceiling = 100 << std::min(tries, 7);
                std::this_thread::sleep_for(std::chrono::microseconds(jitter() % static_cast<unsigned>(ceiling)));
            }
        }
        ReleaseWriter(writer);
    } catch (...) {
        if (!job.error) job.error = std::current_exception();
    }
    if (committed) {
        commits_.fetch_add(1, std::memory_order_relaxed);
        writesCommitted_.fetch_add(1, std::memory_order_relaxed);
    }
    {
        std::lock_guard lock(jobsMutex_);
        if (--writesUnderWay_ == 0) {
            busy_.store(false, std::memory_order_relaxed);
            idle_.notify_all();
        }
    }
    if (!committed) {
        if (job.error) std::rethrow_exception(job.error);
        throw db::Error(db::Error::Kind::Busy, "The write was not committed");
    }
    RunAfterCommit(job.afterCommit);
}

// Each thread that waits for a write sleeps on a signal of its own, which outlives the thread (kept for the next
// thread once it ends): the leader signals a writer after it let go of the jobs lock, by which time the write may
// have returned and its thread gone on. A signal that comes late only ends that thread's next wait early, and the
// wait then looks at its write's state again.
struct Store::Waiter {
    std::counting_semaphore<> signal{0};
    Waiter* next = nullptr;
};

Store::Waiter& Store::ThisThreadsWaiter() {
    struct Pool {
        std::mutex mutex;
        Waiter* free = nullptr;
    };
    // Never destroyed: threads may end after the static objects are gone.
    static auto* pool = new Pool;
    struct Held {
        Waiter* waiter;
        Held() {
            std::lock_guard lock(pool->mutex);
            waiter = pool->free ? std::exchange(pool->free, pool->free->next) : new Waiter;
        }
        ~Held() {
            std::lock_guard lock(pool->mutex);
            waiter->next = std::exchange(pool->free, waiter);
        }
    };
    thread_local Held held;
    return *held.waiter;
}

void Store::Submit(std::function<void(db::Connection&)> work) {
    if (dialect_ == db::Dialect::PostgreSQL) return SubmitPostgres(std::move(work), false);
    Job job;
    job.work = std::move(work);
    Waiter& waiter = ThisThreadsWaiter();
    job.waiter = &waiter;
    std::unique_lock lock(jobsMutex_);
    if (stopping_) throw db::Error(db::Error::Kind::Busy, "The store is closed");
    // From here on nothing allocates until the write is finished, so no failure can leave the lead taken.
    if (queueLast_) {
        queueLast_->next = &job;
    } else {
        queueFirst_ = &job;
    }
    queueLast_ = &job;
    ++queued_;
    // The first writer to arrive while nobody commits leads: it commits every write queued at that moment in one
    // transaction, then what queued meanwhile, until the queue is empty or leadFor has passed; then it hands the
    // lead to the first writer still queued. The others wait for their commit.
    if (!leaderActive_) {
        leaderActive_ = true;
        busy_.store(true, std::memory_order_relaxed);
        job.state.store(Job::kLead, std::memory_order_relaxed);
    } else {
        if (onQueue_) onQueue_(queued_);
        lock.unlock();
        while (job.state.load(std::memory_order_acquire) == Job::kQueued) waiter.signal.acquire();
        if (job.state.load(std::memory_order_relaxed) == Job::kLead) {
            lock.lock();
        } else {
            // Finished: first the writers this one was given to wake, which wait as long as it takes to get here.
            Signal(job.passOn);
        }
    }
    if (job.state.load(std::memory_order_relaxed) == Job::kLead) {
        // The leader goes on committing what queued meanwhile for a while: a writer woken to lead would leave the
        // write connection idle until it runs, which on a busy machine takes longer than a commit.
        const auto leadUntil = std::chrono::steady_clock::now() + options_.leadFor;
        // The writers to wake (the next leader first, as the write connection waits for it, then two of the last
        // batch's), woken once the jobs lock is let go: a writer woken under it would only wait for the lock again.
        Waiter* wake[3] = {nullptr, nullptr, nullptr};
        for (;;) {
            Batch batch;
            TakeQueued(batch);
            lock.unlock();
            Signal(wake);
            CommitBatch(batch);
            lock.lock();
            Waiter* roots[2] = {nullptr, nullptr};
            Finish(batch, &job, roots);
            wake[1] = roots[0];
            wake[2] = roots[1];
            if (!queueFirst_) {
                leaderActive_ = false;
                busy_.store(false, std::memory_order_relaxed);
                idle_.notify_all();
                break;
            }
            if (!stopping_ && std::chrono::steady_clock::now() < leadUntil) continue;
            wake[0] = queueFirst_->waiter;
            queueFirst_->state.store(Job::kLead, std::memory_order_release);
            break;
        }
        lock.unlock();
        Signal(wake);
    }
    if (lock.owns_lock()) lock.unlock();
    if (job.error) std::rethrow_exception(job.error);
    // On the writer's own thread, once committed and outside every lock of the store.
    RunAfterCommit(job.afterCommit);
}

template <std::size_t N>
void Store::Signal(Waiter* (&waiters)[N]) noexcept {
    for (Waiter*& w : waiters) {
        if (w) w->signal.release();
        w = nullptr;
    }
}

void Store::Finish(Batch& batch, const Job* own, Waiter* (&roots)[2]) noexcept {
    // The others of the batch, linked in their order.
    Job* others = nullptr;
    Job** tail = &others;
    for (Job* j = batch.first; j; j = j->next) {
        if (j == own) continue;
        *tail = j;
        tail = &j->next;
    }
    *tail = nullptr;
    // A tree over them: the caller wakes the first two, and the writer at i wakes those at 2i+2 and 2i+3. Their
    // waiters are read before any is marked finished: once finished, a job may be gone.
    roots[0] = others ? others->waiter : nullptr;
    roots[1] = others && others->next ? others->next->waiter : nullptr;
    Job* parent = others;
    int given = 0;
    for (Job* child = roots[1] ? others->next->next : nullptr; child; child = child->next) {
        parent->passOn[given] = child->waiter;
        if (++given == 2) {
            given = 0;
            parent = parent->next;
        }
    }
    // Marked from the last to the first, so that a writer that sees its write finished (woken early by a signal
    // meant for an earlier wait) finds the writers it wakes finished too: woken before, they would wait again and
    // never be woken.
    Job* reversed = nullptr;
    while (others) {
        Job* next = others->next;
        others->next = reversed;
        reversed = others;
        others = next;
    }
    while (reversed) {
        Job* next = reversed->next;
        reversed->state.store(Job::kFinished, std::memory_order_release);
        reversed = next;
    }
}

bool Store::TakeQueued(Batch& batch) noexcept {
    const int before = batch.size;
    while (queueFirst_ && batch.size < options_.maxBatch) {
        Job* job = queueFirst_;
        queueFirst_ = job->next;
        if (!queueFirst_) queueLast_ = nullptr;
        --queued_;
        job->next = nullptr;
        if (batch.last) {
            batch.last->next = job;
        } else {
            batch.first = job;
        }
        batch.last = job;
        ++batch.size;
    }
    return batch.size > before;
}

bool Store::RunJob(Job& job, db::Connection& db) {
    tRunning.afterCommit = &job.afterCommit;
    tRunning.whole = false;
    tRunning.broken = nullptr;
    try {
        job.work(db);
        // A write inside a Whole scope failed and its error was caught on the way out: the job fails with it.
        if (tRunning.broken) job.error = tRunning.broken;
    } catch (...) {
        job.error = std::current_exception();
    }
    tRunning.whole = false;
    tRunning.broken = nullptr;
    return job.error == nullptr;
}

void Store::CommitBatch(Batch& batch) noexcept {
    const auto started = std::chrono::steady_clock::now();
    std::exception_ptr batchError;
    bool rolledBack = false;
    if (startOverWaiting_.load(std::memory_order_relaxed) ||
        logPages_.load(std::memory_order_relaxed) >= kHoldAfter * options_.checkpointPages) {
        // The log's start-over goes first: it holds commits only while it copies what came since its last copy.
        // A log past the bound holds them until it is all copied back, so that this commit starts it over; for
        // logHoldMost at most, as a reader that keeps a read open keeps what came after its start from being copied.
        std::unique_lock lock(checkpointMutex_);
        const bool free = logCaughtUp_.wait_for(lock, options_.logHoldMost, [this] {
            if (startOverWaiting_.load(std::memory_order_relaxed)) return false;
            const int logged = logPages_.load(std::memory_order_relaxed);
            return logged < kHoldAfter * options_.checkpointPages || logCopied_ >= logged || checkpointFailed_ ||
                   checkpointStopping_ || holdGivenUp_;
        });
        const int logged = logPages_.load(std::memory_order_relaxed);
        if (!free && logged >= kHoldAfter * options_.checkpointPages && logCopied_ < logged) {
            holdGivenUp_ = true;
            holdGivenUpAt_ = logCopied_;
            if (!std::exchange(holdGivenUpTold_, true)) {
                lock.unlock();
                LogQuietly(engine::LogLevel::Warning,
                           "The write-ahead log of {} is {} pages and not copied back after {} ms (a reader keeps a "
                           "read open): commits go on and the log grows until the reader ends",
                           description_, logged, options_.logHoldMost.count());
            }
        }
    }
    std::unique_lock gate(commitGate_);
    EndWriterTransaction();
    RunningWrite running(this, writer_.get());
    try {
        writer_->BeginWrite();
        // The last write run.
        Job* ran = nullptr;
        if (batch.size == 1) {
            // A write alone in its batch needs no savepoint: when it throws, the transaction is rolled back.
            ran = batch.first;
            rolledBack = !RunJob(*ran, *writer_);
        }
        // Writes that queue while the batch runs join it, so that one commit (and one copy of the pages they
        // share into the log) serves them all; a commit's frames cost more than a write's statements.
        while (!rolledBack) {
            for (Job* job = ran ? ran->next : batch.first; job; job = job->next) {
                writer_->Cached("SAVEPOINT job")->Run();
                if (RunJob(*job, *writer_)) {
                    writer_->Cached("RELEASE job")->Run();
                } else {
                    writer_->Cached("ROLLBACK TO job")->Run();
                    writer_->Cached("RELEASE job")->Run();
                }
                ran = job;
            }
            // No wait for writes still on their way: a timed wait leaves the connection idle for longer than it
            // asks on a busy machine, and the writes that come meanwhile make the next commit.
            std::lock_guard lock(jobsMutex_);
            if (!TakeQueued(batch)) break;
        }
        writer_->Cached(rolledBack ? "ROLLBACK" : "COMMIT")->Run();
    } catch (...) {
        batchError = std::current_exception();
        EndWriterTransaction();
        LogQuietly(engine::LogLevel::Error, "Store commit failed for {}", description_);
    }
    gate.unlock();
    tRunning.afterCommit = nullptr;
    uint64_t committed = 0;
    for (Job* job = batch.first; job; job = job->next) {
        if (batchError && !job->error) job->error = batchError;
        if (!job->error) ++committed;
        if (job->error) job->afterCommit.clear();
    }
    if (!batchError && !rolledBack) Observe(onCommit_, std::chrono::steady_clock::now() - started, batch.size);
    if (!batchError && !rolledBack) commits_.fetch_add(1, std::memory_order_relaxed);
    writesCommitted_.fetch_add(committed, std::memory_order_relaxed);
}

void Store::EndWriterTransaction() noexcept {
    auto inTransaction = [this] { return !sqlite3_get_autocommit(static_cast<sqlite::Connection&>(*writer_).raw()); };
    if (!inTransaction()) return;
    try {
        writer_->Exec("ROLLBACK");
    } catch (...) {
    }
    if (!inTransaction()) return;
    try {
        writer_ = OpenSqliteWriter();
        LogQuietly(engine::LogLevel::Warning, "The write connection of {} was opened anew after a failed rollback",
                   description_);
    } catch (const std::exception& e) {
        LogQuietly(engine::LogLevel::Error, "Opening the write connection of {} anew failed: {}", description_,
                   e.what());
    } catch (...) {
        LogQuietly(engine::LogLevel::Error, "Opening the write connection of {} anew failed", description_);
    }
}

void Store::SetQueueObserver(QueueObserver observer) {
    std::lock_guard lock(jobsMutex_);
    onQueue_ = std::move(observer);
}

uint64_t Store::Commits() const { return commits_.load(std::memory_order_relaxed); }

uint64_t Store::WritesCommitted() const { return writesCommitted_.load(std::memory_order_relaxed); }

uint64_t Store::Checkpoints() const {
    std::lock_guard lock(checkpointMutex_);
    return checkpoints_;
}

uint64_t Store::LogPagesWritten() const { return logPagesWritten_.load(std::memory_order_relaxed); }

uint64_t Store::LogStarts() const { return logStarts_.load(std::memory_order_relaxed); }

Store::Lease::Lease(Store& s) : store(s), db(s.AcquireReader()) {
    if (s.dialect_ == db::Dialect::PostgreSQL) static_cast<pg::Connection*>(db)->StartUse();
}

bool Store::Lease::Renewable() const {
    if (store.dialect_ != db::Dialect::PostgreSQL) return false;
    auto* pg = static_cast<pg::Connection*>(db);
    if (!pg->Lost() || !pg->Unanswered()) return false;
    pg->StartUse();
    return true;
}
Store::Lease::~Lease() { store.ReleaseReader(db); }

db::Connection* Store::AcquireReader() {
    std::unique_lock lock(readersMutex_);
    if (freeReaders_.empty() && static_cast<int>(readers_.size()) < options_.readConnections) {
        readers_.push_back(openReader_());
        return readers_.back().get();
    }
    if (!readerFree_.wait_for(lock, options_.poolWait, [this] { return !freeReaders_.empty(); })) {
        throw db::Error(db::Error::Kind::Busy, PoolTimeout("read"));
    }
    auto* db = freeReaders_.back();
    freeReaders_.pop_back();
    return db;
}

void Store::ReleaseReader(db::Connection* db) {
    {
        std::lock_guard lock(readersMutex_);
        freeReaders_.push_back(db);
    }
    readerFree_.notify_one();
}

}  // namespace server
