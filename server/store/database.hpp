#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server::db {

// Which engine a connection talks to.
enum class Dialect { SQLite, PostgreSQL };

// Thrown when the database reports an error.
class Error : public std::runtime_error {
public:
    enum class Kind { Other, Constraint, Busy };
    Error(Kind kind, const std::string& what, bool lost = false) : std::runtime_error(what), kind_(kind), lost_(lost) {}
    // A unique, not-null, foreign key or check constraint refused the change.
    bool IsConstraint() const { return kind_ == Kind::Constraint; }
    // The database could not take the work now (locked, connection lost, shutting down); a later try may pass.
    bool IsBusy() const { return kind_ == Kind::Busy; }
    // The connection to the database server was lost or could not be opened (the store logs that once, not with
    // every call that meets it).
    bool IsLost() const { return lost_; }

private:
    Kind kind_;
    bool lost_;
};

// A prepared statement. Values are only ever bound as parameters (1-based indexes), never spliced into SQL.
// Statements cached by a connection are reset and cleared before reuse.
class Statement {
public:
    virtual ~Statement() = default;

    virtual Statement& Bind(int index, std::string_view text) = 0;
    virtual Statement& Bind(int index, int64_t value) = 0;
    Statement& Bind(int index, int value) { return Bind(index, static_cast<int64_t>(value)); }
    virtual Statement& Bind(int index, double value) = 0;
    virtual Statement& BindNull(int index) = 0;

    // Advances to the next row; false when done.
    virtual bool Step() = 0;
    // Runs a statement that returns no rows.
    void Run() {
        while (Step()) {
        }
    }
    virtual void Reset() = 0;

    virtual bool IsNull(int column) const = 0;
    virtual int64_t Int64(int column) const = 0;
    virtual double Double(int column) const = 0;
    // Valid until the next Step or Reset.
    virtual std::string_view TextView(int column) const = 0;
    std::string Text(int column) const { return std::string(TextView(column)); }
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

// One connection to the service's database. SQL is written once for both engines: placeholders `?` or `?N`,
// INTEGER columns, `INTEGER PRIMARY KEY` for a numbered id, `COLLATE NOCASE` / `COLLATE BINARY`, `ON CONFLICT`;
// a PostgreSQL connection turns these into its own forms.
class Connection {
public:
    virtual ~Connection() = default;
    virtual Dialect dialect() const = 0;
    // Runs SQL text with no parameters (schema, BEGIN/COMMIT); may hold several statements.
    virtual void Exec(std::string_view sql) = 0;
    // A statement prepared once per connection and reused; reset with its bindings cleared after each use.
    virtual StatementRef Cached(std::string_view sql) = 0;
    // Starts the transaction of a batch of writes: no other writer of the same database runs until it ends.
    virtual void BeginWrite() = 0;
    // The id the last insert gave its row's `INTEGER PRIMARY KEY` column.
    virtual int64_t LastInsertRowId() = 0;
    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual int Changes() const = 0;
};

}  // namespace server::db
