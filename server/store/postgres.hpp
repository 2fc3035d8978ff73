#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/store/database.hpp"

struct pg_conn;
struct pg_result;

namespace server::pg {

// True for a PostgreSQL connection URL (postgresql://… or postgres://…).
bool IsUrl(std::string_view text);
// The URL without the password, for logs.
std::string Redacted(std::string_view url);
// The URL with libpq's `options` set so that the session works in `schema` (a validated identifier).
std::string WithSchema(std::string_view url, std::string_view schema);

// SQL as the store's modules write it, in PostgreSQL's forms: `?`/`?N` placeholders become `$N`, INTEGER columns
// BIGINT, `INTEGER PRIMARY KEY` an identity column, `WITHOUT ROWID` goes, `COLLATE NOCASE` names the store's
// case-blind collation and `COLLATE BINARY` the byte order. Text in quotes is left alone. `parameters` receives the
// highest placeholder number.
std::string Translate(std::string_view sql, int* parameters = nullptr);

// Thrown when PostgreSQL reports an error; carries its SQLSTATE code.
class Error : public db::Error {
public:
    Error(std::string_view state, const std::string& what);
    const std::string& state() const { return state_; }

private:
    std::string state_;
};

class Connection;

// A statement prepared on the server (once per connection, again after a reconnect). Values travel as text of
// unstated type, so the server takes each parameter's type from where it stands in the statement.
class Statement final : public db::Statement {
public:
    Statement(Connection& db, std::string_view sql);
    ~Statement() override;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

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

private:
    std::optional<std::string>& Slot(int index);
    void Execute();
    // Takes the command's outcome from result_ (rows changed; a COMMIT that did not commit).
    void AfterResult();
    // Sends the transaction's pending BEGIN, the statement's preparation (when due) and the statement at once,
    // and answers the statement's result.
    pg_result* ExecuteAfterBegin(std::string begin);

    Connection& db_;
    std::string sql_;
    std::string name_;
    int parameters_ = 0;
    bool commit_ = false;
    uint64_t preparedIn_ = 0;
    std::vector<std::optional<std::string>> values_;
    pg_result* result_ = nullptr;
    bool executed_ = false;
    int row_ = -1;
};

// One libpq connection (RAII). A lost connection is opened again before the next write's transaction begins (a
// reading connection: before its next statement), never in the middle of a transaction.
class Connection final : public db::Connection {
public:
    enum class Mode { Writer, Reader };
    explicit Connection(std::string url, Mode mode = Mode::Writer);
    ~Connection() override;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    db::Dialect dialect() const override { return db::Dialect::PostgreSQL; }
    void Exec(std::string_view sql) override;
    db::StatementRef Cached(std::string_view sql) override;
    // A transaction that takes the schema's lock: writers of every process on the same schema wait for it (for
    // changes of the schema itself, which must not race between instances starting together).
    void BeginWrite() override;
    // A serializable transaction: writers on other connections run beside it, and PostgreSQL refuses one whose
    // outcome could differ from running them one after another (Conflicted() then tells so; run it again).
    void BeginSerializable();
    // This transaction was refused as conflicting with a concurrent one (serialization failure or deadlock), even
    // when a later statement, or the COMMIT, then only reported the transaction as failed.
    bool Conflicted() const { return conflicted_; }
    // The BEGIN of a transaction not sent yet: it goes out with the transaction's first statement (one round trip
    // to the server for both). Taken by that statement.
    std::string TakePendingBegin() { return std::exchange(pendingBegin_, std::string()); }
    // Sends a pending BEGIN on its own.
    void SendPendingBegin();
    int64_t LastInsertRowId() override;
    int Changes() const override { return changes_; }

    pg_conn* raw() const { return conn_; }
    // Counts reconnections: statements prepared before one are prepared again.
    uint64_t generation() const { return generation_; }
    std::string NextStatementName() { return "s" + std::to_string(++statements_); }
    void SetChanges(int changes) { changes_ = changes; }
    [[noreturn]] void Throw(pg_result* result, std::string_view what) const;

private:
    void Open();
    // Opens the connection again when it was lost.
    void Revive();

    std::string url_;
    Mode mode_;
    pg_conn* conn_ = nullptr;
    uint64_t generation_ = 1;
    uint64_t statements_ = 0;
    int changes_ = 0;
    mutable bool conflicted_ = false;
    std::string pendingBegin_;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> cache_;
};

}  // namespace server::pg
