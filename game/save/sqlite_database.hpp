#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace game {

// A database error: the statement or step that failed and SQLite's message.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& message, int systemErrno = 0)
        : std::runtime_error(message), code_(code), systemErrno_(systemErrno) {}
    int code() const { return code_; }
    // The system's errno behind a failure of the file layer, 0 when there was none.
    int systemErrno() const { return systemErrno_; }

private:
    int code_;
    int systemErrno_;
};

// A column or parameter value: none (NULL), a 64-bit integer, a double or UTF-8 text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;
// Named parameters in order, each written "@" plus its name.
using SqlParams = std::vector<std::pair<std::string, SqlValue>>;
using SqlRow = std::vector<SqlValue>;

// One prepared statement. Every parameter the SQL names must be bound before Step; a name the SQL does not hold
// is an error too, so a typo never silently binds nothing.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void Bind(const SqlParams& params);
    void Bind(std::string_view name, const SqlValue& value);
    void Bind(std::string_view name, int64_t value);
    void Bind(std::string_view name, double value);
    void Bind(std::string_view name, std::string_view value);
    // True while a row is ready.
    bool Step();
    int ColumnCount() const;
    // A blob reads as text of its bytes.
    SqlValue Column(int index) const;
    bool IsBlob(int index) const;
    // Clears the bindings and rewinds, ready for the next use.
    void Reset();

private:
    int IndexOf(std::string_view name) const;
    void Check(int rc, const char* what) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<bool> bound_;
};

// An open database file: one connection, closed when the object goes. Statements prepared through Prepared are
// kept for the life of the connection.
class SqliteDatabase {
public:
    enum class Mode {
        // Opens, creating when missing, in WAL mode.
        Use,
        // Opens an existing file as it is, to read it: nothing is created and no setting is changed.
        Inspect,
    };
    // Throws SqliteError when the file cannot be opened, or (Use) can only be read.
    explicit SqliteDatabase(const std::filesystem::path& path, Mode mode = Mode::Use);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    void Exec(std::string_view sql);
    SqliteStatement& Prepared(std::string_view sql);
    // "ok", or the problems SQLite found (or the error that stopped the check). Throws the SqliteError when the disk
    // stopped it (full, read-only, no rights, an I/O error).
    std::string IntegrityCheck();
    // Copies the whole database into the file at `target`, replacing it, through SQLite's backup API.
    void BackupTo(const std::filesystem::path& target);
    // The last changes are flushed from the write-ahead log into the main file.
    void Checkpoint();
    // A hook asked before each commit; answering false turns the commit into a rollback (and an error).
    void SetCommitVeto(std::function<bool()> veto);

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& path() const { return path_; }

private:
    static int CommitHook(void* self);

    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> statements_;
    std::function<bool()> commitVeto_;
};

}  // namespace game
