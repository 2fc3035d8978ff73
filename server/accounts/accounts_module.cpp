/*
 * Keeps accounts and their sign-in grants in the store and answers sign-up, sign-in, token
 * refresh, logout, nickname and blocking calls. Password work runs on a pool and replies later; a
 * limiter admits sign-in tries before any hashing. A successful sign-in or sign-up ends in Grant,
 * which stores hashes of two fresh tokens and returns the tokens themselves. Check turns an access
 * token back into a Session, first from an in-memory cache, then from the store. Writes that
 * change what a Session holds must be followed by InvalidateSessions, which drops cached copies
 * here and, with Redis, on other instances. Register has to run before the handlers, since it sets
 * the context they use.
 */
#include "server/accounts/accounts_module.hpp"

#include <fmt/format.h>

#include <cstdlib>

#include "engine/log/log.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/identity_token.hpp"
#include "protocol/names.hpp"
#include "protocol/operations.hpp"
#include "server/accounts/secrets.hpp"
#include "server/params.hpp"
#include "server/service.hpp"

namespace server {

namespace status = protocol::status;
namespace error = protocol::error;
namespace op = protocol::op;
using nlohmann::json;
using protocol::Answer;

namespace {

// The nullable UNIQUE columns let many accounts lack a login, a federation id or a nickname,
// because SQLite does not treat NULLs as equal. The NOCASE collation on nickname applies to the
// UNIQUE rule and to the plain comparisons in the queries below, so "Fox" and "fox" are one name;
// it folds ASCII letters only. Grants hold token hashes, so a lookup hashes the presented token
// first.
constexpr std::string_view kSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
    id INTEGER PRIMARY KEY,
    inDate TEXT NOT NULL UNIQUE,
    login_id TEXT UNIQUE,
    password_hash TEXT,
    federation_id TEXT UNIQUE,
    nickname TEXT UNIQUE COLLATE NOCASE,
    is_operator INTEGER NOT NULL DEFAULT 0,
    blocked INTEGER NOT NULL DEFAULT 0,
    block_reason TEXT NOT NULL DEFAULT '',
    certy_ban INTEGER NOT NULL DEFAULT 0,
    certy_ban_message TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    last_login TEXT
);
CREATE TABLE IF NOT EXISTS grants(
    grant_id TEXT PRIMARY KEY,
    account_id INTEGER NOT NULL REFERENCES accounts(id),
    access_hash TEXT NOT NULL UNIQUE,
    access_expires INTEGER NOT NULL,
    refresh_hash TEXT NOT NULL UNIQUE,
    refresh_expires INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS grants_account ON grants(account_id);
)sql";

// Most grants an account keeps (devices signed in at once); the oldest go first.
constexpr int kMaxGrantsPerAccount = 8;
// Both limits count bytes, not characters: three two-byte letters already reach the minimum of 6.
constexpr std::size_t kMaxPasswordBytes = 128;
constexpr std::size_t kMinPasswordBytes = 6;

// What the sign-in paths need to know of an account. An empty passwordHash means the account has
// no password, as with one created by federated sign-in.
struct AccountRow {
    int64_t id = 0;
    std::string key;
    std::string passwordHash;
    bool blocked = false;
    std::string blockReason;
};

Answer BlockedAnswer(std::string_view reason) {
    // The game shows the error code on its ban panel, so it carries the operator's reason when there is one.
    return Answer::Error(status::kForbidden, reason.empty() ? error::kBlockedUser : reason,
                         std::string(protocol::kBlockedUserMessage));
}

// Expects a query with one parameter and these five columns in this order, as the three constants
// below have. COALESCE in them turns a missing password into an empty text. Takes the caller's
// connection, so inside a Write it sees the rows that write has just inserted.
std::optional<AccountRow> ReadAccount(db::Connection& db, std::string_view sql, std::string_view value) {
    auto q = db.Cached(sql);
    q->Bind(1, value);
    if (!q->Step()) return std::nullopt;
    AccountRow row;
    row.id = q->Int64(0);
    row.key = q->Text(1);
    row.passwordHash = q->Text(2);
    row.blocked = q->Int64(3) != 0;
    row.blockReason = q->Text(4);
    return row;
}

constexpr std::string_view kByLogin =
    "SELECT id, inDate, COALESCE(password_hash, ''), blocked, block_reason FROM accounts WHERE login_id = ?";
constexpr std::string_view kByFederation =
    "SELECT id, inDate, COALESCE(password_hash, ''), blocked, block_reason FROM accounts WHERE federation_id = ?";
constexpr std::string_view kByKey =
    "SELECT id, inDate, COALESCE(password_hash, ''), blocked, block_reason FROM accounts WHERE inDate = ?";

// Throws instead of returning an answer, so it must run where the caller turns a Refusal into a
// reply. Both ends are allowed: 6 and 128 bytes pass, 5 and 129 do not.
void ValidatePassword(std::string_view password) {
    if (password.size() < kMinPasswordBytes || password.size() > kMaxPasswordBytes) {
        throw Refusal(status::kBadRequest, error::kBadParameter,
                      fmt::format("password must have {} to {} bytes", kMinPasswordBytes, kMaxPasswordBytes));
    }
}

// The wait is given twice, in the message for people and as a number in the body for clients that
// schedule the retry.
Answer TooManyFailures(int64_t retryAfter) {
    auto answer = Answer::Error(status::kTooManyRequests, error::kTooManyRequests,
                                fmt::format("too many failed sign-ins; try again in {} s", retryAfter));
    answer.body["retryAfter"] = retryAfter;
    return answer;
}

// Used when the limiter is busy or the password pool takes no more work. It differs from
// TooManyFailures in that the caller's own failures are not the cause, hence the fixed one second
// wait.
Answer PasswordChecksBusy() {
    auto answer = Answer::Error(status::kUnavailable, error::kUnavailable, "too many sign-ins at once; try again");
    answer.body["retryAfter"] = 1;
    return answer;
}

}  // namespace

AccountsModule::AccountsModule() = default;

// Stops the workers before any member is destroyed, because pool jobs, limiter callbacks and the
// news handlers all hold this.
AccountsModule::~AccountsModule() { Stop(); }

// The pointers are null until Register has made them, and sessionNews_ stays null without Redis,
// so a module that was never registered can be stopped too.
void AccountsModule::Stop() {
    // Tries waiting for others' checks are answered first: those checks end no more once the pool stops.
    if (limiter_) limiter_->Stop();
    if (passwords_) passwords_->Stop();
    if (sessionNews_) sessionNews_->Stop();
}

// Hash of a random token that is not kept, made with the same cost setting as real passwords so
// that verifying against it takes as long. The first caller computes it; callers arriving
// meanwhile wait in call_once and then share the result, which does not change afterwards.
const std::string& AccountsModule::DummyHash() {
    std::call_once(dummyOnce_, [this] {
        dummyHash_ = HashPassword(NewSessionToken(), context_->settings.passwordCost);
        if (onPassword_) onPassword_(PasswordStep::DummyMade, dummyHash_);
    });
    return dummyHash_;
}

void AccountsModule::Register(Service& service) {
    // Set first: the dummy hash job, EnsureOperators and the handlers all go through this pointer.
    context_ = &service.context();
    limiter_ = std::make_unique<SignInLimiter>(context_->settings.signInLimits, context_->clock, context_->redis,
                                               context_->settings.redisPrefix);
    passwords_ = std::make_unique<PasswordPool>(context_->settings.passwordThreads,
                                                static_cast<std::size_t>(context_->settings.passwordQueue));
    // Made at once off the I/O threads, so that the first unknown id costs no more than any other.
    passwords_->Submit([this] { DummyHash(); });
    // The tables must exist before the id setup and EnsureOperators below use them.
    service.store().Migrate(kSchema);
    service.KeepIdsAfterStored("accounts", "inDate");
    // Grant treats the highest grant_id as the newest, so ids given out after a restart have to
    // sort after the stored ones, or the limit would drop the wrong grants.
    service.KeepIdsAfterStored("grants", "grant_id");
    EnsureOperators();
    // From here on the service can call Check on this module for session tokens, so the module has
    // to outlive the calls that use it.
    context_->authenticator = this;
    if (redis::Client* shared = context_->redis) {
        // Sessions are remembered per instance: a logout, a block or a changed nickname on one instance must
        // end what every other one remembers of the account at once, not at its recheck.
        sessionNews_ = std::make_unique<SessionNews>(
            *shared, context_->settings.redisPrefix + "sessions",
            [this](std::string_view kind, std::string_view value) { HearOtherInstances(kind, value); },
            [this] {
                // News missed while Redis was away: nothing remembered may be trusted.
                std::lock_guard lock(cacheMutex_);
                // Clearing alone would not do: a Check that read the store before this point could
                // still put its old result into the emptied cache. The new generation makes it
                // skip that.
                ++cacheGeneration_;
                cache_.clear();
            });
        sessionNews_->Start();
    }
    auto& r = service.router();
    r.Register(op::kSignInFederation, Access::Public, [this](const Call& c) { return SignInFederation(c); });
    // The two password routes are asynchronous because hashing runs on the pool; the reply is
    // handed along and called from there.
    r.RegisterAsync(op::kSignUp, Access::Public, [this](const Call& c, Reply reply) { SignUp(c, std::move(reply)); });
    r.RegisterAsync(op::kSignIn, Access::Public, [this](const Call& c, Reply reply) { SignIn(c, std::move(reply)); });
    r.Register(op::kSignInToken, Access::Public, [this](const Call& c) { return SignInWithRefreshToken(c); });
    // Both operations share one handler, so either of them spends the refresh token it is given.
    r.Register(op::kRefreshToken, Access::Public, [this](const Call& c) { return SignInWithRefreshToken(c); });
    r.Register(op::kLogout, Access::Account, [this](const Call& c) { return Logout(c); });
    r.Register(op::kUserInfo, Access::Account, [this](const Call& c) { return UserInfo(c); });
    r.Register(op::kNicknameCheck, Access::Account, [this](const Call& c) { return NicknameCheck(c); });
    r.Register(op::kNicknameUpdate, Access::Account, [this](const Call& c) { return NicknameUpdate(c); });
    r.Register(op::kOperatorBlock, Access::Operator, [this](const Call& c) { return Block(c); });
}

// Runs on each Register, so a hash changed in the settings replaces the stored one. An existing
// account with the login id is promoted and keeps its key and data; otherwise a new account is
// inserted.
void AccountsModule::EnsureOperators() {
    for (const auto& entry : context_->settings.operators) {
        // Named copies: the lambda below cannot capture structured bindings on every compiler we build with.
        const auto& id = entry.first;
        const auto& hash = entry.second;
        // rfind with position 0 is a prefix test. One bad entry is logged and skipped, so the
        // remaining operators are still set up.
        if (!protocol::IsLoginId(id) || hash.rfind("$argon2id$", 0) != 0) {
            engine::Log::Error("Operator {} is skipped: it needs a valid id and an Argon2id hash", id);
            continue;
        }
        context_->store.Write([&](db::Connection& db) {
            auto update = db.Cached("UPDATE accounts SET password_hash = ?, is_operator = 1 WHERE login_id = ?");
            update->Bind(1, hash).Bind(2, id).Run();
            // Changes counts matched rows even when the values stay the same, so an operator
            // already up to date does not fall through to the insert.
            if (db.Changes() > 0) return;
            auto insert = db.Cached(
                "INSERT INTO accounts(inDate, login_id, password_hash, is_operator, created_at) VALUES(?, ?, ?, 1, ?)");
            insert->Bind(1, context_->ids.Next()).Bind(2, id).Bind(3, hash);
            insert->Bind(4, FormatUtc(context_->clock.Now())).Run();
        });
    }
}

// The cache is keyed by token hash, so finding an account's sessions means walking all of it under
// the exclusive lock. The generation goes up even when nothing is found, because a Check may be
// holding a row it read before the change and has not cached yet.
void AccountsModule::DropCached(int64_t accountId) {
    std::lock_guard lock(cacheMutex_);
    ++cacheGeneration_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        it = it->second.session.accountId == accountId ? cache_.erase(it) : std::next(it);
    }
}

// Waits for the commit on purpose. Dropping earlier would let a Check read the old row, see the
// already raised generation and cache the outdated session again.
void AccountsModule::InvalidateSessions(int64_t accountId) {
    context_->store.AfterCommit([this, accountId] {
        DropCached(accountId);
        TellOtherInstances("cache", std::to_string(accountId));
    });
}

// Does nothing without Redis, where sessionNews_ was never made.
void AccountsModule::TellOtherInstances(std::string_view kind, const std::string& value) {
    if (sessionNews_) sessionNews_->Tell(kind, value);
}

// Acts on this instance only, through DropCached and the listeners. Calling InvalidateSessions or
// SessionsEnded here would send the news out again and instances would echo each other. Unknown
// kinds are ignored.
void AccountsModule::HearOtherInstances(std::string_view kind, std::string_view value) {
    if (kind == "cache") {
        // strtoll needs a terminated string, which a string_view does not promise, hence the copy.
        DropCached(std::strtoll(std::string(value).c_str(), nullptr, 10));
    } else if (kind == "ended") {
        const std::string accountKey(value);
        for (const auto& listener : sessionsEnded_) listener(accountKey);
    }
}

// Answers with a Session or with the refusal to send. A cache hit needs only the shared lock; a
// miss or stale entry reads grant and account in one join and caches the result. Refusals are not
// cached, so an unblocked account gets through on its next call.
std::variant<Session, Answer> AccountsModule::Check(std::string_view token) {
    // The length is bounded before hashing, so an oversized token costs no hash and no query.
    if (token.size() > 256) return Answer::Error(status::kUnauthorized, error::kUnauthorized, "invalid session token");
    std::string hash = HashToken(token);
    const TimePoint at = context_->clock.Now();
    const int64_t now = UnixSeconds(at);
    // Past its recheck time a remembered session is read again: a change another instance could not tell of
    // (Redis away or stalled) holds here within that time.
    auto stale = [&](const CachedSession& c) { return c.accessExpires < now || at >= c.recheckAt; };
    uint64_t generation = 0;
    // The shared lock does not allow erasing, so a stale entry is only noted here and removed
    // below under the exclusive lock.
    bool dropStale = false;
    std::optional<Session> remembered;
    {
        std::shared_lock lock(cacheMutex_);
        auto it = cache_.find(hash);
        if (it != cache_.end()) {
            if (!stale(it->second)) remembered = it->second.session;
            dropStale = !remembered;
        }
        // Taken before the store is read. If a logout raises it from 7 to 8 while the query runs,
        // the comparison with 7 further down fails and the row, perhaps already outdated, is not
        // remembered.
        generation = cacheGeneration_;
    }
    // The session was copied out, so NoteSeen, which may write to the store, runs without holding
    // the cache lock.
    if (remembered) {
        NoteSeen(remembered->accountId);
        return *remembered;
    }
    if (dropStale) {
        std::lock_guard lock(cacheMutex_);
        // Another check may have dropped or renewed it meanwhile.
        if (auto it = cache_.find(hash); it != cache_.end() && stale(it->second)) cache_.erase(it);
        generation = cacheGeneration_;
    }
    int64_t expires = 0;
    auto checked = context_->store.Read([&](db::Connection& db) -> std::variant<Session, Answer> {
        auto q = db.Cached(
            "SELECT g.grant_id, g.access_expires, a.id, a.inDate, COALESCE(a.nickname, ''), a.is_operator, "
            "a.blocked, a.block_reason FROM grants g JOIN accounts a ON a.id = g.account_id WHERE g.access_hash = ?");
        q->Bind(1, hash);
        if (!q->Step()) return Answer::Error(status::kUnauthorized, error::kUnauthorized, "invalid session token");
        expires = q->Int64(1);
        // A token is still good in the second it expires: with access_expires 1000 it passes at
        // 1000 and is refused at 1001. The stale test above draws the same line.
        if (expires < now) return Answer::Error(status::kUnauthorized, error::kUnauthorized, "session expired");
        // A block leaves the grants in place, so the player gets the ban answer with its reason
        // here instead of an invalid token.
        if (q->Int64(6) != 0) return BlockedAnswer(q->TextView(7));
        Session s;
        s.grantId = q->Text(0);
        s.accountId = q->Int64(2);
        s.accountKey = q->Text(3);
        s.nickname = q->Text(4);
        s.isOperator = q->Int64(5) != 0;
        return s;
    });
    if (auto* session = std::get_if<Session>(&checked)) {
        {
            std::lock_guard lock(cacheMutex_);
            constexpr std::size_t kMaxCachedSessions = 100000;
            // Bounds the memory by starting over instead of tracking which entries are old. The
            // cost is one store read for each session still in use.
            if (cache_.size() >= kMaxCachedSessions) cache_.clear();
            if (generation == cacheGeneration_) {
                // The recheck time counts from the start of this call, before the store was read,
                // so time spent on the query does not lengthen it.
                cache_[hash] = CachedSession{*session, expires,
                                             at + std::chrono::seconds(context_->settings.sessionRecheckSeconds)};
            }
        }
        NoteSeen(session->accountId);
    }
    return checked;
}

// Keeps last_login fresh without a write per call: an account is written at most once per
// kSeenEverySeconds unless seen_ is cleared. An account not in the map starts at 0, so its first
// call is recorded.
void AccountsModule::NoteSeen(int64_t accountId) {
    const auto now = context_->clock.Now();
    const int64_t nowUnix = UnixSeconds(now);
    {
        std::lock_guard lock(seenMutex_);
        constexpr std::size_t kMaxSeen = 100000;
        if (seen_.size() >= kMaxSeen) seen_.clear();
        int64_t& last = seen_[accountId];
        if (nowUnix - last < kSeenEverySeconds) return;
        // Set before the write, so parallel calls of the same account return early instead of
        // writing too. If the write fails, the next try comes after a full interval.
        last = nowUnix;
    }
    try {
        context_->store.Write([&](db::Connection& db) {
            auto touch = db.Cached("UPDATE accounts SET last_login = ? WHERE id = ?");
            touch->Bind(1, FormatUtc(now)).Bind(2, accountId).Run();
        });
    } catch (const std::exception& e) {
        engine::Log::Debug("The last call of account {} was not recorded: {}", accountId, e.what());
    }
}

// Creates the token pair and its grant, and is the last step of each sign-in path; callers have
// already checked the password or token and any block. The plain tokens exist only in the answer,
// the store gets their hashes.
Answer AccountsModule::Grant(int64_t accountId, int statusCode) {
    std::string access = NewSessionToken();
    std::string refresh = NewSessionToken();
    auto now = context_->clock.Now();
    int64_t nowUnix = UnixSeconds(now);
    std::string grantId = context_->ids.Next();
    std::string key = context_->store.Write([&](db::Connection& db) {
        // Expired grants and grants beyond the per-account limit go.
        auto prune = db.Cached("DELETE FROM grants WHERE account_id = ? AND refresh_expires < ?");
        prune->Bind(1, accountId).Bind(2, nowUnix).Run();
        auto excess = db.Cached(
            "DELETE FROM grants WHERE account_id = ?1 AND grant_id NOT IN (SELECT grant_id FROM grants "
            "WHERE account_id = ?1 ORDER BY grant_id DESC LIMIT ?2)");
        // Leaves one place for the grant inserted next: with 8 allowed, the 7 newest stay and the
        // insert makes 8. Counting after the expired ones are gone keeps dead grants from being
        // ranked with live ones.
        excess->Bind(1, accountId).Bind(2, kMaxGrantsPerAccount - 1).Run();
        auto insert = db.Cached(
            "INSERT INTO grants(grant_id, account_id, access_hash, access_expires, refresh_hash, refresh_expires) "
            "VALUES(?, ?, ?, ?, ?, ?)");
        insert->Bind(1, grantId).Bind(2, accountId).Bind(3, HashToken(access));
        insert->Bind(4, nowUnix + context_->settings.accessTokenSeconds).Bind(5, HashToken(refresh));
        insert->Bind(6, nowUnix + context_->settings.refreshTokenSeconds).Run();
        auto touch = db.Cached("UPDATE accounts SET last_login = ? WHERE id = ?");
        touch->Bind(1, FormatUtc(now)).Bind(2, accountId).Run();
        auto k = db.Cached("SELECT inDate FROM accounts WHERE id = ?");
        k->Bind(1, accountId);
        return k->Step() ? k->Text(0) : std::string();
    });
    // The pruning above may have deleted a grant whose session is still cached; without this its
    // access token would keep working until the recheck.
    InvalidateSessions(accountId);
    {
        // The sign-in has just moved last_login.
        std::lock_guard lock(seenMutex_);
        // Saves NoteSeen from writing the same time again on the first call with the new token.
        seen_[accountId] = nowUnix;
    }
    return Answer::Success({{"access_token", access}, {"refresh_token", refresh}, {"gamerInDate", key}}, statusCode);
}

// Finds or creates the account of a verified identity, so there is no separate sign-up. The status
// tells the two apart: created for a new account, ok for a known one.
Answer AccountsModule::SignInFederation(const Call& call) {
    std::string token = RequireString(call.body, "token", 4096);
    // Without a key no token can be verified, so the route refuses before looking at the token.
    if (context_->settings.identityKey.empty()) {
        return Answer::Error(status::kUnavailable, error::kUnavailable, "federated sign-in is not configured");
    }
    auto claims =
        protocol::VerifyIdentityToken(token, context_->settings.identityKey, UnixSeconds(context_->clock.Now()));
    if (!claims) return Answer::Error(status::kUnauthorized, error::kUnauthorized, "invalid identity token");
    std::string federationId = "gpgs:" + claims->playerId;
    bool created = false;
    // Lookup and insert share one write, so two first sign-ins of the same player end with one
    // account: the second finds the row of the first.
    auto account = context_->store.Write([&](db::Connection& db) {
        auto found = ReadAccount(db, kByFederation, federationId);
        if (found) return *found;
        auto insert = db.Cached("INSERT INTO accounts(inDate, federation_id, created_at) VALUES(?, ?, ?)");
        insert->Bind(1, context_->ids.Next()).Bind(2, federationId).Bind(3, FormatUtc(context_->clock.Now())).Run();
        created = true;
        return *ReadAccount(db, kByFederation, federationId);
    });
    if (account.blocked) return BlockedAnswer(account.blockReason);
    return Grant(account.id, created ? status::kCreated : status::kOk);
}

// Cheap checks run on the calling thread and the hashing on the pool.
void AccountsModule::SignUp(const Call& call, Reply reply) {
    std::string id = RequireString(call.body, "id", 64);
    std::string password = RequireString(call.body, "password", kMaxPasswordBytes);
    if (!protocol::IsLoginId(id)) {
        return reply(Answer::Error(status::kBadRequest, error::kBadParameter, "id is not valid"));
    }
    ValidatePassword(password);
    // The job captures a copy of reply, not a moved one, because reply is still needed below when
    // the queue is full. Exceptions are turned into an answer inside the job, since no caller is
    // left there to catch them.
    bool queued = passwords_->Submit([this, id = std::move(id), password = std::move(password), reply]() {
        Answer answer;
        try {
            answer = CreateAccount(id, password);
        } catch (...) {
            answer = AnswerForException(op::kSignUp);
        }
        reply(std::move(answer));
    });
    if (!queued) reply(PasswordChecksBusy());
}

// Runs on a pool thread. Hashing comes before the write so that its cost does not hold the store's
// writer; the price is a wasted hash when the id turns out to be taken.
Answer AccountsModule::CreateAccount(const std::string& id, const std::string& password) {
    std::string hash = HashPassword(password, context_->settings.passwordCost);
    if (hash.empty()) return Answer::Error(status::kUnavailable, error::kUnavailable, "cannot hash the password now");
    std::optional<int64_t> accountId = context_->store.Write([&](db::Connection& db) -> std::optional<int64_t> {
        // Checked in the same write as the insert, so two sign-ups for one id give one account and
        // one conflict answer, not a constraint error.
        if (ReadAccount(db, kByLogin, id)) return std::nullopt;
        auto insert = db.Cached("INSERT INTO accounts(inDate, login_id, password_hash, created_at) VALUES(?, ?, ?, ?)");
        insert->Bind(1, context_->ids.Next()).Bind(2, id).Bind(3, hash).Bind(4, FormatUtc(context_->clock.Now()));
        insert->Run();
        return db.LastInsertRowId();
    });
    if (!accountId) return Answer::Error(status::kConflict, error::kDuplicated, "id already exists");
    return Grant(*accountId, status::kCreated);
}

// A try goes through the limiter, then the pool, then CheckPassword. Once Begin admits it, it must
// be ended exactly once, by Finished in CheckPassword or by Abandoned here.
void AccountsModule::SignIn(const Call& call, Reply reply) {
    std::string id = RequireString(call.body, "id", 64);
    std::string password = RequireString(call.body, "password", kMaxPasswordBytes);
    std::string address(call.clientAddress);
    // A locked id or address is refused before any hashing, so a flood of wrong passwords costs next to nothing.
    limiter_->Begin(id, address,
                    [this, id, password = std::move(password), address, reply](SignInLimiter::Verdict verdict) {
                        using Kind = SignInLimiter::Verdict::Kind;
                        if (verdict.kind == Kind::Locked) return reply(TooManyFailures(verdict.seconds));
                        if (verdict.kind == Kind::Busy) return reply(PasswordChecksBusy());
                        // Handed back to the limiter with Finished or Abandoned, so it has to
                        // travel with the try.
                        const bool shared = verdict.shared;
                        bool queued = passwords_->Submit([this, id, password, address, shared, reply]() {
                            Answer answer;
                            bool counted = false;
                            try {
                                answer = CheckPassword(id, password, address, shared, counted);
                            } catch (...) {
                                // Only when Finished has not run. If the store read throws,
                                // counted is false and the try is given up; if Grant throws after
                                // the password matched, the try is already counted and must not be
                                // ended twice.
                                if (!counted) limiter_->Abandoned(id, address, shared);
                                answer = AnswerForException(op::kSignIn);
                            }
                            reply(std::move(answer));
                        });
                        if (!queued) {
                            // The pool refused the job, so no password was checked; the admitted
                            // try is given back and does not count as a wrong password.
                            limiter_->Abandoned(id, address, shared);
                            reply(PasswordChecksBusy());
                        }
                    });
}

// Sets counted as soon as the limiter knows the result, which tells SignIn whether the try still
// has to be abandoned if something throws.
Answer AccountsModule::CheckPassword(const std::string& id, const std::string& password, const std::string& address,
                                     bool shared, bool& counted) {
    auto account = context_->store.Read([&](db::Connection& db) { return ReadAccount(db, kByLogin, id); });
    bool hasPassword = account && !account->passwordHash.empty();
    // An unknown id is checked against a dummy hash: it costs what a known one costs, so timing tells nothing.
    const std::string& hash = hasPassword ? account->passwordHash : DummyHash();
    if (onPassword_) onPassword_(PasswordStep::Verifying, hash);
    // VerifyPassword stands first so that && cannot skip it for an unknown id. hasPassword then
    // rejects the try whatever the dummy hash answered.
    bool matches = VerifyPassword(hash, password) && hasPassword;
    limiter_->Finished(id, address, matches, shared);
    counted = true;
    if (!matches) return Answer::Error(status::kUnauthorized, error::kUnauthorized, "bad id or password");
    // Asked only after the password matched, so a stranger guessing ids does not learn which
    // accounts are blocked.
    if (account->blocked) return BlockedAnswer(account->blockReason);
    return Grant(account->id, status::kOk);
}

// Trades a refresh token for a new pair. The old grant goes entirely, so the access token issued
// with it ends as well.
Answer AccountsModule::SignInWithRefreshToken(const Call& call) {
    std::string refresh = RequireString(call.body, "refresh_token", 256);
    std::string hash = HashToken(refresh);
    int64_t now = UnixSeconds(context_->clock.Now());
    // The used refresh token is spent: its grant is replaced by a new one.
    int64_t spentFor = 0;
    auto account = context_->store.Write([&](db::Connection& db) -> std::optional<AccountRow> {
        auto q = db.Cached("SELECT account_id, refresh_expires FROM grants WHERE refresh_hash = ?");
        q->Bind(1, hash);
        if (!q->Step()) return std::nullopt;
        int64_t accountId = q->Int64(0);
        // Kept outside the write's result: an expired token returns nothing, yet its grant is
        // deleted and the account's cached sessions must still go.
        spentFor = accountId;
        bool expired = q->Int64(1) < now;
        auto drop = db.Cached("DELETE FROM grants WHERE refresh_hash = ?");
        drop->Bind(1, hash).Run();
        // Only the write that spent the token may grant for it, whatever else read it meanwhile.
        if (expired || db.Changes() != 1) return std::nullopt;
        auto a = db.Cached("SELECT inDate FROM accounts WHERE id = ?");
        a->Bind(1, accountId);
        if (!a->Step()) return std::nullopt;
        return ReadAccount(db, kByKey, a->TextView(0));
    });
    if (spentFor) InvalidateSessions(spentFor);
    if (!account) return Answer::Error(status::kUnauthorized, error::kUnauthorized, "invalid refresh token");
    if (account->blocked) return BlockedAnswer(account->blockReason);
    return Grant(account->id, status::kOk);
}

// Ends only the grant of this session; the account's other devices stay signed in. Their cached
// sessions are dropped too, but are read again from the store on their next call. The listeners
// get the account key, not the grant.
Answer AccountsModule::Logout(const Call& call) {
    context_->store.Write([&](db::Connection& db) {
        auto drop = db.Cached("DELETE FROM grants WHERE grant_id = ?");
        drop->Bind(1, call.session->grantId).Run();
    });
    InvalidateSessions(call.session->accountId);
    SessionsEnded(call.session->accountKey);
    return Answer::Success();
}

// Listeners run after the commit, so they do not act on a write that is rolled back. This
// instance's listeners are called first, then other instances hear of it and call theirs.
void AccountsModule::SessionsEnded(const std::string& accountKey) {
    context_->store.AfterCommit([this, accountKey] {
        for (const auto& listener : sessionsEnded_) listener(accountKey);
        TellOtherInstances("ended", accountKey);
    });
}

// Reads the nickname from the store, not from the session, which may be a remembered copy. A
// missing nickname is sent as JSON null, and an account with a login id is reported as
// "customSignUp", any other as "google".
Answer AccountsModule::UserInfo(const Call& call) {
    const Session& s = *call.session;
    return context_->store.Read([&](db::Connection& db) {
        auto q = db.Cached("SELECT nickname, login_id IS NOT NULL, created_at FROM accounts WHERE id = ?");
        q->Bind(1, s.accountId);
        if (!q->Step()) return Answer::Error(status::kNotFound, error::kNotFound, "account not found");
        json row = {{"nickname", q->IsNull(0) ? json(nullptr) : json(q->Text(0))},
                    {"inDate", s.accountKey},
                    {"gamerId", s.accountKey},
                    {"subscriptionType", q->Int64(1) ? "customSignUp" : "google"},
                    {"countryCode", "KR"},
                    {"createdAt", q->Text(2)}};
        return Answer::Success({{"row", std::move(row)}});
    });
}

// Only a preview: nothing is reserved, so the name can be taken before NicknameUpdate runs. The
// caller's own id is left out, so its current name counts as free.
Answer AccountsModule::NicknameCheck(const Call& call) {
    std::string nickname = RequireString(call.body, "nickname", 256);
    if (!protocol::IsValidNickname(nickname)) {
        return Answer::Error(status::kBadRequest, error::kBadParameter, "nickname is not valid");
    }
    bool taken = context_->store.Read([&](db::Connection& db) {
        auto q = db.Cached("SELECT id FROM accounts WHERE nickname = ? AND id <> ?");
        q->Bind(1, nickname).Bind(2, call.session->accountId);
        return q->Step();
    });
    if (taken) return Answer::Error(status::kConflict, error::kDuplicated, "nickname is already in use");
    return Answer::Success();
}

Answer AccountsModule::NicknameUpdate(const Call& call) {
    std::string nickname = RequireString(call.body, "nickname", 256);
    if (!protocol::IsValidNickname(nickname)) {
        return Answer::Error(status::kBadRequest, error::kBadParameter, "nickname is not valid");
    }
    bool updated = context_->store.Write([&](db::Connection& db) {
        // Repeats the test of NicknameCheck inside the write, where no other update can come
        // between test and change. Leaving out the own account lets a player change only the case,
        // "fox" to "Fox".
        auto taken = db.Cached("SELECT id FROM accounts WHERE nickname = ? AND id <> ?");
        taken->Bind(1, nickname).Bind(2, call.session->accountId);
        if (taken->Step()) return false;
        auto q = db.Cached("UPDATE accounts SET nickname = ? WHERE id = ?");
        q->Bind(1, nickname).Bind(2, call.session->accountId).Run();
        return true;
    });
    // Session carries the nickname, so remembered copies would go on showing the old one.
    InvalidateSessions(call.session->accountId);
    if (!updated) return Answer::Error(status::kConflict, error::kDuplicated, "nickname is already in use");
    return Answer::Success();
}

// Blocks or unblocks by account key; without "blocked" in the body it blocks. The reason is
// overwritten each time, so unblocking without one clears the old text.
Answer AccountsModule::Block(const Call& call) {
    std::string key = RequireString(call.body, "inDate", 64);
    bool blocked = OptionalBool(call.body, "blocked", true);
    std::string reason = OptionalString(call.body, "reason", 200).value_or("");
    std::optional<int64_t> accountId = context_->store.Write([&](db::Connection& db) -> std::optional<int64_t> {
        auto q = db.Cached("UPDATE accounts SET blocked = ?, block_reason = ? WHERE inDate = ?");
        q->Bind(1, blocked ? 1 : 0).Bind(2, reason).Bind(3, key).Run();
        // Zero means no such key. Blocking an account that is already blocked still matches its
        // row, so it succeeds and can update the reason.
        if (db.Changes() == 0) return std::nullopt;
        auto id = db.Cached("SELECT id FROM accounts WHERE inDate = ?");
        id->Bind(1, key);
        return id->Step() ? std::optional<int64_t>(id->Int64(0)) : std::nullopt;
    });
    if (!accountId) return Answer::Error(status::kNotFound, error::kNotFound, "account not found");
    InvalidateSessions(*accountId);
    // Unblocking ends no session, so the listeners are told only of a block. The cache is dropped
    // in both cases, so that Check reads the new state.
    if (blocked) SessionsEnded(key);
    engine::Log::Info("Account {} {}", key, blocked ? "blocked" : "unblocked");
    return Answer::Success();
}

// Ignores ASCII case through the column's collation. Gives the public key, not the internal row
// id, and nothing when no account has the name.
std::optional<std::string> AccountsModule::AccountKeyByNickname(std::string_view nickname) {
    return context_->store.Read([&](db::Connection& db) -> std::optional<std::string> {
        auto q = db.Cached("SELECT inDate FROM accounts WHERE nickname = ?");
        q->Bind(1, nickname);
        if (!q->Step()) return std::nullopt;
        return q->Text(0);
    });
}

}  // namespace server
