/*
 * Sends named operations to the service as JSON posts and keeps the account's tokens in step with
 * the answers. Call does this on the calling thread; Enqueue leaves it to a worker thread with its
 * own connection, and Poll later runs the handlers on the thread that calls it. Both paths go
 * through Exchange and then AfterCall. queueMutex_ guards the deferred items and their counters,
 * tokenMutex_ guards the tokens, and the two are never held together. Initialize must succeed
 * first; before that, both paths give a 503 result.
 */
#include "platform/backend/backend_client.hpp"

#include <fmt/format.h>

#include <charconv>
#include <chrono>
#include <fstream>
#include <random>

#include "engine/app/atomic_file.hpp"
#include "engine/log/log.hpp"
#include "protocol/answer.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/json_body.hpp"
#include "protocol/operations.hpp"

namespace platform {

using nlohmann::json;
namespace op = protocol::op;

namespace {

constexpr std::string_view kNotInitialized = "the backend client is not initialised";

// Failures found on this side use the same HTTP-style codes as the service's answers, so callers
// handle one kind of result.
BackendResult Failure(std::string_view status, std::string_view code, std::string message) {
    BackendResult r;
    r.success = false;
    r.statusCode = std::string(status);
    r.errorCode = std::string(code);
    r.message = std::move(message);
    return r;
}

// Serves two decisions: these operations get no idempotency key, and AfterCall takes new tokens
// from their answers.
bool IsSignInOperation(std::string_view operation) {
    return operation == op::kSignInFederation || operation == op::kSignIn || operation == op::kSignUp ||
           operation == op::kSignInToken || operation == op::kRefreshToken;
}

// A missing key, a value that is not a string and a body that is not an object all read as empty,
// which the callers treat as absent.
std::string TextOf(const json& j, const char* key) {
    if (!j.is_object()) return {};
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The whole text has to be a number: "401" gives 401, while "401x" and an empty code give 0.
int BackendResult::StatusNumber() const {
    int value = 0;
    auto [ptr, ec] = std::from_chars(statusCode.data(), statusCode.data() + statusCode.size(), value);
    if (ec != std::errc() || ptr != statusCode.data() + statusCode.size()) return 0;
    return value;
}

std::string BackendResult::ToString() const {
    return fmt::format("statusCode : {}, errorCode : {}, message : {}", statusCode, errorCode, message);
}

// Adds one action to the list and returns the list, so calls can be chained. The array keeps the
// order of the calls, and nothing is sent until the list is handed to WriteTransaction or
// EnqueueTransaction.
TransactionList& TransactionList::Insert(std::string_view table, json columns) {
    actions_.push_back({{"action", "insert"}, {"table", table}, {"columns", std::move(columns)}});
    return *this;
}

TransactionList& TransactionList::Update(std::string_view table, std::string_view inDate, json columns) {
    actions_.push_back({{"action", "update"}, {"table", table}, {"inDate", inDate}, {"columns", std::move(columns)}});
    return *this;
}

TransactionList& TransactionList::Delete(std::string_view table, std::string_view inDate) {
    actions_.push_back({{"action", "delete"}, {"table", table}, {"inDate", inDate}});
    return *this;
}

BackendClient::BackendClient() {
    std::random_device device;
    std::uniform_int_distribution<uint32_t> word;
    // Three random 32-bit words, 24 hex digits in all, tell this client's keys from those another
    // client makes in the same microsecond.
    keySuffix_ = fmt::format("-{:08x}{:08x}{:08x}-", word(device), word(device), word(device));
}

std::string BackendClient::NewIdempotencyKey(std::string_view operation) {
    // Sign-ins are answered after a password check off the request path, where no key is kept: they are sent once.
    if (IsSignInOperation(operation) || protocol::IsReadOperation(operation)) return {};
    // The time comes first, so that the keys of every client arrive at the service in about the order they sort
    // in: the service keeps them in that order and appends instead of writing one page per client.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Padding to 14 hex digits makes text order equal time order. The counter separates keys made
    // within one microsecond, ending in -1 and -2 for the first two; it is atomic because keys can
    // be made on several threads, and relaxed order is enough since only uniqueness matters.
    return fmt::format("{:014x}{}{}", micros, keySuffix_, keyCount_.fetch_add(1, std::memory_order_relaxed) + 1);
}

BackendClient::~BackendClient() {
    {
        // The flag is set under the mutex so that the worker cannot miss the wake-up between
        // testing its condition and going to sleep. The join waits for an exchange already
        // running; items still waiting are dropped and their handlers do not run.
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueReady_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Both checks come before the first change to a member, so a refused call leaves an already
// running client as it was.
BackendResult BackendClient::Initialize(BackendClientOptions options) {
    auto address = ServiceAddress::Parse(options.url);
    if (!address) {
        return Failure("400", protocol::error::kBadParameter, "the service address is not an http:// or https:// URL");
    }
    if (worker_.joinable()) {
        return Failure("409", protocol::error::kDuplicated, "the backend client is already initialised");
    }
    options_ = std::move(options);
    address->extraTrust = extraTrust_;
    address_ = *address;
    // This connection serves Call; the worker opens another from the same address and timeout.
    mainConnection_ = std::make_unique<HttpConnection>(*address_, options_.timeout);
    {
        std::lock_guard lock(tokenMutex_);
        refreshToken_ = LoadRefreshToken();
    }
    // Started last, because the worker reads the address and options without a lock and they must
    // be complete by then.
    worker_ = std::thread([this] { WorkerLoop(); });
    BackendResult ok;
    ok.success = true;
    ok.statusCode = "200";
    ok.json = json::object();
    return ok;
}

bool BackendClient::IsInitialized() const { return mainConnection_ != nullptr; }

// Turns an HTTP reply into a result. Check `success` and not just the status: a 200 whose body is
// not a JSON object keeps statusCode "200" but fails as MalformedAnswer.
BackendResult ReadAnswer(std::string_view operation, const HttpReply& reply) {
    BackendResult r;
    r.statusCode = std::to_string(reply.status);
    bool ok = reply.status >= 200 && reply.status < 300;
    // An empty body counts as an empty object, so a bare 204 is a success and not a malformed
    // answer.
    auto parsed = reply.body.empty() ? protocol::ParsedBody{json::object()} : protocol::ParseBody(reply.body);
    if (!parsed.Ok() || !parsed.value.is_object()) {
        engine::Log::Warning("The service answered {} with a malformed body", operation);
        r.success = false;
        r.errorCode = "MalformedAnswer";
        r.message = "the service's answer could not be read";
        r.json = nullptr;
        return r;
    }
    r.success = ok;
    if (!ok) {
        r.errorCode = protocol::ErrorCodeOf(parsed.value);
        r.message = protocol::MessageOf(parsed.value);
    }
    r.json = std::move(parsed.value);
    return r;
}

// One round trip, used by both the calling thread and the worker. The token is copied under the
// lock and the lock released before the post, so a slow network does not block other threads that
// need the tokens.
BackendResult BackendClient::Exchange(HttpConnection& connection, std::string_view operation, const json& body,
                                      const std::string& idempotencyKey) {
    std::string token;
    {
        std::lock_guard lock(tokenMutex_);
        token = accessToken_;
    }
    std::string error;
    // A repeat is acceptable if the key lets the service recognise it or the operation only reads.
    // Sign-ins have no key and so are not resent.
    const Resend resend =
        !idempotencyKey.empty() || protocol::IsReadOperation(operation) ? Resend::Allowed : Resend::Never;
    // Invalid UTF-8 in a string is replaced during the dump; the default handling would throw.
    auto reply = connection.Post(protocol::PathOf(operation), body.dump(-1, ' ', false, json::error_handler_t::replace),
                                 token, error, idempotencyKey, resend);
    if (!reply) {
        // A timeout is recognised by the wording of the connection's error text, so that wording
        // matters here. It gives 408 and other connection failures 503, both with the same error
        // code.
        bool timedOut = error.find("timed out") != std::string::npos || error.find("timeout") != std::string::npos;
        return Failure(timedOut ? "408" : "503", protocol::error::kUnavailable,
                       fmt::format("the service cannot be reached: {}", error));
    }
    return ReadAnswer(operation, *reply);
}

// Applies a result to the tokens, and runs on the calling thread or the worker. `refreshUsed` is
// the refresh token the request carried, or empty if it had none.
void BackendClient::AfterCall(std::string_view operation, const BackendResult& result, const std::string& refreshUsed) {
    if (IsSignInOperation(operation)) {
        if (result.success) {
            std::string access = TextOf(result.json, "access_token");
            std::string refresh = TextOf(result.json, "refresh_token");
            // The tokens are replaced as a pair: an answer with just one of them leaves the old
            // pair in place.
            if (access.empty() || refresh.empty()) return;
            {
                std::lock_guard lock(tokenMutex_);
                accessToken_ = access;
                refreshToken_ = refresh;
                accountKey_ = TextOf(result.json, "gamerInDate");
            }
            // The file is written after the lock is released, from the local copy.
            StoreRefreshToken(refresh);
        } else if ((operation == op::kSignInToken || operation == op::kRefreshToken) && result.StatusNumber() == 401) {
            // A spent or revoked stored token is of no further use.
            std::lock_guard lock(tokenMutex_);
            // Another sign-in may have finished in the meantime: if this request sent token A and
            // the client now holds B, a 401 for A must not erase B.
            if (refreshToken_ == refreshUsed) refreshToken_.clear();
        }
    } else if (operation == op::kLogout && result.success) {
        {
            std::lock_guard lock(tokenMutex_);
            accessToken_.clear();
            refreshToken_.clear();
            accountKey_.clear();
        }
        // An empty token removes the stored file, so the next start does not find a token to sign
        // in with.
        StoreRefreshToken({});
    }
}

// Blocks the calling thread until the answer arrives or the connection gives up. The tokens are
// already updated when it returns.
BackendResult BackendClient::Call(std::string_view operation, const json& body) {
    if (!mainConnection_) return Failure("503", protocol::error::kUnavailable, std::string(kNotInitialized));
    std::string refreshUsed = TextOf(body, "refresh_token");
    auto result = Exchange(*mainConnection_, operation, body, NewIdempotencyKey(operation));
    AfterCall(operation, result, refreshUsed);
    return result;
}

void BackendClient::Enqueue(std::string_view operation, json body, Handler handler) {
    auto item = std::make_unique<Deferred>();
    item->operation = std::string(operation);
    item->body = std::move(body);
    item->handler = std::move(handler);
    // The key is made once, here, so a resend carries the same one, while enqueueing the same body
    // twice makes two separate operations.
    item->idempotencyKey = NewIdempotencyKey(operation);
    std::lock_guard lock(queueMutex_);
    // Without a worker the item goes straight to the finished list. Its handler then still runs
    // from Poll and not inside this call, so callers see one order of events.
    if (!worker_.joinable()) {
        item->result = Failure("503", protocol::error::kUnavailable, std::string(kNotInitialized));
        item->finishedAfterPoll = polls_;
        finished_.push_back(std::move(item));
        ++inFlight_;
        return;
    }
    waiting_.push_back(std::move(item));
    ++inFlight_;
    queueReady_.notify_one();
}

// Takes one item at a time from the front, so deferred requests go out in the order they were
// enqueued.
void BackendClient::WorkerLoop() {
    HttpConnection connection(*address_, options_.timeout);
    for (;;) {
        std::unique_ptr<Deferred> item;
        {
            std::unique_lock lock(queueMutex_);
            queueReady_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
            // Tested before the queue is touched, so stopping wins over items still waiting.
            if (stopping_) return;
            item = std::move(waiting_.front());
            waiting_.pop_front();
        }
        std::string refreshUsed = TextOf(item->body, "refresh_token");
        item->result = Exchange(connection, item->operation, item->body, item->idempotencyKey);
        // Runs before the item is published, so a sign-in's handler already finds the new tokens
        // in place.
        AfterCall(item->operation, item->result, refreshUsed);
        std::lock_guard lock(queueMutex_);
        item->finishedAfterPoll = polls_;
        finished_.push_back(std::move(item));
    }
}

// Delivers results one Poll later than the first that could see them. An item finished while
// polls_ is 5 is stamped 5; the next Poll compares 5 < 5, keeps it and raises the count to 6, and
// the one after that delivers it.
void BackendClient::Poll() {
    std::vector<std::unique_ptr<Deferred>> ready;
    {
        std::lock_guard lock(queueMutex_);
        for (auto it = finished_.begin(); it != finished_.end();) {
            if ((*it)->finishedAfterPoll < polls_) {
                ready.push_back(std::move(*it));
                it = finished_.erase(it);
            } else {
                ++it;
            }
        }
        ++polls_;
        // The count is unsigned, so the subtraction is capped to keep it from wrapping. It drops
        // before the handlers run, so they no longer count themselves as pending.
        inFlight_ -= std::min(inFlight_, ready.size());
    }
    // Handlers run without the lock, which lets them call Enqueue. A standard exception from one
    // is logged and the rest still run.
    for (auto& item : ready) {
        if (!item->handler) continue;
        try {
            item->handler(item->result);
        } catch (const std::exception& e) {
            engine::Log::Error("A backend result handler for {} failed: {}", item->operation, e.what());
        }
    }
}

// Counts an item from Enqueue until a Poll takes it for delivery, so finished results still
// waiting for their handler are included.
std::size_t BackendClient::PendingDeferred() const {
    std::lock_guard lock(queueMutex_);
    return inFlight_;
}

// Leaves out the finished items: with three in flight and one of them finished, this gives 2.
std::size_t BackendClient::UnansweredDeferred() const {
    std::lock_guard lock(queueMutex_);
    return inFlight_ - std::min(inFlight_, finished_.size());
}

// Tells that an access token is held, not that the service still accepts it.
bool BackendClient::IsSignedIn() const {
    std::lock_guard lock(tokenMutex_);
    return !accessToken_.empty();
}

std::string BackendClient::AccessToken() const {
    std::lock_guard lock(tokenMutex_);
    return accessToken_;
}

std::string BackendClient::AccountKey() const {
    std::lock_guard lock(tokenMutex_);
    return accountKey_;
}

// An empty path in the options turns storing off.
void BackendClient::StoreRefreshToken(const std::string& token) {
    if (options_.tokenFile.empty()) return;
    if (token.empty()) {
        std::error_code ec;
        // The error_code form does not throw, so a file that is already gone is no problem.
        std::filesystem::remove(options_.tokenFile, ec);
        return;
    }
    // A failed write costs only the stored copy: the session goes on with the token in memory.
    if (!engine::AtomicFile::WritePrivate(options_.tokenFile, token)) {
        engine::Log::Warning("Cannot store the sign-in token in {}", options_.tokenFile.string());
    }
}

// Reads the first line. A file that cannot be opened gives an empty token, and a line over 256
// characters is refused.
std::string BackendClient::LoadRefreshToken() const {
    if (options_.tokenFile.empty()) return {};
    std::ifstream in(options_.tokenFile);
    std::string token;
    std::getline(in, token);
    if (token.size() > 256) return {};
    return token;
}

// Returns a body with its own copy of the token, so the lock is not held during the request.
json BackendClient::StoredTokenBody() const {
    std::lock_guard lock(tokenMutex_);
    return {{"refresh_token", refreshToken_}};
}

bool BackendClient::HasStoredToken() const {
    std::lock_guard lock(tokenMutex_);
    return !refreshToken_.empty();
}

BackendResult BackendClient::GetServerTime() { return Call(op::kServerTime); }
BackendResult BackendClient::GetEventList() { return Call(op::kEventList); }

// The JSON library turns a braced list of pairs that each start with a string into an object,
// which is how the bodies below are built.
BackendResult BackendClient::SignInFederation(std::string_view identityToken, std::string_view federation,
                                              std::string_view tag) {
    return Call(op::kSignInFederation, {{"token", identityToken}, {"federation", federation}, {"tag", tag}});
}

BackendResult BackendClient::SignInWithStoredToken() {
    // Answers 401 without using the network when there is nothing to send.
    if (!HasStoredToken()) return Failure("401", protocol::error::kUnauthorized, "no stored sign-in token");
    return Call(op::kSignInToken, StoredTokenBody());
}

// The token is copied now, not when the worker sends it, so a sign-in that finishes in between
// does not change this request.
void BackendClient::EnqueueSignInWithStoredToken(Handler handler) {
    Enqueue(op::kSignInToken, StoredTokenBody(), std::move(handler));
}

BackendResult BackendClient::CustomSignIn(std::string_view id, std::string_view password) {
    return Call(op::kSignIn, {{"id", id}, {"password", password}});
}

BackendResult BackendClient::CustomSignUp(std::string_view id, std::string_view password) {
    return Call(op::kSignUp, {{"id", id}, {"password", password}});
}

BackendResult BackendClient::GetUserInfo() { return Call(op::kUserInfo); }

BackendResult BackendClient::CheckNicknameDuplication(std::string_view nickname) {
    return Call(op::kNicknameCheck, {{"nickname", nickname}});
}

BackendResult BackendClient::UpdateNickname(std::string_view nickname) {
    return Call(op::kNicknameUpdate, {{"nickname", nickname}});
}

BackendResult BackendClient::Logout() { return Call(op::kLogout); }

// On success AfterCall replaces both tokens and rewrites the stored file, so the caller has
// nothing to save.
BackendResult BackendClient::RefreshToken() {
    if (!HasStoredToken()) return Failure("401", protocol::error::kUnauthorized, "no refresh token");
    return Call(op::kRefreshToken, StoredTokenBody());
}

BackendResult BackendClient::GetMyRows(std::string_view table, int limit) {
    return Call(op::kTableMine, {{"table", table}, {"limit", limit}});
}

BackendResult BackendClient::GetRow(std::string_view table, std::string_view inDate, std::string_view owner) {
    json body = {{"table", table}, {"inDate", inDate}};
    // The key is left out, not sent empty, when no owner is given; FindRows does the same.
    if (!owner.empty()) body["owner"] = owner;
    return Call(op::kTableGet, body);
}

BackendResult BackendClient::FindRows(std::string_view table, std::string_view column, const json& value, int limit,
                                      std::string_view owner) {
    json body = {{"table", table}, {"column", column}, {"value", value}, {"limit", limit}};
    if (!owner.empty()) body["owner"] = owner;
    return Call(op::kTableFind, body);
}

BackendResult BackendClient::GetRowsByOwner(std::string_view table, std::string_view owner, int limit) {
    return Call(op::kTableByOwner, {{"table", table}, {"owner", owner}, {"limit", limit}});
}

BackendResult BackendClient::InsertRow(std::string_view table, const json& columns) {
    return Call(op::kTableInsert, {{"table", table}, {"columns", columns}});
}

BackendResult BackendClient::UpdateRow(std::string_view table, std::string_view inDate, const json& columns) {
    return Call(op::kTableUpdate, {{"table", table}, {"inDate", inDate}, {"columns", columns}});
}

BackendResult BackendClient::DeleteRow(std::string_view table, std::string_view inDate) {
    return Call(op::kTableDelete, {{"table", table}, {"inDate", inDate}});
}

// The whole list travels as one request under one idempotency key, so a resend repeats all of it
// or none.
BackendResult BackendClient::WriteTransaction(const TransactionList& list) {
    return Call(op::kTableTransaction, {{"actions", list.actions()}});
}

// The actions are copied into the body, so the caller may change or destroy the list right after
// this returns.
void BackendClient::EnqueueTransaction(const TransactionList& list, Handler handler) {
    Enqueue(op::kTableTransaction, {{"actions", list.actions()}}, std::move(handler));
}

BackendResult BackendClient::GetMyRank(std::string_view rankKey, int gap) {
    return Call(op::kRankMine, {{"rank", rankKey}, {"gap", gap}});
}

BackendResult BackendClient::GetRankList(std::string_view rankKey, int limit) {
    return Call(op::kRankTop, {{"rank", rankKey}, {"limit", limit}});
}

BackendResult BackendClient::GetRankRewardList(std::string_view rankKey) {
    return Call(op::kRankRewardPosts, {{"rank", rankKey}});
}

// The rank key goes in the same request as the row's columns, so there is no separate row update
// to keep in step with it.
BackendResult BackendClient::UpdateRankScore(std::string_view rankKey, std::string_view table, std::string_view inDate,
                                             const json& columns) {
    return Call(op::kRankUpdate, {{"rank", rankKey}, {"table", table}, {"inDate", inDate}, {"columns", columns}});
}

// The body names no player; of what Exchange sends, the access token is what can identify the
// account.
BackendResult BackendClient::GetMyGuild() { return Call(op::kGuildMine); }
BackendResult BackendClient::GetGuildById(std::string_view guildInDate) {
    return Call(op::kGuildById, {{"guildInDate", guildInDate}});
}
BackendResult BackendClient::GetGuildByName(std::string_view guildName) {
    return Call(op::kGuildByName, {{"guildName", guildName}});
}
BackendResult BackendClient::GetRandomGuilds(int count) { return Call(op::kGuildRandom, {{"count", count}}); }
BackendResult BackendClient::GetGuildMembers(std::string_view guildInDate) {
    return Call(op::kGuildMembers, {{"guildInDate", guildInDate}});
}
BackendResult BackendClient::CreateGuild(std::string_view guildName, int goodsCount, const json& fields) {
    return Call(op::kGuildCreate, {{"guildName", guildName}, {"goodsCount", goodsCount}, {"fields", fields}});
}
BackendResult BackendClient::ApplyGuild(std::string_view guildInDate) {
    return Call(op::kGuildApply, {{"guildInDate", guildInDate}});
}
BackendResult BackendClient::WithdrawGuild() { return Call(op::kGuildWithdraw); }
BackendResult BackendClient::GetGuildApplicants() { return Call(op::kGuildApplicants); }
// The gamerInDate in this and the following member calls is the same field from which a sign-in
// answer fills AccountKey.
BackendResult BackendClient::ApproveApplicant(std::string_view gamerInDate) {
    return Call(op::kGuildApprove, {{"gamerInDate", gamerInDate}});
}
BackendResult BackendClient::RejectApplicant(std::string_view gamerInDate) {
    return Call(op::kGuildReject, {{"gamerInDate", gamerInDate}});
}
BackendResult BackendClient::NominateMaster(std::string_view gamerInDate) {
    return Call(op::kGuildNominateMaster, {{"gamerInDate", gamerInDate}});
}
BackendResult BackendClient::NominateViceMaster(std::string_view gamerInDate) {
    return Call(op::kGuildNominateViceMaster, {{"gamerInDate", gamerInDate}});
}
BackendResult BackendClient::ReleaseViceMaster(std::string_view gamerInDate) {
    return Call(op::kGuildReleaseViceMaster, {{"gamerInDate", gamerInDate}});
}
BackendResult BackendClient::ExpelMember(std::string_view gamerInDate) {
    return Call(op::kGuildExpel, {{"gamerInDate", gamerInDate}});
}

BackendResult BackendClient::GetPostList(int limit) { return Call(op::kPostList, {{"limit", limit}}); }
BackendResult BackendClient::ReceivePost(std::string_view postInDate) {
    return Call(op::kPostReceive, {{"postInDate", postInDate}});
}
BackendResult BackendClient::GetNoticeList(int limit) { return Call(op::kNoticeList, {{"limit", limit}}); }
BackendResult BackendClient::GetUserByNickname(std::string_view nickname) {
    return Call(op::kUserByNickname, {{"nickname", nickname}});
}

// The handler may be empty, since Poll skips such items; that suits a log entry whose outcome the
// caller does not need.
void BackendClient::InsertGameLog(std::string_view logType, json fields, Handler handler) {
    Enqueue(op::kGameLogInsert, {{"logType", logType}, {"fields", std::move(fields)}}, std::move(handler));
}

// Sends the same body as InsertGameLog but waits for the answer. It uses the other connection, so
// it can overtake entries still in the queue.
BackendResult BackendClient::InsertGameLogNow(std::string_view logType, const json& fields) {
    return Call(op::kGameLogInsert, {{"logType", logType}, {"fields", fields}});
}

// The data travels as a JSON string, and Exchange replaces bytes that are not valid UTF-8, so
// binary data has to be encoded as text first.
BackendResult BackendClient::SaveCloudGame(std::string_view name, std::string_view data) {
    return Call(op::kCloudSave, {{"name", name}, {"data", data}});
}

BackendResult BackendClient::LoadCloudGame(std::string_view name) { return Call(op::kCloudLoad, {{"name", name}}); }

}  // namespace platform
