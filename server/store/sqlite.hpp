#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server::sqlite {

// Thrown by the wrapper when SQLite reports an error; carries SQLite's extended result code.
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int code() const { return code_; }
    bool IsConstraint() const { return (code_ & 0xff) == SQLITE_CONSTRAINT; }
    bool IsBusy() const { return (code_ & 0xff) == SQLITE_BUSY; }

private:
    int code_;
};

class Connection;

// A prepared statement. Values are only ever bound as parameters (1-based indexes), never spliced into SQL.
// Statements cached by a connection are reset and cleared before reuse.
class Statement {
public:
    Statement(Connection& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& BindBlob(int index, const void* data, std::size_t size);
    Statement& BindNull(int index);

    // Advances to the next row; false when done.
    bool Step();
    // Runs a statement that returns no rows.
    void Run() {
        while (Step()) {
        }
    }
    void Reset();

    bool IsNull(int column) const;
    int64_t Int64(int column) const;
    double Double(int column) const;
    std::string Text(int column) const;
    std::string_view TextView(int column) const;

    sqlite3_stmt* raw() const { return stmt_; }

private:
    Connection* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A use of a cached statement; resets it when the use ends so that no read stays open (an open read keeps an
// old snapshot of the database).
class StatementRef {
public:
    explicit StatementRef(Statement& s) : s_(&s) {}
    ~StatementRef() { s_->Reset(); }
    StatementRef(const StatementRef&) = delete;
    StatementRef& operator=(const StatementRef&) = delete;
    Statement* operator->() const { return s_; }
    Statement& operator*() const { return *s_; }

private:
    Statement* s_;
};

// One SQLite connection (RAII). Opened in WAL mode with synchronous=NORMAL and a busy timeout.
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };
    explicit Connection(const std::filesystem::path& path, Mode mode = Mode::ReadWrite);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs SQL text with no parameters (schema, pragmas, BEGIN/COMMIT).
    void Exec(std::string_view sql);
    // A statement prepared once per connection and reused; reset with its bindings cleared after each use.
    StatementRef Cached(std::string_view sql);
    int64_t LastInsertRowId() const;
    int Changes() const;
    sqlite3* raw() const { return db_; }
    [[noreturn]] void Throw(int code) const;

private:
    sqlite3* db_ = nullptr;
    // Looked up by the SQL text as given, without making a string of it.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> cache_;
};

// BEGIN IMMEDIATE … COMMIT; rolls back when left without Commit.
class Transaction {
public:
    explicit Transaction(Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& db_;
    bool done_ = false;
};

}  // namespace server::sqlite
