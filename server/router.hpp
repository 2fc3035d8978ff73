#pragma once

#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/accounts/password_pool.hpp"
#include "server/call.hpp"
#include "server/idempotency.hpp"

namespace server {

// Checks a session token. Answers the session, or the refusal to send (401, or 403 for a blocked account).
class Authenticator {
public:
    virtual ~Authenticator() = default;
    virtual std::variant<Session, protocol::Answer> Check(std::string_view token) = 0;
};

// Maps operation names to handlers. Every call goes through Handle, which refuses bad input before any handler
// runs: unknown operations (404), methods other than POST (405), bodies that are not a finite JSON object (400),
// missing or invalid session tokens (401), blocked accounts (403) and non-operators on operator operations (403).
// A call with an idempotency key runs once per key: its handler runs inside one store write that also keeps its
// answer, and a repeat of the key is answered with the kept answer (refused when its body differs).
class Router {
public:
    explicit Router(ServiceContext& context);

    // Registers an operation; a name registered twice is a programming error (throws std::logic_error).
    void Register(std::string_view operation, Access access, Handler handler);
    // Registers an operation whose answer may come later from another thread (work kept off the I/O threads).
    void RegisterAsync(std::string_view operation, Access access, AsyncHandler handler);
    // Registers an operation answered from the instance's own state, never the store's: it is run on the I/O
    // thread that read it whatever the database does.
    void RegisterLocal(std::string_view operation, Access access, Handler handler);
    bool Has(std::string_view operation) const;
    // The names of every registered operation.
    std::vector<std::string> Operations() const;
    // Answers kept for idempotency keys now.
    int64_t KeptAnswers();
    // Lets the calls being run finish and drops the ones still waiting for a thread (before the I/O stops).
    void Stop();

    // Whether the calling thread may wait for a commit. An I/O thread that serves other connections too must not:
    // their calls, reads among them, would wait behind the commit. One that serves only this call (Alone) may,
    // but not on PostgreSQL, whose server may stop answering: there every call that may use the store waits on a
    // thread of the router's own, so that a stalled statement holds only its own call.
    enum class Waiting { Allowed, Alone, Elsewhere };

    // Answers through `reply`: at once, or later for operations registered with RegisterAsync, or for a call that
    // may write when the store was committing or the caller may not wait (it waits for its commit on a thread of
    // the router's own). `idempotencyKey` is the request's Idempotency-Key header (empty when absent).
    void Handle(std::string_view method, std::string_view target, std::string_view authorization, std::string_view body,
                std::string_view clientAddress, Reply reply, std::string_view idempotencyKey = {},
                Waiting waiting = Waiting::Allowed);

private:
    struct Entry {
        Access access;
        Handler handler;
        AsyncHandler async;
        bool local = false;
    };
    void Add(std::string_view operation, Entry entry);
    // The operation's entry, or null. Entries are never removed and map nodes stay in place, so the pointer stays
    // good while the router lives.
    const Entry* Find(std::string_view operation) const;
    struct Request {
        std::string_view operation;
        std::string_view authorization;
        const nlohmann::json& body;
        std::string_view clientAddress;
        std::string_view idempotencyKey;
        // Of the operation and the body as sent; set with a key.
        int64_t fingerprint = 0;
        Waiting waiting = Waiting::Allowed;
    };
    void Run(const Entry& entry, const Request& request, Reply reply);
    // Runs the handler once for the session's key: the kept answer when the key is known.
    protocol::Answer RunOnce(const Entry& entry, const Request& request, const Call& call);
    // Runs the handler (a keyed call's with its kept answer) on the calling thread and answers.
    void RunHere(const Entry& entry, const Request& request, const Call& call, Reply& reply);
    // Hands a call to a waiting thread with copies of what it reads; false when all are taken. `whole`: the
    // waiting thread runs all of it, its token's check included. A call that waited for a thread past the pool's
    // limit is answered 503 without running.
    bool HandOver(const Entry& entry, const Request& request, const Session* session, Reply& reply, bool whole = false);
    ServiceContext& context_;
    IdempotencyKeys keys_;
    // Threads on which calls that may write wait for the store, so that the I/O thread that read them goes on
    // serving its other connections meanwhile (and their writes join the same commit).
    PasswordPool waiting_;
    mutable std::shared_mutex mutex_;
    std::map<std::string, Entry, std::less<>> entries_;
};

// What an exception escaping a handler answers (a Refusal its answer, a bad field 400, the store 500 or 503);
// call inside a catch block.
protocol::Answer AnswerForException(std::string_view operation);

// The token of an "Authorization: Bearer <token>" header; empty when absent or of another scheme.
std::string_view BearerToken(std::string_view authorization);

}  // namespace server
