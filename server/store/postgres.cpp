/*
 * Runs statements written in SQLite's dialect on a PostgreSQL server through libpq's non-blocking
 * calls, with a deadline on the waits. A Statement translates its text once, keeps bound values as
 * texts, and on execution either joins the connection's pipeline unanswered or waits for its
 * result. The Connection holds the state they share: a BEGIN not yet sent, the texts of commands
 * whose outcomes are unread, the last change count, and a generation that rises with a reopening
 * so that statements prepare again. A failed deferred write therefore surfaces later, in whichever
 * call next reads the pipeline through Sync. Reach, which connections can share, turns many
 * reports of one outage into one warning and one notice of return.
 */
#include "server/store/postgres.hpp"

#include <fmt/format.h>
#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "engine/log/log.hpp"

namespace server::pg {

namespace {

// Without the cast, a byte above 127 could reach isalnum as a negative number, which is undefined.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Compares the whole text without regard to case, so a test against "COMMIT" holds for "commit"
// but not for "COMMIT;" or a longer statement.
bool SameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The SQL text split into words, quoted parts, placeholders and everything else, each kept as written.
struct Token {
    enum class Kind { Word, Quoted, Placeholder, Other } kind;
    std::string_view text;
};

// The tokens are views into `sql`, which must outlive them, and joined in order they give the text
// back. "a=?1" yields Word "a", Other "=", Placeholder "?1". A quote left open runs to the end of
// the text.
std::vector<Token> Tokens(std::string_view sql) {
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < sql.size()) {
        const std::size_t start = i;
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            // A quote doubled inside stands for itself.
            ++i;
            while (i < sql.size()) {
                if (sql[i] == c) {
                    // In 'it''s' the doubled quote is stepped over as a pair, so the literal stays
                    // one token and its words are not translated.
                    if (i + 1 < sql.size() && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Token::Kind::Quoted, sql.substr(start, i - start)});
        } else if (c == '?') {
            ++i;
            while (i < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i]))) ++i;
            out.push_back({Token::Kind::Placeholder, sql.substr(start, i - start)});
        } else if (IsWordChar(c)) {
            while (i < sql.size() && IsWordChar(sql[i])) ++i;
            out.push_back({Token::Kind::Word, sql.substr(start, i - start)});
        } else {
            // One character per token: NextWord looks only at the first character to tell a space
            // from punctuation.
            ++i;
            out.push_back({Token::Kind::Other, sql.substr(start, 1)});
        }
    }
    return out;
}

// The index of the next word after `i` when only spaces lie between, else npos.
std::size_t NextWord(const std::vector<Token>& tokens, std::size_t i) {
    // From INTEGER in "INTEGER PRIMARY" this finds PRIMARY; in "INTEGER, PRIMARY" the comma stops
    // it.
    for (std::size_t j = i + 1; j < tokens.size(); ++j) {
        if (tokens[j].kind == Token::Kind::Word) return j;
        if (tokens[j].kind != Token::Kind::Other || !std::isspace(static_cast<unsigned char>(tokens[j].text[0]))) {
            return std::string::npos;
        }
    }
    return std::string::npos;
}

// Takes npos too, so an answer of NextWord can be passed on unchecked.
bool WordAt(const std::vector<Token>& tokens, std::size_t i, std::string_view word) {
    return i != std::string::npos && SameWord(tokens[i].text, word);
}

// Sorts by SQLSTATE, whose first two characters name a class: "23505" (a duplicate key) is
// Constraint, "40001" is Busy, "42P02" is Other. An empty state, from an error that carries no
// code, counts as Busy.
db::Error::Kind KindOf(std::string_view state) {
    if (state.substr(0, 2) == "23") return db::Error::Kind::Constraint;
    // Serialization failures, deadlocks, lost connections, lack of resources, shutdowns, a lock or a statement
    // waited for past its limit: a later try may pass.
    if (state == "40001" || state == "40P01" || state.substr(0, 2) == "08" || state.substr(0, 2) == "53" ||
        state.substr(0, 3) == "57P" || state == "55P03" || state == "57014" || state.empty()) {
        return db::Error::Kind::Busy;
    }
    return db::Error::Kind::Other;
}

using Steady = std::chrono::steady_clock;

// Waits until the socket is ready for `events`, or `deadline`; false when the deadline came first. A failed poll
// answers true: the next libpq call tells what is wrong.
bool AwaitSocket(int socket, short events, Steady::time_point deadline) {
    for (;;) {
        // Rounded up, so that the last fraction of a millisecond is still waited for instead of
        // ending the wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) return false;
        pollfd ready{socket, events, 0};
        // The cap keeps the cast to int in range; a longer wait goes round the loop again. So does
        // one cut short by a signal, and since the time left is computed anew, signals do not
        // stretch the deadline.
        const int n = ::poll(&ready, 1, static_cast<int>(std::min<int64_t>(left, 60000)));
        if (n > 0 || (n < 0 && errno != EINTR)) return true;
    }
}

// 2500 ms reads "no answer within 2.5 s".
std::string Within(std::chrono::milliseconds limit) {
    return fmt::format("no answer within {:g} s", static_cast<double>(limit.count()) / 1000);
}

}  // namespace

bool IsUrl(std::string_view text) {
    return text.substr(0, 13) == "postgresql://" || text.substr(0, 11) == "postgres://";
}

// Answers nullopt for a text that is no URL, one libpq cannot parse, or one with a bad port. Parts
// the URL does not give keep their defaults.
std::optional<UrlParts> ParseUrl(std::string_view url) {
    if (!IsUrl(url)) return std::nullopt;
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(std::string(url).c_str(), &error);
    // libpq's message may quote the text, password and all: it is not passed on.
    if (error) PQfreemem(error);
    if (!options) return std::nullopt;
    UrlParts parts;
    for (const PQconninfoOption* o = options; o->keyword; ++o) {
        // libpq lists the options it knows, not just those given; the ones absent from the URL
        // have a null value.
        if (!o->val) continue;
        const std::string_view key = o->keyword;
        if (key == "user") parts.user = o->val;
        if (key == "host") parts.host = o->val;
        if (key == "port") parts.port = o->val;
        if (key == "dbname") parts.database = o->val;
    }
    PQconninfoFree(options);
    // libpq reads the ports only when it connects; one host per comma, each port a number of a port.
    for (std::size_t at = 0; !parts.port.empty() && at <= parts.port.size();) {
        // Without a further comma the last piece runs to the end, and `at` then passes the size
        // and ends the loop. "5432," takes one more round at 5, finds an empty piece and is
        // refused.
        const std::size_t comma = std::min(parts.port.find(',', at), parts.port.size());
        const std::string_view one = std::string_view(parts.port).substr(at, comma - at);
        int number = 0;
        const auto [end, ec] = std::from_chars(one.data(), one.data() + one.size(), number);
        // The check on `end` refuses a number with something after it, such as "54x", which
        // from_chars alone would accept as 54.
        if (one.empty() || ec != std::errc() || end != one.data() + one.size() || number < 1 || number > 65535) {
            return std::nullopt;
        }
        at = comma + 1;
    }
    return parts;
}

std::string Redacted(std::string_view url) {
    // The password stands between the user's ":" and the last "@" (of a mistyped URL too, whatever it holds), or in
    // a "password" parameter.
    std::string text(url);
    const auto scheme = text.find(':');
    const auto at = text.rfind('@');
    if (scheme != std::string::npos && at != std::string::npos && at > scheme) {
        // "u:p@h" becomes "u@h". In "u@h:5432" the colon comes after the "@", so it is a port's
        // and stays.
        const auto colon = text.find(':', scheme + 1);
        if (colon != std::string::npos && colon < at) text.erase(colon, at - colon);
    }
    const auto question = text.find('?');
    if (question == std::string::npos) return text;
    std::string out = text.substr(0, question);
    char separator = '?';
    for (std::string_view rest = std::string_view(text).substr(question + 1); !rest.empty();) {
        const std::string_view parameter = rest.substr(0, rest.find('&'));
        // The last parameter has no "&" after it, so one more than its size would pass the end.
        rest.remove_prefix(std::min(rest.size(), parameter.size() + 1));
        if (parameter.substr(0, parameter.find('=')) == "password") continue;
        out += separator;
        out += parameter;
        // Changes only once a parameter was kept, so the first one kept follows the "?" even when
        // a password stood before it: "?password=x&a=1" becomes "?a=1".
        separator = '&';
    }
    return out;
}

// The "=" inside the value is written %3D because libpq refuses a second bare "=" in one
// parameter. The schema goes in as given, so it must hold no character with a meaning in a URL.
std::string WithSchema(std::string_view url, std::string_view schema) {
    return fmt::format("{}{}options=-csearch_path%3D{}", url, url.find('?') == std::string_view::npos ? '?' : '&',
                       schema);
}

// Rewrites the words and placeholders that PostgreSQL takes differently; quoted parts pass through
// untouched. "VALUES (?, ?)" becomes "VALUES ($1, $2)", and a numbered "?2" becomes "$2".
// `parameters`, when given, receives the highest number used.
std::string Translate(std::string_view sql, int* parameters) {
    const std::vector<Token> tokens = Tokens(sql);
    std::string out;
    out.reserve(sql.size() + 16);
    int next = 0;
    int highest = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == Token::Kind::Placeholder) {
            int n = 0;
            if (t.text.size() > 1) {
                std::from_chars(t.text.data() + 1, t.text.data() + t.text.size(), n);
            } else {
                n = ++next;
            }
            // The highest number and not a count: "?1" used twice is one parameter with one value.
            highest = std::max(highest, n);
            out += '$';
            out += std::to_string(n);
            continue;
        }
        if (t.kind != Token::Kind::Word) {
            out += t.text;
            continue;
        }
        if (SameWord(t.text, "INTEGER")) {
            const std::size_t primary = NextWord(tokens, i);
            // NextWord must not be given npos: adding one to it wraps to 0 and the search would
            // start at the first token.
            const std::size_t key = primary == std::string::npos ? primary : NextWord(tokens, primary);
            if (WordAt(tokens, primary, "PRIMARY") && WordAt(tokens, key, "KEY")) {
                // BY DEFAULT lets an INSERT still give its own id, which ALWAYS would refuse.
                out += "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY";
                // Goes on after KEY, since the replacement already holds PRIMARY KEY.
                i = key;
            } else {
                out += "BIGINT";
            }
        } else if (SameWord(t.text, "WITHOUT") && WordAt(tokens, NextWord(tokens, i), "ROWID")) {
            // Dropped without a replacement, as PostgreSQL has no such clause.
            i = NextWord(tokens, i);
        } else if (SameWord(t.text, "COLLATE") && WordAt(tokens, NextWord(tokens, i), "NOCASE")) {
            // PostgreSQL brings no collation of this name, so the database must have one defined
            // before such a statement runs.
            out += "COLLATE nocase";
            i = NextWord(tokens, i);
        } else if (SameWord(t.text, "COLLATE") && WordAt(tokens, NextWord(tokens, i), "BINARY")) {
            // "C" compares byte by byte, as BINARY does. The quotes matter: an unquoted C would be
            // folded to lower case and not be found.
            out += "COLLATE \"C\"";
            i = NextWord(tokens, i);
        } else {
            out += t.text;
        }
    }
    if (parameters) *parameters = highest;
    return out;
}

Error::Error(std::string_view state, const std::string& what, bool lost)
    : db::Error(KindOf(state), what, lost), state_(state) {}

// Answers the era the new connection belongs to. Eras rise at a loss and at a return: a loss in
// era 4 starts 5, and the first opening begun in 5 starts 6. A second one begun in 5 finds the
// server back and gets 6 without another notice. An opening begun in 4 that ends during the outage
// keeps 4, so its later failure is not told as a new loss.
uint64_t Reach::Opened(uint64_t began) {
    std::lock_guard lock(mutex_);
    if (!lost_) return era_;
    // Begun before the loss: a connection to the server that was lost, which ends with it.
    if (began != era_) return began;
    lost_ = false;
    ++era_;
    engine::Log::Info("The database {} answers again", description_);
    return era_;
}

void Reach::Lost(uint64_t era, std::string_view why) {
    std::lock_guard lock(mutex_);
    // Ten connections broken by one outage all report the same era; the first report moves it on
    // and the other nine are dropped here.
    if (lost_ || era != era_) return;
    lost_ = true;
    ++era_;
    engine::Log::Warning("Lost the database {}: {}", description_, why);
}

uint64_t Reach::Era() const {
    std::lock_guard lock(mutex_);
    return era_;
}

// Sorts the statement once by its translated text, so that Execute can choose its path from flags.
Statement::Statement(Connection& db, std::string_view sql) : db_(db) {
    sql_ = Translate(sql, &parameters_);
    commit_ = SameWord(sql_, "COMMIT");
    const std::vector<Token> tokens = Tokens(sql_);
    const auto first =
        std::find_if(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Token::Kind::Word; });
    const std::string_view verb = first == tokens.end() ? std::string_view() : first->text;
    rollback_ = SameWord(verb, "ROLLBACK");
    // ROLLBACK TO a savepoint goes on with the transaction.
    ends_ = commit_ || SameWord(sql_, "ROLLBACK");
    // These can be sent without waiting for an answer. RETURNING yields rows the caller reads, so
    // it rules that out; so does a statement opening with WITH, since only the first word is
    // looked at.
    changesOnly_ = (SameWord(verb, "INSERT") || SameWord(verb, "UPDATE") || SameWord(verb, "DELETE")) &&
                   std::none_of(tokens.begin(), tokens.end(), [](const Token& t) {
                       return t.kind == Token::Kind::Word && SameWord(t.text, "RETURNING");
                   });
    // A slot that is never bound stays empty and is sent as NULL.
    values_.resize(static_cast<std::size_t>(parameters_));
}

Statement::~Statement() {
    if (result_) PQclear(result_);
}

// Indices start at 1, as in SQLite.
std::optional<std::string>& Statement::Slot(int index) {
    if (index < 1 || index > parameters_) {
        throw Error("42P02", fmt::format("parameter {} is not in the statement", index));
    }
    return values_[static_cast<std::size_t>(index - 1)];
}

Statement& Statement::Bind(int index, std::string_view text) {
    // Parameters travel as C texts: a NUL inside would silently cut the value.
    if (text.find('\0') != std::string_view::npos) throw Error("22021", "a text value holds a NUL character");
    Slot(index) = std::string(text);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    Slot(index) = std::to_string(value);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    // Gives the shortest text that reads back as the same double, where std::to_string would keep
    // six decimals.
    Slot(index) = fmt::format("{}", value);
    return *this;
}

Statement& Statement::BindNull(int index) {
    // An empty slot travels as a null pointer, which libpq takes as NULL; an empty text remains a
    // value of its own.
    Slot(index).reset();
    return *this;
}

// Queues, in this order, a held BEGIN, the preparation if asked for, and the execution, and reads
// no answer itself. The order is what puts the statement inside its transaction.
void Statement::SendInPipeline(bool prepare) {
    PGconn* conn = db_.raw();
    db_.StartPipeline();
    if (prepare) {
        name_ = db_.NextStatementName();
        db_.Sent(PQsendPrepare(conn, name_.c_str(), sql_.c_str(), 0, nullptr), sql_);
    }
    std::vector<const char*> values(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) values[i] = values_[i] ? values_[i]->c_str() : nullptr;
    // Noted before Sent adds the COMMIT to the unread list, so the position is the one its outcome
    // will have in Sync.
    if (commit_) db_.NoteCommit(db_.Unread());
    db_.Sent(PQsendQueryPrepared(conn, name_.c_str(), parameters_, values.data(), nullptr, nullptr, 0), sql_);
}

// Takes one of four ways: a prepared write inside a deferring transaction is only queued; the end
// of a transaction that sent nothing is dropped; with a pipeline or a held BEGIN, the statement
// joins the pipeline and everything is read; otherwise it is run alone and waited for.
void Statement::Execute() {
    PGconn* conn = db_.raw();
    // Prepared statements live on the server as long as their connection, so a new generation
    // means preparing again.
    const bool prepare = preparedIn_ != db_.generation();
    if (ends_) db_.EndTransaction();
    // Not waited for, but the first time on this connection, when it is prepared.
    if (changesOnly_ && !prepare && db_.Deferring()) {
        SendInPipeline(false);
        return;
    }
    if (ends_ && db_.BeginPending() && !db_.Pipelined()) {
        // A write that sent nothing has nothing to commit or undo.
        db_.DropPendingBegin();
        return;
    }
    // A rollback undoes whatever failed among the statements sent before it.
    if (rollback_ && db_.Pipelined()) db_.Sync(false, false);
    if (db_.Pipelined() || db_.BeginPending()) {
        SendInPipeline(prepare);
        result_ = db_.Sync(true, true);
        // Set only once Sync has returned: after a failure the statement counts as unprepared and
        // is prepared again under a new name.
        if (prepare) preparedIn_ = db_.generation();
        AfterResult();
        return;
    }
    if (prepare) {
        name_ = db_.NextStatementName();
        PGresult* prepared = db_.RunCommand(PQsendPrepare(conn, name_.c_str(), sql_.c_str(), 0, nullptr), sql_);
        if (PQresultStatus(prepared) != PGRES_COMMAND_OK) {
            // Must come before Throw, which frees the result.
            db_.NoteRefused(prepared);
            db_.Throw(prepared, sql_);
        }
        PQclear(prepared);
        preparedIn_ = db_.generation();
    }
    std::vector<const char*> values(values_.size());
    for (std::size_t i = 0; i < values_.size(); ++i) values[i] = values_[i] ? values_[i]->c_str() : nullptr;
    if (commit_) db_.NoteCommit(0);
    result_ =
        db_.RunCommand(PQsendQueryPrepared(conn, name_.c_str(), parameters_, values.data(), nullptr, nullptr, 0), sql_);
    const ExecStatusType status = PQresultStatus(result_);
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        PGresult* failed = result_;
        // Throw frees the failed result, so the member lets go of it first; the destructor would
        // free it again.
        result_ = nullptr;
        if (!commit_) db_.NoteRefused(failed);
        db_.Throw(failed, sql_);
    }
    AfterResult();
}

void Statement::AfterResult() {
    const std::string_view command = PQcmdStatus(result_);
    if (commit_ && command != "COMMIT") {
        // A transaction that had failed ends in a rollback even when asked to commit.
        PQclear(result_);
        result_ = nullptr;
        throw Error("40000", "the transaction was rolled back instead of committed");
    }
    // ROLLBACK TO a savepoint: a rollback that leaves the transaction open.
    if (rollback_ && !ends_) db_.NoteSavepointRestored();
    db_.NoteChanges(result_);
}

// The first call runs the statement and each call moves on one row. A write that was only queued
// has no result and answers false, which does not yet mean that it succeeded.
bool Statement::Step() {
    if (!executed_) {
        executed_ = true;
        row_ = -1;
        Execute();
    }
    if (!result_) return false;
    return ++row_ < PQntuples(result_);
}

// Drops the bound values as well, unlike sqlite3_reset. The prepared name stays, so the next run
// needs no new preparation on the same connection.
void Statement::Reset() {
    if (result_) PQclear(result_);
    result_ = nullptr;
    executed_ = false;
    row_ = -1;
    for (auto& v : values_) v.reset();
}

bool Statement::IsNull(int column) const { return !result_ || PQgetisnull(result_, row_, column); }

// Results come as text, where a boolean is "t" or "f". NULL and text that does not start with a
// number give 0.
int64_t Statement::Int64(int column) const {
    const std::string_view text = TextView(column);
    if (text == "t") return 1;
    if (text == "f") return 0;
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double Statement::Double(int column) const {
    if (IsNull(column)) return 0;
    return std::strtod(PQgetvalue(result_, row_, column), nullptr);
}

// The view points into the result and ends with it, at Reset or with the statement.
std::string_view Statement::TextView(int column) const {
    if (IsNull(column)) return {};
    return {PQgetvalue(result_, row_, column), static_cast<std::size_t>(PQgetlength(result_, row_, column))};
}

Connection::Connection(std::string url, Mode mode, std::shared_ptr<Reach> reach, Limits limits)
    : url_(std::move(url)), limits_(limits), mode_(mode), reach_(std::move(reach)) {
    Open();
}

Connection::~Connection() {
    // The cached statements hold a reference to this connection, so they go while it still stands.
    cache_.clear();
    if (conn_) PQfinish(conn_);
}

void Connection::Open() {
    // As the server stood when the opening began: what it finds is told of that moment.
    const uint64_t began = reach_ ? reach_->Era() : 0;
    // Opened step by step, so that a server that takes the connection and never answers is given up in time.
    const auto deadline = Steady::now() + limits_.connect;
    conn_ = PQconnectStart(url_.c_str());
    std::string message;
    if (!conn_) {
        message = "out of memory";
    } else if (PQstatus(conn_) != CONNECTION_BAD) {
        PostgresPollingStatusType state = PGRES_POLLING_WRITING;
        while (state != PGRES_POLLING_OK && state != PGRES_POLLING_FAILED) {
            // The socket is asked for on each round, as libpq may open another one while it tries
            // the next host or address.
            if (!AwaitSocket(PQsocket(conn_), state == PGRES_POLLING_READING ? POLLIN : POLLOUT, deadline)) {
                message = Within(limits_.connect);
                break;
            }
            state = PQconnectPoll(conn_);
        }
    }
    // Non-blocking, so that a full send buffer makes PQflush return and Flush can keep its
    // deadline.
    if (message.empty() && (PQstatus(conn_) != CONNECTION_OK || PQsetnonblocking(conn_, 1) != 0)) {
        // Copied before PQfinish below, which frees the connection's own message.
        message = PQerrorMessage(conn_);
    }
    if (!message.empty()) {
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        if (reach_) reach_->Lost(began, message);
        throw Error("08001", "Cannot connect to " + Redacted(url_) + ": " + message, true);
    }
    // "already exists, skipping" and the like: the schema's IF NOT EXISTS is meant.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    // The server refuses a statement's wait for a lock at the answer's limit (a number of the service's own).
    const std::string lockLimit = fmt::format("SET lock_timeout = {}", limits_.answer.count());
    PGresult* set = RunCommand(PQsendQuery(conn_, lockLimit.c_str()), lockLimit);
    if (PQresultStatus(set) != PGRES_COMMAND_OK) Throw(set, lockLimit);
    PQclear(set);
    // Told only after the server answered a first command: one that takes connections but answers
    // nothing does not count as back.
    if (reach_) era_ = reach_->Opened(began);
}

// Closes the connection instead of just failing the command: a late answer could otherwise be
// taken for that of the next one. The null `conn_` makes the next Revive open a new connection.
void Connection::GiveUp(std::string_view what) {
    const std::string why = Within(limits_.answer);
    PQfinish(conn_);
    conn_ = nullptr;
    unread_.clear();
    if (reach_) reach_->Lost(era_, why);
    throw Error("08006", fmt::format("{} ({})", why, what.substr(0, 200)), true);
}

void Connection::Flush(std::string_view what) {
    const auto deadline = Steady::now() + limits_.answer + std::chrono::seconds(1);
    for (;;) {
        // 0 when everything is sent, 1 when some is left, -1 on failure.
        const int left = PQflush(conn_);
        if (left == 0) return;
        if (left < 0) Throw(nullptr, what);
        if (!AwaitSocket(PQsocket(conn_), POLLIN | POLLOUT, deadline)) GiveUp(what);
        // What the server sends meanwhile is read, or each side would wait for the other.
        if (PQconsumeInput(conn_) != 1) Throw(nullptr, what);
    }
}

// Answers null when the current command has no more results. The caller owns what it gets.
PGresult* Connection::NextResult(std::string_view what) {
    while (PQisBusy(conn_)) {
        // The limit starts again whenever data arrives, so a long result that keeps coming is not
        // cut off. The extra second lets the server's lock timeout answer first: with a limit of
        // 30 s the server refuses at 30 s and the connection survives, where giving up at 31 s
        // would close it.
        if (!AwaitSocket(PQsocket(conn_), POLLIN, Steady::now() + limits_.answer + std::chrono::seconds(1))) {
            GiveUp(what);
        }
        if (PQconsumeInput(conn_) != 1) break;  // lost: PQgetResult tells so
    }
    return PQgetResult(conn_);
}

// `sent` is the return value of the PQsend call, 1 on success. Reads until null, since libpq takes
// no new command before that, and keeps the last result, or the first error if there is one. The
// caller must clear it; it can be null, whose status libpq reports as a fatal error.
PGresult* Connection::RunCommand(int sent, std::string_view what) {
    if (sent != 1) Throw(nullptr, what);
    Flush(what);
    PGresult* kept = nullptr;
    while (PGresult* result = NextResult(what)) {
        if (kept && PQresultStatus(kept) == PGRES_FATAL_ERROR) {
            PQclear(result);
            continue;
        }
        if (kept) PQclear(kept);
        kept = result;
    }
    return kept;
}

bool Connection::EndedWhileIdle() const {
    pollfd idle{PQsocket(conn_), POLLIN, 0};
    // Nothing is asked of an idle connection, so anything readable is taken as its end. The zero
    // timeout makes this a look and not a wait.
    return ::poll(&idle, 1, 0) > 0;
}

bool Connection::Lost() const { return !conn_ || PQstatus(conn_) != CONNECTION_OK; }

// These tell of one use of the connection; left standing, a refusal in one transaction would be
// read as one in the next.
void Connection::StartCounting() {
    answered_ = 0;
    commitSent_ = false;
    commitAt_ = 0;
    refusedBeforeCommit_ = false;
}

// Finds out between transactions that the server has closed the connection, before a statement
// would fail on it. It only closes its own side, so Revive must follow.
void Connection::StartUse() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && !inTransaction_ &&
        EndedWhileIdle()) {
        if (reach_) reach_->Lost(era_, "the server ended the connection");
        PQfinish(conn_);
        conn_ = nullptr;
    }
    StartCounting();
}

void Connection::NoteRefused(PGresult* result) {
    // Only the server's own refusals (a lost connection's error has no SQLSTATE), and only before the COMMIT.
    if (!commitSent_ && result && PQresultErrorField(result, PG_DIAG_SQLSTATE)) refusedBeforeCommit_ = true;
}

// A pipeline still open here means that a send or a Sync did not finish, and the connection is
// replaced like a broken one.
void Connection::Revive() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) == PQ_PIPELINE_OFF) return;
    if (conn_) PQfinish(conn_);
    conn_ = nullptr;
    unread_.clear();
    Open();
    // After Open, which throws on failure: then `conn_` stays null and the next call tries again.
    ++generation_;
}

void Connection::Exec(std::string_view sql) {
    // A writer is reopened only where a transaction begins: a new connection halfway would run the
    // remaining statements outside it.
    if (mode_ == Mode::Reader) Revive();
    const bool rollback = SameWord(sql, "ROLLBACK");
    // Cleared before anything is sent, so the flag is down even when the command throws.
    if (rollback || SameWord(sql, "COMMIT")) inTransaction_ = false;
    // A transaction that sent nothing yet has nothing to undo.
    if (rollback && BeginPending() && !Pipelined()) {
        DropPendingBegin();
        return;
    }
    // The text may hold several statements, which a pipeline does not take: what was sent before is read first.
    if (Pipelined()) Sync(false, !rollback);
    // A held BEGIN has to reach the server before the text that belongs in its transaction.
    SendPendingBegin();
    const std::string text = Translate(sql);
    const bool commit = SameWord(sql, "COMMIT");
    if (commit) NoteCommit(0);
    // Without a connection the 0 counts as a failed send, and RunCommand throws.
    PGresult* result = RunCommand(conn_ ? PQsendQuery(conn_, text.c_str()) : 0, text);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        if (!commit) NoteRefused(result);
        Throw(result, text);
    }
    PQclear(result);
}

// One Statement for each text, held by pointer so that its address stays when the cache grows. Two
// users must not step through the same text at once, as they would share its row and values.
db::StatementRef Connection::Cached(std::string_view sql) {
    if (mode_ == Mode::Reader) Revive();
    auto it = cache_.find(sql);
    if (it == cache_.end()) it = cache_.emplace(std::string(sql), std::make_unique<Statement>(*this, sql)).first;
    return db::StatementRef(*it->second);
}

void Connection::BeginSerializable() {
    StartUse();
    Revive();
    conflicted_ = false;
    inTransaction_ = true;
    // Held back to travel with the first statement, which saves a round trip; a transaction that
    // ends without sending anything never reaches the server.
    pendingBegin_ = "BEGIN ISOLATION LEVEL SERIALIZABLE";
}

void Connection::SendPendingBegin() {
    // Emptied before it is sent, so a failure does not leave it to be sent again.
    const std::string begin = std::exchange(pendingBegin_, std::string());
    if (begin.empty()) return;
    PGresult* result = RunCommand(conn_ ? PQsendQuery(conn_, begin.c_str()) : 0, begin);
    if (PQresultStatus(result) != PGRES_COMMAND_OK) {
        NoteRefused(result);
        Throw(result, begin);
    }
    PQclear(result);
}

void Connection::DropPendingBegin() {
    pendingBegin_.clear();
    inTransaction_ = false;
}

void Connection::StartPipeline() {
    if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn_) != 1) {
        Throw(nullptr, "entering pipeline mode");
    }
    if (std::string begin = std::exchange(pendingBegin_, std::string()); !begin.empty()) {
        // Goes through Sent like any other command, so that its outcome has its own place in the
        // unread list.
        Sent(PQsendQueryParams(conn_, begin.c_str(), 0, nullptr, nullptr, nullptr, nullptr, 0), begin);
    }
}

// Keeps one entry for each queued command: Sync matches the n-th outcome with the n-th text to
// name the one that failed.
void Connection::Sent(int sent, std::string_view what) {
    if (sent != 1) {
        // What was sent before goes unread: the connection is opened afresh before the next transaction.
        unread_.clear();
        Throw(nullptr, what);
    }
    unread_.emplace_back(what.substr(0, 200));
    // Outcomes left unread pile up in the server's output: a long run of changes is read now and then.
    constexpr std::size_t kMostUnread = 256;
    if (unread_.size() >= kMostUnread && Deferring()) Sync(false, true);
}

// Ends the pipeline and reads every outcome. `keepLast` hands the last result to the caller, who
// then owns it; with `failures` false an error is swallowed, as before a rollback, and null
// returned.
PGresult* Connection::Sync(bool keepLast, bool failures) {
    // Moved out first: GiveUp clears the member, and the text it is passed must outlive that.
    const std::vector<std::string> sent = std::exchange(unread_, {});
    // The outcomes in the order sent, up to the pipeline's end.
    std::vector<PGresult*> results;
    if (PQpipelineSync(conn_) == 1) {
        Flush("the pipeline's end");
        for (;;) {
            PGresult* r = NextResult(sent.empty() ? std::string_view("the pipeline's end") : sent.back());
            // In a pipeline a null only parts one command's results from the next, so it ends the
            // reading only when the connection is gone.
            if (!r) {
                if (PQstatus(conn_) != CONNECTION_OK) break;
                continue;
            }
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            results.push_back(r);
        }
    }
    // Should the pipeline not close, Revive finds the mode still on and opens a new connection.
    PQexitPipelineMode(conn_);
    // After a failure the server skips the rest of what was sent (aborted): the first failure is the cause.
    PGresult* failed = nullptr;
    std::string_view what = sent.empty() ? std::string_view() : std::string_view(sent.back());
    for (std::size_t i = 0; i < results.size(); ++i) {
        const ExecStatusType status = PQresultStatus(results[i]);
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            // Run in the order sent, so the change count left is that of the last write.
            NoteChanges(results[i]);
        } else if (!failed && status != PGRES_PIPELINE_ABORTED) {
            // Taken out of the list, so the clearing loop below does not free it before Throw
            // reads it.
            failed = std::exchange(results[i], nullptr);
            if (i < sent.size()) what = sent[i];
            // The server answers in the order sent: a refusal before the COMMIT's answer is one before the COMMIT.
            if ((!commitSent_ || i < commitAt_) && PQresultErrorField(failed, PG_DIAG_SQLSTATE)) {
                // With BEGIN at 0, INSERT at 1 and COMMIT at 2, an error at 1 sets this and one at
                // 2 does not.
                refusedBeforeCommit_ = true;
            }
        }
    }
    PGresult* last =
        keepLast && !failed && !results.empty() && results.size() == sent.size() ? results.back() : nullptr;
    for (PGresult* r : results) {
        if (r && r != last) PQclear(r);
    }
    if (!failures) {
        if (failed) {
            // The error is dropped, but a conflict among the swallowed failures is still
            // remembered.
            NoteConflict(failed);
            PQclear(failed);
        }
        return nullptr;
    }
    // Fewer outcomes than commands means that the connection broke midway, even if no result
    // reports an error.
    if (failed || results.size() != sent.size()) Throw(failed, what);
    return last;
}

int Connection::Changes() const {
    // The count is known only once the queued writes are answered, so a failure among them is
    // thrown from here.
    if (Pipelined()) const_cast<Connection*>(this)->Sync(false, true);
    return changes_;
}

void Connection::NoteChanges(PGresult* result) {
    ++answered_;
    const std::string_view command = PQcmdStatus(result);
    if (command.substr(0, 6) == "INSERT" || command.substr(0, 6) == "UPDATE" || command.substr(0, 6) == "DELETE") {
        // For the tag "INSERT 0 3" libpq gives "3". Other commands leave the earlier count as it
        // was.
        changes_ = std::atoi(PQcmdTuples(result));
    }
}

void Connection::BeginWrite() {
    StartUse();
    // After StartUse, which may just have dropped a connection the server ended.
    Revive();
    conflicted_ = false;
    inTransaction_ = true;
    Cached("BEGIN")->Run();
    // Writers of other processes on the same schema wait here, so that each write's checks and changes are one
    // step for every instance of the service, as they are for the writes of one.
    Cached("SELECT pg_advisory_xact_lock(hashtext(current_schema()))")->Run();
}

int64_t Connection::LastInsertRowId() {
    // lastval() belongs to this session, so other connections' inserts do not disturb it. As a
    // SELECT it is waited for, and an INSERT queued before it is answered first.
    auto q = Cached("SELECT lastval()");
    return q->Step() ? q->Int64(0) : 0;
}

void Connection::NoteConflict(PGresult* result) const {
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    // Serialization failure and deadlock: the transaction itself may pass if it is run again from
    // its start.
    if (state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01")) conflicted_ = true;
}

// Frees `result`, which may be null, after copying its code and message; without a message it
// takes the connection's.
void Connection::Throw(PGresult* result, std::string_view what) const {
    std::string state;
    std::string message;
    if (result) {
        if (const char* s = PQresultErrorField(result, PG_DIAG_SQLSTATE)) state = s;
        if (const char* m = PQresultErrorMessage(result)) message = m;
        PQclear(result);
    }
    if (message.empty()) message = conn_ ? PQerrorMessage(conn_) : "no connection";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    const bool lost = Lost();
    // libpq gives no code for a connection it lost itself; this one makes the error Busy.
    if (state.empty() && lost) state = "08006";
    if (state == "40001" || state == "40P01") conflicted_ = true;
    if (lost && reach_) reach_->Lost(era_, message);
    throw Error(state, fmt::format("{} ({})", message, what.substr(0, 200)), lost);
}

}  // namespace server::pg
