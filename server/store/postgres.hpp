#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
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
// What may be told of a PostgreSQL URL: all but its password.
struct UrlParts {
    std::string user;
    std::string host;
    std::string port;
    std::string database;
};
// The parts of a well-formed postgresql:// or postgres:// URL (as libpq reads it, ports numbers); none for any other
// text.
std::optional<UrlParts> ParseUrl(std::string_view url);
// The URL (or a mistyped one) without the password, for logs.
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
    // `lost`: the connection is gone (or could not be opened).
    Error(std::string_view state, const std::string& what, bool lost = false);
    const std::string& state() const { return state_; }

private:
    std::string state_;
};

// Whether the server answers, as the connections of one store find it: a loss is logged once, however many
// connections meet it (a restarted server ended them all), and so is the server answering again.
class Reach {
public:
    // `description`: the server as logs may name it (no password).
    explicit Reach(std::string description) : description_(std::move(description)) {}
    // Each loss and each return starts an era; a connection tells what it finds of the era it was opened in (an
    // opening: of the era it began in), so that the connections a restart ended, found one by one afterwards, and
    // openings refused while it restarted tell of no further loss.
    // A connection whose opening began in era `began` was opened: answers its era. The first one begun after a
    // loss tells that the server is back.
    uint64_t Opened(uint64_t began);
    // A connection of `era` found the server gone, or an opening begun in `era` failed.
    void Lost(uint64_t era, std::string_view why);
    uint64_t Era() const;

private:
    std::string description_;
    mutable std::mutex mutex_;
    uint64_t era_ = 1;
    bool lost_ = false;
};

// How long a connection waits for the server. A server that does not answer (stopped, or a silent address) fails
// the wait, and the connection is closed and opened anew for its next use.
struct Limits {
    // An opening, from its first packet to the server's word that the session is ready.
    std::chrono::milliseconds connect{5000};
    // A statement's answer, counted from the last the server sent: a long result that keeps arriving is no stall. The
    // server itself refuses a statement that waits this long for a lock (a row another session holds), and the
    // connection waits a second longer so that the refusal comes first and the connection stays open.
    std::chrono::milliseconds answer{10000};
};

class Connection;

// A statement prepared on the server (once per connection, again after a reconnect). Values travel as text of
// unstated type, so the server takes each parameter's type from where it stands in the statement.
// Inside a write's transaction an INSERT, UPDATE or DELETE that returns no rows is not waited for: it goes out in
// a pipeline with what follows, and its outcome is read with the next statement that answers something (a query,
// the COMMIT, Changes()), which then throws its failure. So a write whose statements only change rows takes one
// round trip to the server, its BEGIN and COMMIT included.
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
    // Sends the statement (and its preparation, when due) into the connection's pipeline.
    void SendInPipeline(bool prepare);

    Connection& db_;
    std::string sql_;
    std::string name_;
    int parameters_ = 0;
    bool commit_ = false;
    bool rollback_ = false;
    // Ends the transaction (COMMIT or ROLLBACK).
    bool ends_ = false;
    // Changes rows and returns none: inside a write it need not be waited for.
    bool changesOnly_ = false;
    uint64_t preparedIn_ = 0;
    std::vector<std::optional<std::string>> values_;
    pg_result* result_ = nullptr;
    bool executed_ = false;
    int row_ = -1;
};

// One libpq connection (RAII). A lost connection is opened again before the next write's transaction begins (a
// reading connection: before its next statement), never in the middle of a transaction; so is one the server ended
// while it was idle (a restarted server ends every connection), found before anything is sent on it.
class Connection final : public db::Connection {
public:
    enum class Mode { Writer, Reader };
    // `reach`: shared by the connections of one store, told of losses and openings (none: nothing is logged).
    explicit Connection(std::string url, Mode mode = Mode::Writer, std::shared_ptr<Reach> reach = nullptr,
                        Limits limits = {});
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
    // Statements of the open write may be sent without waiting for their outcome.
    bool Deferring() const { return mode_ == Mode::Writer && inTransaction_; }
    // Commands sent in the pipeline whose outcome has not been read yet.
    bool Pipelined() const { return !unread_.empty(); }
    std::size_t Unread() const { return unread_.size(); }
    // Enters pipeline mode and sends the transaction's pending BEGIN first.
    void StartPipeline();
    // Notes a command sent into the pipeline (`sent`: libpq's answer to sending it), named for its errors.
    void Sent(int sent, std::string_view what);
    // Ends the pipeline: reads the outcome of everything sent. Answers the last command's result when `keepLast`
    // and all went well; throws the first failure, or, when `failures` is false, only notes a conflict (a
    // rollback follows, which undoes whatever failed).
    pg_result* Sync(bool keepLast, bool failures);
    // The transaction's BEGIN was not sent yet (it goes out with the first statement).
    bool BeginPending() const { return !pendingBegin_.empty(); }
    // Ends a transaction that sent nothing yet: nothing to commit or undo.
    void DropPendingBegin();
    void EndTransaction() { inTransaction_ = false; }
    // Sends a pending BEGIN on its own.
    void SendPendingBegin();
    int64_t LastInsertRowId() override;
    // Reads the outcome of what was sent without waiting first.
    int Changes() const override;

    // Before a read's use of the connection: one the server ended while it sat idle is opened anew.
    void StartUse();
    // The connection is gone (the server ended it, or it broke).
    bool Lost() const;
    // Nothing the server answered in this use succeeded (so the caller has seen no row of it).
    bool Unanswered() const { return answered_ == 0; }
    // The open or last write's transaction certainly did not commit: its COMMIT was never sent, or the server
    // refused a statement sent before it (which aborts the transaction, and the COMMIT with it).
    bool Uncommitted() const { return !commitSent_ || refusedBeforeCommit_; }
    // The COMMIT goes out next (it is the `sent`-th command of the pipeline, when in one).
    void NoteCommit(std::size_t sent) {
        commitSent_ = true;
        commitAt_ = sent;
    }
    // A statement sent before the COMMIT failed; `result` tells whether the server itself refused it.
    void NoteRefused(pg_result* result);
    // A ROLLBACK TO a savepoint succeeded: the refusals it undid no longer abort the transaction, whose COMMIT may
    // then be applied.
    void NoteSavepointRestored() { refusedBeforeCommit_ = false; }

    pg_conn* raw() const { return conn_; }
    // Counts reconnections: statements prepared before one are prepared again.
    uint64_t generation() const { return generation_; }
    std::string NextStatementName() { return "s" + std::to_string(++statements_); }
    // Takes the rows changed from a command's result.
    void NoteChanges(pg_result* result);
    [[noreturn]] void Throw(pg_result* result, std::string_view what) const;
    // Sends what libpq holds for the server and waits for every result of the command sent (`sent`: libpq's answer
    // to sending it): answers the first failure's result, else the last one's, as PQexec would, but within the
    // limits.
    pg_result* RunCommand(int sent, std::string_view what);
    // The next result of what was sent, waited for within the answer's limit (null once a command's results end).
    pg_result* NextResult(std::string_view what);
    // Sends all libpq holds for the server, within the answer's limit.
    void Flush(std::string_view what);
    // Remembers a serialization failure or deadlock reported by the result.
    void NoteConflict(pg_result* result) const;

private:
    void Open();
    // Opens the connection again when it was lost (or left in the middle of a pipeline).
    void Revive();
    // The server said something on (or closed) the idle connection: nothing it sends unasked but its end.
    bool EndedWhileIdle() const;
    // A new use (a write's transaction, a read): what was answered and sent is counted afresh.
    void StartCounting();
    // The server did not answer in time: the connection is closed (its state is unknown) and the wait fails as a
    // lost connection.
    [[noreturn]] void GiveUp(std::string_view what);

    std::string url_;
    Limits limits_;
    Mode mode_;
    std::shared_ptr<Reach> reach_;
    uint64_t era_ = 0;
    pg_conn* conn_ = nullptr;
    uint64_t generation_ = 1;
    uint64_t statements_ = 0;
    int changes_ = 0;
    mutable bool conflicted_ = false;
    std::string pendingBegin_;
    bool inTransaction_ = false;
    int answered_ = 0;
    bool commitSent_ = false;
    std::size_t commitAt_ = 0;
    bool refusedBeforeCommit_ = false;
    // What each command sent in the pipeline was, in the order sent.
    std::vector<std::string> unread_;
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> cache_;
};

}  // namespace server::pg
