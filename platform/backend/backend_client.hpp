#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/backend/backend_result.hpp"
#include "platform/backend/http_connection.hpp"

namespace platform {

struct BackendClientOptions {
    // "http://127.0.0.1:PORT", or "https://HOST" behind a TLS-terminating balancer.
    std::string url;
    // Where the refresh token of the last sign-in is kept for sign-in with the stored token (mode 0600); empty
    // keeps it in memory only.
    std::filesystem::path tokenFile;
    std::chrono::milliseconds timeout{10000};
};

// The result of a call from the service's HTTP reply; a body that is not a JSON object is a malformed answer.
BackendResult ReadAnswer(std::string_view operation, const HttpReply& reply);

// A group of inserts, updates and deletes sent as one transaction (answered with "putItem").
class TransactionList {
public:
    TransactionList& Insert(std::string_view table, nlohmann::json columns);
    TransactionList& Update(std::string_view table, std::string_view inDate, nlohmann::json columns);
    TransactionList& Delete(std::string_view table, std::string_view inDate);
    std::size_t size() const { return actions_.size(); }
    const nlohmann::json& actions() const { return actions_; }

private:
    nlohmann::json actions_ = nlohmann::json::array();
};

// The game's client of the backend service. Synchronous calls run on the caller's (main) thread over one
// kept-alive connection and return when answered; deferred calls run on a background thread and their results
// are handed to their handlers by Poll, which the game runs once per frame, never inside the call that queued
// them.
class BackendClient {
public:
    using Handler = std::function<void(const BackendResult&)>;

    BackendClient();
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    BackendResult Initialize(BackendClientOptions options);
    // PEM certificates an https service's certificate may be checked against beside the system's store; set
    // before Initialize, by tests that make an authority of their own (the game never does).
    void SetExtraTrust(std::string pem) { extraTrust_ = std::move(pem); }
    bool IsInitialized() const;

    // Any operation by name (see protocol/operations.hpp) with a JSON object body.
    BackendResult Call(std::string_view operation, const nlohmann::json& body = nlohmann::json::object());
    void Enqueue(std::string_view operation, nlohmann::json body, Handler handler);
    // Hands finished deferred results to their handlers. A result finished after the previous Poll waits for
    // the next one, so a handler always runs on a later frame than its request.
    void Poll();
    std::size_t PendingDeferred() const;
    // Of those, the ones the service has not answered yet (queued or under way): for tests that step a frame only
    // once the answers asked for are in.
    std::size_t UnansweredDeferred() const;

    // Session.
    bool IsSignedIn() const;
    std::string AccessToken() const;
    // The account key ("gamerInDate") of the signed-in account.
    std::string AccountKey() const;

    // Server.
    BackendResult GetServerTime();
    BackendResult GetEventList();

    // Sign-in and account.
    BackendResult SignInFederation(std::string_view identityToken, std::string_view federation = "google",
                                   std::string_view tag = "gpgs");
    BackendResult SignInWithStoredToken();
    void EnqueueSignInWithStoredToken(Handler handler);
    bool HasStoredToken() const;
    BackendResult CustomSignIn(std::string_view id, std::string_view password);
    BackendResult CustomSignUp(std::string_view id, std::string_view password);
    BackendResult GetUserInfo();
    BackendResult CheckNicknameDuplication(std::string_view nickname);
    BackendResult UpdateNickname(std::string_view nickname);
    BackendResult Logout();
    BackendResult RefreshToken();

    // Data tables. Column values are plain JSON values; rows come back typed.
    BackendResult GetMyRows(std::string_view table, int limit = 10);
    BackendResult GetRow(std::string_view table, std::string_view inDate, std::string_view owner = {});
    BackendResult FindRows(std::string_view table, std::string_view column, const nlohmann::json& value, int limit = 10,
                           std::string_view owner = {});
    BackendResult GetRowsByOwner(std::string_view table, std::string_view owner, int limit = 10);
    BackendResult InsertRow(std::string_view table, const nlohmann::json& columns);
    BackendResult UpdateRow(std::string_view table, std::string_view inDate, const nlohmann::json& columns);
    BackendResult DeleteRow(std::string_view table, std::string_view inDate);
    BackendResult WriteTransaction(const TransactionList& list);
    void EnqueueTransaction(const TransactionList& list, Handler handler);

    // Rankings.
    BackendResult GetMyRank(std::string_view rankKey, int gap = 0);
    BackendResult GetRankList(std::string_view rankKey, int limit = 50);
    // The ranking's reward posts this account may still receive ("rows"); received with ReceivePost.
    BackendResult GetRankRewardList(std::string_view rankKey);
    BackendResult UpdateRankScore(std::string_view rankKey, std::string_view table, std::string_view inDate,
                                  const nlohmann::json& columns);

    // Guilds.
    BackendResult GetMyGuild();
    BackendResult GetGuildById(std::string_view guildInDate);
    BackendResult GetGuildByName(std::string_view guildName);
    BackendResult GetRandomGuilds(int count);
    BackendResult GetGuildMembers(std::string_view guildInDate);
    BackendResult CreateGuild(std::string_view guildName, int goodsCount, const nlohmann::json& fields);
    BackendResult ApplyGuild(std::string_view guildInDate);
    BackendResult WithdrawGuild();
    BackendResult GetGuildApplicants();
    BackendResult ApproveApplicant(std::string_view gamerInDate);
    BackendResult RejectApplicant(std::string_view gamerInDate);
    BackendResult NominateMaster(std::string_view gamerInDate);
    BackendResult NominateViceMaster(std::string_view gamerInDate);
    BackendResult ReleaseViceMaster(std::string_view gamerInDate);
    BackendResult ExpelMember(std::string_view gamerInDate);

    // Posts, notices, users, logs, cloud saved game.
    BackendResult GetPostList(int limit = 10);
    BackendResult ReceivePost(std::string_view postInDate);
    BackendResult GetNoticeList(int limit = 10);
    BackendResult GetUserByNickname(std::string_view nickname);
    // Game logs are fire-and-forget: queued, their answer handed to the handler (which may be empty).
    void InsertGameLog(std::string_view logType, nlohmann::json fields, Handler handler = {});
    BackendResult InsertGameLogNow(std::string_view logType, const nlohmann::json& fields);
    BackendResult SaveCloudGame(std::string_view name, std::string_view data);
    BackendResult LoadCloudGame(std::string_view name);

    // A new idempotency key for an action that changes state; empty for reads and sign-ins. Keys begin with the
    // time they were made, so that the service keeps the keys of all its clients in about the order they arrive.
    std::string NewIdempotencyKey(std::string_view operation);

private:
    struct Deferred {
        std::string operation;
        nlohmann::json body;
        // Chosen when the action was queued; every resend of it carries the same.
        std::string idempotencyKey;
        Handler handler;
        BackendResult result;
        uint64_t finishedAfterPoll = 0;
    };

    BackendResult Exchange(HttpConnection& connection, std::string_view operation, const nlohmann::json& body,
                           const std::string& idempotencyKey);
    void AfterCall(std::string_view operation, const BackendResult& result, const std::string& refreshUsed);
    void WorkerLoop();
    void StoreRefreshToken(const std::string& token);
    std::string LoadRefreshToken() const;
    nlohmann::json StoredTokenBody() const;

    BackendClientOptions options_;
    std::string extraTrust_;
    std::optional<ServiceAddress> address_;
    std::unique_ptr<HttpConnection> mainConnection_;

    // Idempotency keys: the time, this client's random part, then a count of its actions.
    std::string keySuffix_;
    std::atomic<uint64_t> keyCount_{0};

    mutable std::mutex tokenMutex_;
    std::string accessToken_;
    std::string refreshToken_;
    std::string accountKey_;

    mutable std::mutex queueMutex_;
    std::condition_variable queueReady_;
    std::deque<std::unique_ptr<Deferred>> waiting_;
    std::vector<std::unique_ptr<Deferred>> finished_;
    uint64_t polls_ = 0;
    // Queued and not yet handed to their handler.
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
