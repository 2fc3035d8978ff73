/*
 * Ties the realtime service to the host service. Two adapters let it check tokens and reach
 * accounts, blocks and reports, and an upgrade handler moves connections from the HTTP threads to
 * this module's own io_context. Register builds the parts in order of dependency and sets the
 * handler last, so a connection finds everything it uses in place. The handler and the
 * ended-sessions callback hold stopMutex_ shared and check stopped_, which Stop sets under the
 * exclusive lock before it takes anything down.
 */
#include "server/realtime/realtime_module.hpp"

#include <sodium.h>

#include <algorithm>
#include <boost/asio/strand.hpp>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "protocol/realtime_frames.hpp"
#include "server/accounts/accounts_module.hpp"
#include "server/realtime/realtime_socket.hpp"
#include "server/realtime/redis_realtime_bus.hpp"
#include "server/realtime/shared_flood_guard.hpp"
#include "server/service.hpp"

namespace server {

using realtime::RealtimeIdentity;

// Answers account questions from the host service. The authenticator and the accounts module are
// looked up on each call, and when one is absent the answer is empty rather than an error.
class RealtimeModule::Accounts final : public realtime::RealtimeAccounts {
public:
    explicit Accounts(Service& service) : service_(service) {}

    std::optional<RealtimeIdentity> VerifyToken(std::string_view token) override {
        auto* authenticator = service_.context().authenticator;
        if (!authenticator) return std::nullopt;
        auto checked = authenticator->Check(token);
        // Any other result of the check counts as a failed sign-in.
        const auto* session = std::get_if<Session>(&checked);
        if (!session) return std::nullopt;
        return RealtimeIdentity{session->accountKey, session->nickname, session->isOperator};
    }

    std::optional<std::string> AccountIdByNickname(std::string_view nickname) override {
        auto* accounts = service_.FindModule<AccountsModule>();
        if (!accounts) return std::nullopt;
        return accounts->AccountKeyByNickname(nickname);
    }

    std::optional<std::string> NicknameOf(std::string_view accountKey) override {
        return service_.store().Read([&](db::Connection& db) -> std::optional<std::string> {
            auto q = db.Cached("SELECT nickname FROM accounts WHERE inDate = ?");
            q->Bind(1, accountKey);
            // A missing account and a null nickname both give no name.
            if (!q->Step() || q->IsNull(0)) return std::nullopt;
            return q->Text(0);
        });
    }

private:
    Service& service_;
};

// Keeps blocks and reports in the two tables that Register creates, so the migration must have run
// before any of these calls.
class RealtimeModule::Records final : public realtime::RealtimeRecords {
public:
    explicit Records(Service& service) : service_(service) {}

    std::vector<std::string> LoadBlocks(std::string_view accountKey) override {
        return service_.store().Read([&](db::Connection& db) {
            std::vector<std::string> out;
            auto q = db.Cached("SELECT blocked_key FROM chat_blocks WHERE account_key = ? ORDER BY blocked_key");
            q->Bind(1, accountKey);
            while (q->Step()) out.push_back(q->Text(0));
            return out;
        });
    }

    void AddBlock(std::string_view accountKey, std::string_view blockedKey) override {
        service_.store().Write([&](db::Connection& db) {
            // The pair is the primary key, so blocking the same account again changes nothing.
            auto q = db.Cached("INSERT INTO chat_blocks(account_key, blocked_key) VALUES(?, ?) ON CONFLICT DO NOTHING");
            q->Bind(1, accountKey);
            q->Bind(2, blockedKey);
            q->Step();
        });
    }

    void RemoveBlock(std::string_view accountKey, std::string_view blockedKey) override {
        service_.store().Write([&](db::Connection& db) {
            auto q = db.Cached("DELETE FROM chat_blocks WHERE account_key = ? AND blocked_key = ?");
            q->Bind(1, accountKey);
            q->Bind(2, blockedKey);
            q->Step();
        });
    }

    void AddReport(const realtime::ChatReport& report) override {
        // Taken before the write, so a wait for the store does not shift the reported time.
        std::string at = FormatUtc(service_.context().clock.Now());
        service_.store().Write([&](db::Connection& db) {
            auto q = db.Cached(
                "INSERT INTO chat_reports(reporter_key, target_key, reason, details, reported_at) "
                "VALUES(?, ?, ?, ?, ?)");
            q->Bind(1, report.reporterId);
            q->Bind(2, report.targetId);
            q->Bind(3, report.reason);
            q->Bind(4, report.details);
            q->Bind(5, at);
            q->Step();
        });
    }

private:
    Service& service_;
};

RealtimeModule::RealtimeModule(realtime::RealtimeSettings settings, int ioThreads)
    : settings_(std::move(settings)), ioThreads_(ioThreads) {}

RealtimeModule::~RealtimeModule() { Stop(); }

namespace {

// The chat word filter's list: {"words": [...]} in the backend content folder, when the file is there.
std::vector<std::string> LoadFilterWords(const std::filesystem::path& file) {
    std::vector<std::string> words;
    std::ifstream in(file);
    if (!in) return words;
    // Parsed without exceptions: malformed JSON gives a discarded value, which is logged like a
    // wrong shape and leaves the list empty.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("words") || !j["words"].is_array()) {
        engine::Log::Error("{}: the chat word list must be an object with a list \"words\".", file.string());
        return words;
    }
    for (const auto& w : j["words"]) {
        // Unusable entries are skipped without a log line: ["a", "", 5] gives one word.
        if (w.is_string() && !w.get<std::string>().empty()) words.push_back(w.get<std::string>());
    }
    return words;
}

}  // namespace

void RealtimeModule::Register(Service& service) {
    service_ = &service;
    service.store().Migrate(R"(
CREATE TABLE IF NOT EXISTS chat_blocks(
    account_key TEXT NOT NULL,
    blocked_key TEXT NOT NULL,
    PRIMARY KEY(account_key, blocked_key)
);
CREATE TABLE IF NOT EXISTS chat_reports(
    id INTEGER PRIMARY KEY,
    reporter_key TEXT NOT NULL,
    target_key TEXT NOT NULL,
    reason TEXT NOT NULL,
    details TEXT NOT NULL,
    reported_at TEXT NOT NULL
);
)");
    // Words already in the settings win; the file is read only when there are none.
    if (settings_.filterWords.empty() && !service.settings().contentDir.empty()) {
        settings_.filterWords = LoadFilterWords(service.settings().contentDir / "chat_words.json");
    }
    // The host's settings replace whatever the constructor was given for these three.
    settings_.serverAddress = service.settings().listenAddress;
    settings_.signInDeadline = std::chrono::milliseconds(service.settings().realtimeSignInMillis);
    settings_.idleTimeout = std::chrono::milliseconds(service.settings().realtimeIdleMillis);
    accounts_ = std::make_unique<Accounts>(service);
    records_ = std::make_unique<Records>(service);
    realtime_ = std::make_unique<realtime::RealtimeService>(settings_, *accounts_, *records_);
    // The random number is kMaxInstances plus 0 to 1,048,575, so it never falls below
    // kMaxInstances.
    if (redis::Client* shared = service.context().redis) {
        // Instances without a number of their own still tell their sessions apart by a random one.
        const int instance =
            service.settings().instance.value_or(kMaxInstances + static_cast<int>(randombytes_uniform(1u << 20)));
        bus_ = std::make_unique<realtime::RedisRealtimeBus>(shared->url(), service.settings().redisPrefix + "realtime",
                                                            *realtime_);
        bus_->Start(instance);
        realtime_->ShareFloodPace(
            std::make_unique<realtime::SharedFloodGuard>(*shared, service.settings().redisPrefix, settings_.flood));
    }
    if (auto* accounts = service.FindModule<AccountsModule>()) {
        // The shared lock lets several of these calls run at once, yet keeps Stop from going ahead
        // in the middle of one.
        accounts->OnSessionsEnded([this](const std::string& accountKey) {
            std::shared_lock lock(stopMutex_);
            if (!stopped_) realtime_->RecheckAccount(accountKey);
        });
    }
    if (ioThreads_ <= 0) ioThreads_ = std::max(1, service.settings().ioThreads);
    // Keeps run from returning while the context has nothing to do, so the threads last until
    // Stop.
    work_.emplace(boost::asio::make_work_guard(*io_));
    idleChecks_ = std::make_unique<realtime::RealtimeIdleChecks>(io_->get_executor(), *realtime_);
    for (int i = 0; i < ioThreads_; ++i) threads_.emplace_back([this] { io_->run(); });
    service.SetUpgradeHandler(
        std::string(protocol::realtime::kPath), [this](boost::beast::tcp_stream&& stream, HttpRequest&& request) {
            namespace asio = boost::asio;
            // Held to the end of the hand-over, because Stop resets io_, on which the new socket
            // is made.
            std::shared_lock lock(stopMutex_);
            if (stopped_) return;
            realtime_->SetServerEndpoint(service_->settings().listenAddress, service_->port());
            // The connection leaves the HTTP threads (which wait on the store) for the realtime ones.
            asio::ip::tcp::socket from = stream.release_socket();
            boost::system::error_code ec;
            // Read while the socket is still open: the bare handle does not say whether it is IPv4
            // or IPv6, and the new socket must be told.
            auto protocol = from.local_endpoint(ec).protocol();
            if (ec) return;
            // A socket stays tied to the context it was made with, so the native handle is
            // detached here and adopted by a new socket on a strand of io_. On an error the
            // connection is dropped.
            int handle = from.release(ec);
            if (ec) return;
            asio::ip::tcp::socket socket(asio::make_strand(*io_), protocol, handle);
            std::make_shared<realtime::RealtimeSocket>(boost::beast::tcp_stream(std::move(socket)), *realtime_)
                ->Start(std::move(request));
        });
}

// Can run twice, as when the destructor follows an explicit call: the second run repeats the
// close-all and the bus stop, then returns at the empty thread list.
void RealtimeModule::Stop() {
    {
        // Waits out hand-overs and callbacks in progress. It is released before the closing
        // starts, so late callers see stopped_ and return at once instead of waiting through it.
        std::unique_lock lock(stopMutex_);
        stopped_ = true;
    }
    if (realtime_) {
        realtime_->CloseAll();
        // Each socket's close frame goes out, and its peer's answer comes back, before the threads stop; a peer
        // that does not answer is not waited for long.
        if (!threads_.empty()) realtime_->WaitForSockets(std::chrono::steady_clock::now() + kCloseWait);
    }
    // After the close-all, whose sign-outs the other instances are told of.
    if (bus_) bus_->Stop();
    if (threads_.empty()) return;
    work_.reset();
    // Makes run return even with handlers still queued. Those are destroyed with io_ below, which
    // lets go of the connections they hold while realtime_ still exists.
    io_->stop();
    for (auto& t : threads_) t.join();
    threads_.clear();
    // Comes after the joins, when no thread can still be running its handlers.
    idleChecks_.reset();
    io_.reset();
}

}  // namespace server
