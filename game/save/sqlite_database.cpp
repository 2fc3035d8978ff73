/*
 * Wraps one SQLite connection and its prepared statements so that failures surface as SqliteError
 * with the result code, a message and, where the file layer failed, the system errno. Statements
 * borrow the connection's raw handle, so the database finalizes the ones it caches before it
 * closes. A statement is used in a fixed order: bind each parameter, Step while it returns true
 * and read columns in between, then Reset before binding again. Message and errno live in the
 * connection, so the error paths read both before a reset or close can replace them.
 */
#include "game/save/sqlite_database.hpp"

#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/app/private_files.hpp"
#include "engine/app/sqlite_file_name.hpp"
#include "engine/app/storage_fault.hpp"

namespace game {

namespace {

// The saves hold the signed-in account's id: a file the game makes is readable by its owner only (SQLite gives its
// log files the same mode). A file that exists keeps its mode; an in-memory database has no file.
void CreatePrivateSaveFile(const std::filesystem::path& path) {
    if (path.empty() || path == ":memory:") return;
    // A filesystem error is rethrown as SqliteError with its errno kept, so opening and backing up
    // fail with one exception type.
    try {
        engine::CreatePrivateFile(path);
    } catch (const std::filesystem::filesystem_error& e) {
        throw SqliteError(SQLITE_CANTOPEN, fmt::format("create: {}", e.what()), e.code().value());
    }
}

// Builds "what: message (code)", with the errno text added when the file layer set one. `db` is
// null when SQLite could not even allocate a handle; the text then comes from the result code
// alone.
std::string ErrorText(sqlite3* db, int rc, const char* what) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int systemErrno = db ? sqlite3_system_errno(db) : 0;
    if (systemErrno != 0)
        return fmt::format("{}: {} ({}; {})", what, msg ? msg : "unknown error", rc, std::strerror(systemErrno));
    return fmt::format("{}: {} ({})", what, msg ? msg : "unknown error", rc);
}

int SystemErrno(sqlite3* db) { return db ? sqlite3_system_errno(db) : 0; }

}  // namespace

// Only the first statement in `sql` is compiled, since no tail pointer is taken. The length is
// passed along because a string_view need not end in a zero byte.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = ErrorText(db_, rc, "prepare");
        // A constructor that throws gets no destructor call, so the cleanup happens here;
        // finalizing a null statement does nothing.
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw SqliteError(rc, fmt::format("{} in \"{}\"", text, sql), SystemErrno(db_));
    }
    bound_.assign(static_cast<size_t>(sqlite3_bind_parameter_count(stmt_)), false);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Check(int rc, const char* what) const {
    if (rc != SQLITE_OK) throw SqliteError(rc, ErrorText(db_, rc, what), SystemErrno(db_));
}

// Looks a parameter up by name, with or without its leading '@'. SQLite numbers parameters from 1
// and answers 0 for an unknown name, which becomes an error here.
int SqliteStatement::IndexOf(std::string_view name) const {
    // Names are short; building them in a stack buffer keeps binding free of allocations.
    char key[128];
    size_t at = 0;
    if (!name.starts_with('@')) key[at++] = '@';
    // Leaves room for the closing zero: a 126-character name plus the added '@' takes 127 bytes
    // and fits, while 127 characters plus '@' would need 129 with the zero and is refused.
    if (name.size() + at >= sizeof key) throw SqliteError(SQLITE_RANGE, "parameter name too long");
    name.copy(key + at, name.size());
    key[at + name.size()] = '\0';
    int index = sqlite3_bind_parameter_index(stmt_, key);
    if (index == 0) throw SqliteError(SQLITE_RANGE, fmt::format("no parameter {} in \"{}\"", key, sqlite3_sql(stmt_)));
    return index;
}

void SqliteStatement::Bind(const SqlParams& params) {
    for (const auto& [name, value] : params) Bind(name, value);
}

// Picks the SQLite call by the type the variant holds. SQLite refuses to bind on a statement that
// has been stepped and not reset, and Check turns that into an exception.
void SqliteStatement::Bind(std::string_view name, const SqlValue& value) {
    int index = IndexOf(name);
    int rc = SQLITE_OK;
    if (std::holds_alternative<int64_t>(value)) {
        rc = sqlite3_bind_int64(stmt_, index, std::get<int64_t>(value));
    } else if (std::holds_alternative<double>(value)) {
        rc = sqlite3_bind_double(stmt_, index, std::get<double>(value));
    } else if (std::holds_alternative<std::string>(value)) {
        const auto& s = std::get<std::string>(value);
        rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    } else {
        // A NULL bound on purpose counts as bound, so Step accepts it; only a parameter nobody
        // mentioned is refused.
        rc = sqlite3_bind_null(stmt_, index);
    }
    Check(rc, "bind");
    // Parameter numbers start at 1 and `bound_` at 0, so parameter 3 is marked in slot 2. The mark
    // follows Check, so a failed bind leaves it unchanged.
    bound_[static_cast<size_t>(index - 1)] = true;
}

void SqliteStatement::Bind(std::string_view name, int64_t value) {
    int index = IndexOf(name);
    Check(sqlite3_bind_int64(stmt_, index, value), "bind");
    bound_[static_cast<size_t>(index - 1)] = true;
}

void SqliteStatement::Bind(std::string_view name, double value) {
    int index = IndexOf(name);
    Check(sqlite3_bind_double(stmt_, index, value), "bind");
    bound_[static_cast<size_t>(index - 1)] = true;
}

void SqliteStatement::Bind(std::string_view name, std::string_view value) {
    int index = IndexOf(name);
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so the caller's text may go
    // away before Step.
    Check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT), "bind");
    bound_[static_cast<size_t>(index - 1)] = true;
}

// Advances to the next row. False means the statement has finished; stepping it again without
// Reset would run it from the start.
bool SqliteStatement::Step() {
    // SQLite itself would read an unbound parameter as NULL, so a forgotten Bind would store or
    // match the wrong thing without an error.
    for (size_t i = 0; i < bound_.size(); ++i) {
        if (!bound_[i]) {
            const char* name = sqlite3_bind_parameter_name(stmt_, static_cast<int>(i + 1));
            throw SqliteError(SQLITE_MISUSE,
                              fmt::format("parameter {} not bound in \"{}\"", name ? name : "?", sqlite3_sql(stmt_)));
        }
    }
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    std::string text = ErrorText(db_, rc, "step");
    const int systemErrno = SystemErrno(db_);
    // Rewinds the failed statement so that it does not stay active on the connection; the text and
    // errno were saved first because this call can change them.
    sqlite3_reset(stmt_);
    throw SqliteError(rc, text, systemErrno);
}

int SqliteStatement::ColumnCount() const { return sqlite3_column_count(stmt_); }

// Goes by the type of the stored value, not the declared column type, so one column can yield
// different alternatives from row to row. Valid only after Step returned true.
SqlValue SqliteStatement::Column(int index) const {
    switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(stmt_, index));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt_, index);
        case SQLITE_NULL:
            return std::monostate{};
        default: {
            // The text is fetched before its size, because the fetch may convert the value and the
            // size must count the converted bytes. Building from pointer and size keeps embedded
            // zero bytes; an empty blob gives a null pointer and size 0.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
            int size = sqlite3_column_bytes(stmt_, index);
            return std::string(text ? text : "", static_cast<size_t>(size));
        }
    }
}

bool SqliteStatement::IsBlob(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_BLOB; }

void SqliteStatement::Reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset keeps the old bindings, so they are cleared separately, and `bound_` is
    // cleared with them to make Step demand fresh values.
    sqlite3_clear_bindings(stmt_);
    bound_.assign(bound_.size(), false);
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& path, Mode mode) : path_(path) {
    const int flags = mode == Mode::Use ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE;
    // Has to come before the open: SQLite would otherwise create the missing file itself, with its
    // default permissions.
    if (mode == Mode::Use) CreatePrivateSaveFile(path);
    int rc = sqlite3_open_v2(engine::SqliteFileName(path).c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string text = ErrorText(db_, rc, "open");
        const int systemErrno = SystemErrno(db_);
        // SQLite usually hands back a handle even when opening fails, and that handle must be
        // closed too. The destructor will not run after a throw from here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(rc, fmt::format("{} for {}", text, path.string()), systemErrno);
    }
    // Later errors carry the detailed code, such as SQLITE_IOERR_WRITE instead of plain
    // SQLITE_IOERR.
    sqlite3_extended_result_codes(db_, 1);
    if (mode == Mode::Inspect) return;
    // SQLite opens a file it may not write read-only without a word; every save would fail later.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        const int systemErrno = engine::WhyOnlyReadable(path);
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteError(SQLITE_READONLY, fmt::format("open: {} can only be read", path.string()), systemErrno);
    }
    try {
        // WAL keeps the last committed state intact if the process dies mid-write; NORMAL is the usual pairing.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteDatabase::~SqliteDatabase() {
    // sqlite3_close refuses to close while statements are still open on the connection, so the
    // cached ones are finalized first.
    statements_.clear();
    if (db_) sqlite3_close(db_);
}

void SqliteDatabase::Exec(std::string_view sql) {
    // sqlite3_exec needs a zero-terminated string, which a string_view does not promise.
    std::string text(sql);
    char* err = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string message = fmt::format("{} ({}) in \"{}\"", err ? err : sqlite3_errmsg(db_), rc, sql);
        sqlite3_free(err);
        throw SqliteError(rc, message, SystemErrno(db_));
    }
}

// Returns the cached statement for this exact SQL text, compiling it on first use. Two callers
// with the same text share one statement, so the second call drops the first caller's bindings and
// remaining rows. The reference itself stays valid until the database is destroyed.
SqliteStatement& SqliteDatabase::Prepared(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) {
        it = statements_.emplace(std::string(sql), std::make_unique<SqliteStatement>(db_, sql)).first;
    } else {
        it->second->Reset();
    }
    return *it->second;
}

std::string SqliteDatabase::IntegrityCheck() {
    try {
        // A local statement instead of a cached one, prepared inside the try so that damage which
        // already stops the prepare is returned as text too. Several problem rows are joined, "a"
        // and "b" giving "a; b".
        SqliteStatement check(db_, "PRAGMA integrity_check");
        std::string result;
        while (check.Step()) {
            SqlValue v = check.Column(0);
            if (!result.empty()) result += "; ";
            result += std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "?";
        }
        return result.empty() ? "no answer" : result;
    } catch (const SqliteError& e) {
        // A check the disk stopped says nothing of the file.
        if (engine::StorageFaultOfSqlite(e.code(), e.systemErrno()) != engine::StorageFault::None) throw;
        return e.what();
    }
}

void SqliteDatabase::BackupTo(const std::filesystem::path& target) {
    sqlite3* dest = nullptr;
    CreatePrivateSaveFile(target);
    int rc = sqlite3_open_v2(engine::SqliteFileName(target).c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::string text = ErrorText(dest, rc, "open backup");
        const int systemErrno = SystemErrno(dest);
        sqlite3_close(dest);
        throw SqliteError(rc, text, systemErrno);
    }
    // The error of a failed start is stored in the destination connection, not the source, so the
    // message is read from `dest`.
    sqlite3_backup* backup = sqlite3_backup_init(dest, "main", db_, "main");
    if (!backup) {
        std::string text = ErrorText(dest, sqlite3_errcode(dest), "backup");
        sqlite3_close(dest);
        throw SqliteError(SQLITE_ERROR, text);
    }
    // -1 copies all pages in a single call. Success is SQLITE_DONE here; SQLITE_OK would mean that
    // pages remain.
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    std::string text = rc == SQLITE_DONE ? std::string() : ErrorText(dest, rc, "backup");
    const int systemErrno = SystemErrno(dest);
    sqlite3_close(dest);
    if (rc != SQLITE_DONE) throw SqliteError(rc, text, systemErrno);
}

void SqliteDatabase::Checkpoint() {
    // PASSIVE copies what it can without waiting for other readers or writers, so some changes may
    // stay in the log for a later checkpoint.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

// SQLite calls this within the commit; a non-zero answer rolls the transaction back. With no veto
// function set, the commit goes ahead.
int SqliteDatabase::CommitHook(void* self) {
    auto* db = static_cast<SqliteDatabase*>(self);
    return db->commitVeto_ && !db->commitVeto_() ? 1 : 0;
}

void SqliteDatabase::SetCommitVeto(std::function<bool()> veto) {
    commitVeto_ = std::move(veto);
    // An empty function removes the hook. SQLite keeps the raw `this`, which holds because the
    // class cannot be copied or moved.
    sqlite3_commit_hook(db_, commitVeto_ ? &SqliteDatabase::CommitHook : nullptr, this);
}

}  // namespace game
