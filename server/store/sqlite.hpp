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

#include "server/store/database.hpp"

namespace server::sqlite {

// Thrown by the wrapper when SQLite reports an error; carries SQLite's extended result code.
class Error : public db::Error {
public:
    Error(int code, const std::string& what, int systemErrno = 0)
        : db::Error(KindOf(code), what), code_(code), systemErrno_(systemErrno) {}
    int code() const { return code_; }
    // The system's errno behind an I/O or open failure, 0 when SQLite gave none.
    int systemErrno() const { return systemErrno_; }

private:
    static Kind KindOf(int code) {
        if ((code & 0xff) == SQLITE_CONSTRAINT) return Kind::Constraint;
        if ((code & 0xff) == SQLITE_BUSY) return Kind::Busy;
        return Kind::Other;
    }
    int code_;
    int systemErrno_;
};

class Connection;

// A prepared SQLite statement.
class Statement final : public db::Statement {
public:
    Statement(Connection& db, std::string_view sql);
    ~Statement() override;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    using db::Statement::Bind;
    Statement& Bind(int index, std::string_view text) override;
    Statement& Bind(int index, int64_t value) override;
    Statement& Bind(int index, double value) override;
    Statement& BindNull(int index) override;

    bool Step() override;
    void Reset() override;

    bool IsNull(int column) const override;
    int64_t Int64(int column) const override;
    double Double(int column) const override;
    std::string_view TextView(int column) const override;

    sqlite3_stmt* raw() const { return stmt_; }

private:
    Connection* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// One SQLite connection (RAII). Opened in WAL mode with synchronous=NORMAL and a busy timeout.
class Connection final : public db::Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };
    explicit Connection(const std::filesystem::path& path, Mode mode = Mode::ReadWrite);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    db::Dialect dialect() const override { return db::Dialect::SQLite; }
    // Runs SQL text with no parameters (schema, pragmas, BEGIN/COMMIT).
    void Exec(std::string_view sql) override;
    db::StatementRef Cached(std::string_view sql) override;
    void BeginWrite() override;
    int64_t LastInsertRowId() override;
    int Changes() const override;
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
