#include "server/router.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/log/log.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/json_body.hpp"
#include "protocol/operations.hpp"
#include "server/service_context.hpp"
#include "server/store/database.hpp"
#include "server/store/store.hpp"

namespace server {

namespace status = protocol::status;
namespace error = protocol::error;
using protocol::Answer;

namespace {
// Threads that wait for commits for each I/O thread, and calls queued for them before the I/O threads wait again
// themselves.
constexpr int kWaitingThreadsPerIoThread = 8;
constexpr std::size_t kWaitingCalls = 1024;
}  // namespace

Router::Router(ServiceContext& context)
    : context_(context),
      keys_(context.store, {context.settings.keptAnswersPerAccount, context.settings.keptAnswerBytesPerAccount}),
      waiting_(kWaitingThreadsPerIoThread * std::max(1, context.settings.ioThreads), kWaitingCalls) {}

void Router::Stop() {
    waiting_.Stop();
    keys_.Stop();
}

void Router::Add(std::string_view operation, Entry entry) {
    std::unique_lock lock(mutex_);
    auto [it, added] = entries_.emplace(std::string(operation), std::move(entry));
    if (!added) throw std::logic_error(fmt::format("Operation {} is registered twice", operation));
}

void Router::Register(std::string_view operation, Access access, Handler handler) {
    Add(operation, Entry{access, std::move(handler), {}});
}

void Router::RegisterAsync(std::string_view operation, Access access, AsyncHandler handler) {
    Add(operation, Entry{access, {}, std::move(handler)});
}

void Router::RegisterLocal(std::string_view operation, Access access, Handler handler) {
    Add(operation, Entry{access, std::move(handler), {}, true});
}

const Router::Entry* Router::Find(std::string_view operation) const {
    std::shared_lock lock(mutex_);
    auto it = entries_.find(operation);
    return it == entries_.end() ? nullptr : &it->second;
}

bool Router::Has(std::string_view operation) const { return Find(operation) != nullptr; }

std::vector<std::string> Router::Operations() const {
    std::shared_lock lock(mutex_);
    std::vector<std::string> names;
    for (const auto& [name, entry] : entries_) names.push_back(name);
    return names;
}

int64_t Router::KeptAnswers() { return keys_.Count(); }

std::string_view BearerToken(std::string_view authorization) {
    constexpr std::string_view scheme = "Bearer ";
    if (authorization.size() <= scheme.size() || authorization.substr(0, scheme.size()) != scheme) return {};
    return authorization.substr(scheme.size());
}

void Router::Handle(std::string_view method, std::string_view target, std::string_view authorization,
                    std::string_view body, std::string_view clientAddress, Reply reply, std::string_view idempotencyKey,
                    Waiting waiting) {
    auto query = target.find('?');
    if (query != std::string_view::npos) target = target.substr(0, query);
    if (target.substr(0, protocol::kApiPrefix.size()) != protocol::kApiPrefix) {
        return reply(Answer::Error(status::kNotFound, error::kUnknownOperation, "no such path"));
    }
    std::string_view operation = target.substr(protocol::kApiPrefix.size());
    const Entry* entry = Find(operation);
    if (!entry) {
        return reply(Answer::Error(status::kNotFound, error::kUnknownOperation, "unknown operation"));
    }
    if (method != "POST") {
        return reply(
            Answer::Error(status::kMethodNotAllowed, error::kMethodNotAllowed, "operations are called with POST"));
    }
    if (!idempotencyKey.empty() && !IdempotencyKeys::IsValidKey(idempotencyKey)) {
        return reply(Answer::Error(status::kBadRequest, error::kBadParameter,
                                   "the Idempotency-Key header must be 1 to 64 letters, digits, - or _"));
    }
    nlohmann::json parsed = nlohmann::json::object();
    bool blank = body.find_first_not_of(" \t\r\n") == std::string_view::npos;
    if (!blank) {
        auto result = protocol::ParseBody(body);
        switch (result.problem) {
            case protocol::BodyProblem::Malformed:
                return reply(Answer::Error(status::kBadRequest, error::kMalformedJson, "the body is not valid JSON"));
            case protocol::BodyProblem::TooDeep:
                return reply(
                    Answer::Error(status::kBadRequest, error::kMalformedJson, "the body is nested too deeply"));
            case protocol::BodyProblem::NonFinite:
                return reply(Answer::Error(status::kBadRequest, error::kNonFiniteNumber,
                                           "the body holds a number that is not finite"));
            case protocol::BodyProblem::IntegerOutOfRange:
                return reply(Answer::Error(status::kBadRequest, error::kBadParameter,
                                           "the body holds an integer outside the 64-bit range"));
            case protocol::BodyProblem::None:
                break;
        }
        parsed = std::move(result.value);
    }
    if (!parsed.is_object()) {
        return reply(Answer::Error(status::kBadRequest, error::kBadParameter, "the body must be a JSON object"));
    }
    Request request{operation, authorization, parsed, clientAddress, idempotencyKey};
    if (!idempotencyKey.empty()) request.fingerprint = IdempotencyKeys::Fingerprint(operation, body);
    request.waiting = waiting;
    Run(*entry, request, std::move(reply));
}

Answer AnswerForException(std::string_view operation) {
    try {
        throw;
    } catch (const Refusal& refusal) {
        return refusal.answer();
    } catch (const nlohmann::json::exception& e) {
        return Answer::Error(status::kBadRequest, error::kBadParameter, e.what());
    } catch (const db::Error& e) {
        // A lost database is logged by the store, once, not with every call that meets it.
        if (!e.IsLost()) engine::Log::Error("Operation {} failed in the store: {}", operation, e.what());
        if (e.IsLost()) {
            return Answer::Error(status::kUnavailable, error::kUnavailable, "the database does not answer now");
        }
        if (e.IsBusy()) return Answer::Error(status::kUnavailable, error::kUnavailable, "the store is busy");
        return Answer::Error(status::kInternalError, error::kInternal, "the store failed");
    } catch (const std::exception& e) {
        engine::Log::Error("Operation {} failed: {}", operation, e.what());
        return Answer::Error(status::kInternalError, error::kInternal, "internal error");
    }
}

void Router::Run(const Entry& entry, const Request& request, Reply reply) {
    const std::string_view operation = request.operation;
    // On PostgreSQL an I/O thread runs no call that may use the store, its token's check included.
    if (request.waiting != Waiting::Allowed && !entry.local && !entry.async &&
        context_.store.dialect() == db::Dialect::PostgreSQL) {
        if (HandOver(entry, request, nullptr, reply, true)) return;
        return reply(Answer::Error(status::kUnavailable, error::kUnavailable, "the service is busy"));
    }
    std::optional<Session> session;
    if (entry.access != Access::Public) {
        std::string_view token = BearerToken(request.authorization);
        if (token.empty()) return reply(Answer::Error(status::kUnauthorized, error::kUnauthorized, "no session token"));
        if (!context_.authenticator) {
            return reply(Answer::Error(status::kUnavailable, error::kUnavailable, "sessions are not available"));
        }
        auto checked = context_.authenticator->Check(token);
        if (auto* refused = std::get_if<Answer>(&checked)) return reply(std::move(*refused));
        session = std::move(std::get<Session>(checked));
        if (entry.access == Access::Operator && !session->isOperator) {
            return reply(Answer::Error(status::kForbidden, error::kForbidden, "only operators may do this"));
        }
    }
    // Only what a signed-in account changes is kept for its key: a public call (a sign-in among them, whose answer
    // holds live tokens) or a read runs as if it came without one, and keeps nothing.
    Request keyed = request;
    if (!session || protocol::IsReadOperation(operation)) keyed.idempotencyKey = {};
    Call call{operation, request.body, session ? &*session : nullptr, context_, request.clientAddress};
    if (entry.async) {
        // Once handed to the handler, the reply is its to call; a throw before that answers here.
        auto once = std::make_shared<Reply>(std::move(reply));
        try {
            entry.async(call, [once](Answer answer) {
                if (auto r = std::exchange(*once, nullptr)) r(std::move(answer));
            });
        } catch (...) {
            if (auto r = std::exchange(*once, nullptr)) r(AnswerForException(operation));
        }
        return;
    }
    // A call that may write waits for its commit elsewhere when this thread must not wait; reads never wait for a
    // commit (they read beside it) and run here. A thread that serves only this call waits for the commit itself:
    // handing the call over would only add a wake-up on each side.
    const bool mayWrite = !protocol::IsReadOperation(operation);
    if (mayWrite && request.waiting == Waiting::Elsewhere && HandOver(entry, keyed, call.session, reply)) {
        return;
    }
    RunHere(entry, keyed, call, reply);
}

namespace {
Answer WaitedTooLong() {
    return Answer::Error(status::kUnavailable, error::kUnavailable, "the service is busy: the call waited too long");
}
}  // namespace

void Router::RunHere(const Entry& entry, const Request& request, const Call& call, Reply& reply) {
    Answer answer;
    try {
        answer = request.idempotencyKey.empty() ? entry.handler(call) : RunOnce(entry, request, call);
    } catch (...) {
        answer = AnswerForException(request.operation);
    }
    reply(std::move(answer));
}

bool Router::HandOver(const Entry& entry, const Request& request, const Session* session, Reply& reply, bool whole) {
    struct Held {
        std::string operation, authorization, clientAddress, idempotencyKey;
        nlohmann::json body;
        int64_t fingerprint;
        std::optional<Session> session;
        Reply reply;
    };
    auto held = std::make_shared<Held>(Held{std::string(request.operation), std::string(request.authorization),
                                            std::string(request.clientAddress), std::string(request.idempotencyKey),
                                            request.body, request.fingerprint,
                                            session ? std::optional<Session>(*session) : std::nullopt, reply});
    const auto queued = std::chrono::steady_clock::now();
    const auto patience = std::chrono::seconds(context_.settings.databasePoolSeconds);
    return waiting_.Submit([this, &entry, held, queued, patience, whole] {
        if (std::chrono::steady_clock::now() - queued > patience) return held->reply(WaitedTooLong());
        Request copy{held->operation,     held->authorization,  held->body,
                     held->clientAddress, held->idempotencyKey, held->fingerprint};
        if (whole) return Run(entry, copy, std::move(held->reply));
        Call call{held->operation, held->body, held->session ? &*held->session : nullptr, context_,
                  held->clientAddress};
        RunHere(entry, copy, call, held->reply);
    });
}

namespace {
// A refusal answered (not thrown) by a keyed call's handler: thrown past the store so that its writes are undone.
struct Refused {
    Answer answer;
};
}  // namespace

Answer Router::RunOnce(const Entry& entry, const Request& request, const Call& call) {
    const int64_t account = call.session->accountId;
    // Answers the kept answer of the key, a refusal when the key came with another request, or nothing.
    auto kept = [&](db::Connection& db, TimePoint now) -> std::optional<Answer> {
        auto found = keys_.Find(db, account, request.idempotencyKey, now);
        if (!found) return std::nullopt;
        if (found->fingerprint != request.fingerprint) {
            return Answer::Error(status::kUnprocessable, error::kIdempotencyKeyReused,
                                 "the Idempotency-Key was used with another request");
        }
        return std::move(found->answer);
    };
    // On PostgreSQL the key is not looked up inside the write: concurrent writes that each looked for a key missing
    // from the same index page would be refused as conflicting and run again, over and over (keys begin with the
    // time, so the keys of one moment share a page). A key is kept once for its account (a unique index), so a
    // copy of a key answered before, or racing with another, fails to keep its own answer and its write is undone
    // as a whole; then the kept answer is looked up and answered.
    const bool lookAfter = context_.store.dialect() == db::Dialect::PostgreSQL;
    auto keptAfter = [&]() -> std::optional<Answer> {
        if (!lookAfter) return std::nullopt;
        return context_.store.Read([&](db::Connection& db) { return kept(db, context_.clock.Now()); });
    };
    // The handler's own writes join this one, so its change and the kept answer commit together; two copies of a
    // key take turns in the store, and the later one finds the answer of the first. A refused call keeps nothing
    // and changes nothing: a handler that throws or answers a refusal undoes this write as a whole (so its writes
    // need no savepoints of their own), and a resend of its key runs anew.
    // The key counts against the account's bound before its write; given back unless an answer of it is kept.
    const TimePoint held = context_.clock.Now();
    try {
        keys_.Hold(account, held);
    } catch (...) {
        // A resend of a key answered before is still answered.
        auto answer = context_.store.Read([&](db::Connection& db) { return kept(db, context_.clock.Now()); });
        if (answer) return std::move(*answer);
        return AnswerForException(request.operation);
    }
    bool keptNew = false;
    struct GiveBack {
        IdempotencyKeys& keys;
        int64_t account;
        TimePoint held;
        const bool& kept;
        ~GiveBack() {
            if (!kept) keys.Release(account, held);
        }
    } giveBack{keys_, account, held, keptNew};
    auto run = [&] {
        return context_.store.Write([&](db::Connection& db) {
            const TimePoint now = context_.clock.Now();
            keptNew = false;
            if (!lookAfter) {
                if (auto answer = kept(db, now)) return std::move(*answer);
            }
            Answer answer;
            {
                Store::Whole whole(context_.store);
                answer = entry.handler(call);
            }
            if (answer.status >= 400) throw Refused{std::move(answer)};
            // Written once as text: kept as such and sent as such.
            if (answer.text.empty()) answer.text = answer.BodyText();
            keys_.Keep(db, account, request.idempotencyKey, request.fingerprint, answer, now);
            keptNew = true;
            return answer;
        });
    };
    try {
        try {
            return run();
        } catch (const db::Error& e) {
            if (!lookAfter || !e.IsConstraint()) throw;
            // A copy of a key answered before: the kept answer is its answer, and its own not kept is no failure.
            if (auto answer = keptAfter()) return std::move(*answer);
            // A key used again after it expired, whose old answer is not cleared yet, holds the index: it goes (or
            // the clearing took it meanwhile), and the call runs once more.
            keys_.ForgetExpired(account, request.idempotencyKey, context_.clock.Now());
            return run();
        }
    } catch (Refused& refused) {
        if (auto answer = keptAfter()) return std::move(*answer);
        return std::move(refused.answer);
    } catch (...) {
        // The key answered meanwhile (a copy racing with this one, or this call's own commit that reached the
        // database before its connection was lost) answers as kept, and nothing failed that is worth a line.
        if (auto answer = keptAfter()) return std::move(*answer);
        return AnswerForException(request.operation);
    }
}

}  // namespace server
