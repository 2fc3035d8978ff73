#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/names.hpp"
#include "protocol/realtime_frames.hpp"
#include "server/realtime/chat_channels.hpp"
#include "server/realtime/flood_guard.hpp"
#include "server/realtime/presence_channels.hpp"
#include "server/realtime/realtime_backend.hpp"
#include "server/realtime/realtime_bus.hpp"
#include "server/realtime/shared_flood_guard.hpp"
#include "server/realtime/word_filter.hpp"

namespace server::realtime {

struct RealtimeSettings {
    ChatChannelRules chat;
    PresenceRules presence;
    FloodRules flood;
    std::vector<std::string> filterWords;
    // What the chat channel list names as the channels' server.
    std::string serverAddress = "127.0.0.1";
    int32_t serverPort = 0;
    // A signed-in session's token is checked again when it sends after this long, so a revoked one stops.
    std::chrono::seconds tokenRecheck{30};
    // A connection that has not signed in this long after it opened is closed.
    std::chrono::milliseconds signInDeadline{10000};
    // A connection from which nothing (not even the answer to a ping) arrives for this long is closed; it is
    // pinged half-way, so a live peer that reads its frames always answers in time.
    std::chrono::milliseconds idleTimeout{60000};
    // An instance on the bus not heard from for this long is taken for gone.
    std::chrono::milliseconds peerTimeout{5000};
    // Refused frames in a row before the connection is closed.
    int maxBadFrames = 20;
    int maxFailedSignIns = 5;
    std::size_t maxBlocksPerAccount = 500;
};

// Why the service ends a connection: its peer broke a rule (bad frames, failed sign-ins, a session that ended), or
// the service is going away from it (stopping, or instances lost sight of each other) and its client may come
// straight back.
enum class CloseReason { Refused, GoingAway };

// Where a session's outgoing frames go: send queues one text (never blocks), close ends the connection, ping asks the
// peer for an answer (the transport reports it through Heard), drop ends the connection at once, without a closing
// handshake that a peer answering nothing would not answer either.
struct RealtimeSink {
    std::function<void(std::shared_ptr<const std::string>)> send;
    std::function<void(CloseReason)> close;
    std::function<void()> ping;
    std::function<void()> drop;
};

// The realtime chat module and presence bus, independent of the transport: a connection opens a session, hands
// it every received text and closes it. The sender of everything relayed is the session's signed-in account.
// Thread-safe: connections on several I/O threads call it at once.
// What sessions share (who is signed in under which nickname, chat channels with their members and recent lines,
// presence channels) changes only by events. Alone, the service applies each event at once; connected to a bus,
// it publishes them and applies what the bus delivers, so that several instances hold the same channels and each
// relays to its own connections. Local session state (the connection, filters, block lists, flood pace) stays
// with the instance the connection is on.
class RealtimeService {
public:
    using NowFn = std::function<RealtimeTime()>;

    RealtimeService(
        RealtimeSettings settings, RealtimeAccounts& accounts, RealtimeRecords& records,
        NowFn now = [] { return std::chrono::steady_clock::now(); });
    ~RealtimeService();
    RealtimeService(const RealtimeService&) = delete;
    RealtimeService& operator=(const RealtimeService&) = delete;

    // Shares the service's events with other instances through the bus from now on; `instance` tells this
    // instance's sessions apart from theirs. Call before the first Open.
    void ConnectBus(RealtimeBus& bus, int instance);
    // Counts each account's chat pace once for every instance (instead of per connection).
    void ShareFloodPace(std::unique_ptr<SharedFloodGuard> guard) { sharedFlood_ = std::move(guard); }
    // An event the bus delivers (from any thread).
    void Deliver(std::string_view event);
    // Asks the other instances on the bus for what sessions share (after joining late, or after events were missed
    // while the bus was away): the first answer replaces this instance's copy, the events after the request are
    // applied to it again, and this instance's own sessions are matched with it. Without an answer within
    // peerTimeout the copy stays as it is (no other instance is running).
    void RequestState();
    // Called about once a second while on a bus: tells the others this instance is alive, and drops the sessions
    // of an instance that has not been heard from for peerTimeout (its connections are gone with it).
    void Tick();

    SessionId Open(RealtimeSink sink);
    void Receive(SessionId session, std::string_view text);
    void Close(SessionId session);
    // Something other than a frame arrived from the session's peer (the answer to a ping); frames count as well.
    void Heard(SessionId session);
    // Pings each session that nothing has arrived from for half the idle time, once, and drops those silent for all
    // of it, by the service's clock. The transport calls it every IdleCheckInterval.
    void CheckIdle();
    std::chrono::milliseconds IdleCheckInterval() const;

    // Ends every connection (the service is stopping).
    void CloseAll();
    // Whether CloseAll has been called: connections close as going away.
    bool Stopping() const { return stopping_.load(); }
    // The transport counts its open connections, so that a stop can wait for their closing handshakes.
    void SocketOpened();
    void SocketGone();
    // Waits until no connection is open or `deadline` has passed; answers whether none is.
    bool WaitForSockets(std::chrono::steady_clock::time_point deadline);
    // Checks the tokens of the account's signed-in sessions again and closes those that no longer hold (after a
    // logout or a block), rather than at their next periodic check.
    void RecheckAccount(std::string_view accountId);
    // What the chat channel list names as the channels' server.
    void SetServerEndpoint(std::string address, int32_t port);

    std::size_t SessionCount() const;
    bool IsSignedIn(SessionId session) const;
    const RealtimeSettings& settings() const { return settings_; }
    // Frames relayed so far (chat lines, whispers and presence messages delivered to receivers).
    uint64_t DeliveredCount() const { return delivered_.load(); }
    // Calls of Heard so far (answers to pings and other control frames).
    uint64_t HeardCount() const { return heard_.load(); }

private:
    struct Session : std::enable_shared_from_this<Session> {
        SessionId id = 0;
        RealtimeSink sink;
        bool signedIn = false;
        RealtimeIdentity identity;
        std::string token;
        RealtimeTime verifiedAt{};
        int badFrames = 0;
        int failedSignIns = 0;
        // When something last arrived from the peer, and whether it has been pinged since.
        RealtimeTime heardAt{};
        bool pinged = false;
        bool filterOn = false;
        std::string replacement = "*";
        FloodGuard flood;
        bool open = true;
    };
    using SessionPtr = std::shared_ptr<Session>;
    using Lock = std::unique_lock<std::mutex>;
    struct BlockEntry {
        std::set<std::string> blocked;
        int sessions = 0;
    };

    void ReceiveLocked(SessionId session, std::string_view text);
    void HeardFrom(Session& session);
    void Dispatch(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleAuth(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleChannelList(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleJoin(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleLeave(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleChat(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleWhisper(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleFilter(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleBlock(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleBlockList(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleReport(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandleNotify(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);
    void HandlePresence(Lock& lock, const SessionPtr& session, const protocol::realtime::Frame& frame);

    // Applies the event now (alone) or publishes it once the lock is released (on a bus).
    void Emit(nlohmann::json event);
    void Apply(const nlohmann::json& event);
    void ApplySignedIn(SessionId id, const std::string& accountId, const std::string& nickname);
    void ApplySignedOut(SessionId id);
    void ApplyRename(SessionId id, const std::string& nickname);
    void ApplyChannelList(SessionId id, const std::string& group, int64_t frameId);
    void ApplyJoin(SessionId id, const std::string& group, const std::string& channel, int64_t frameId);
    void ApplyLeave(SessionId id, int64_t frameId);
    void ApplyChat(SessionId id, const std::string& message);
    void ApplyWhisper(SessionId id, const std::string& to, const std::string& message);
    void ApplyNotice(const std::string& message);
    void ApplyPresence(const std::string& type, SessionId id, const nlohmann::json& event);
    // An instance has started again or is gone: its sessions are dropped.
    void ApplyInstanceGone(int instance, bool stillHere);
    // The shared state: who is signed in, the chat channels, presence channels.
    nlohmann::json Snapshot() const;
    // Takes over the state another instance answered with, applies the events seen since the request again
    // (their frames were sent already) and matches this instance's sessions with it.
    void TakeState(const nlohmann::json& state);
    void AskForState();
    // The session on this instance, or null.
    Session* Local(SessionId id);
    int InstanceOf(SessionId id) const;

    // Refuses a frame; closes the connection after too many in a row.
    void Refuse(Session& session, const protocol::realtime::Frame* frame, std::string_view code,
                std::string_view message);
    void SendAnswer(Session& session, const protocol::realtime::Answer& answer);
    void SendFrame(const Session& session, std::shared_ptr<const std::string> text);
    void QueueClose(const Session& session, CloseReason reason);
    // Hands the frames in the outbox to their connections; called without the lock.
    void Flush();
    bool Blocks(const std::string& accountId, const std::string& senderId) const;
    // The session leaves its chat channel; `self` (the session when on this instance and told) gets its event.
    void LeaveChatChannel(SessionId id, const std::string& nickname, Session* self);
    void Detach(Session& session);
    void ForgetNickname(SessionId id, const std::string& nickname);
    // The sender's pace: per account for every instance when shared, else per connection.
    FloodVerdict CheckPace(Session& session, std::string_view line);
    // Plain text for relay: rich-text tags are made inert, texts of a stream envelope one by one.
    static std::string EscapeChatText(std::string_view text);

    RealtimeSettings settings_;
    RealtimeAccounts& accounts_;
    RealtimeRecords& records_;
    NowFn now_;
    WordFilter filter_;

    // One lock over all of the state below; account and record calls are made with it released.
    mutable std::mutex mutex_;
    // Frames decided under the lock and handed to their connections after it is released, so that one line's
    // fan-out does not hold up everybody else's frames.
    struct Outgoing {
        std::shared_ptr<Session> session;
        // A frame, or none for the close.
        std::shared_ptr<const std::string> text;
        CloseReason close = CloseReason::Refused;
    };
    std::vector<Outgoing> outbox_;
    std::atomic<SessionId> nextSession_{1};
    std::map<SessionId, SessionPtr> sessions_;
    // Every signed-in session of every instance on the bus, with its account and nickname.
    struct Member {
        std::string accountId;
        std::string nickname;
    };
    std::map<SessionId, Member> members_;
    // Signed-in sessions of every instance by nickname, matched as nicknames are unique (letter case aside).
    std::multimap<std::string, SessionId, protocol::NicknameLess> byNickname_;
    RealtimeBus* bus_ = nullptr;
    std::unique_ptr<SharedFloodGuard> sharedFlood_;
    int instance_ = 0;
    // Events to publish once the lock is released, in the order they were made.
    std::vector<std::string> events_;
    // When each other instance on the bus was last heard from.
    std::map<int, RealtimeTime> peers_;
    // This instance's open request for the shared state: the events delivered after the request itself, to apply
    // again on the state that answers it.
    struct StateRequest {
        uint64_t number = 0;
        bool seen = false;
        RealtimeTime askedAt{};
        std::vector<nlohmann::json> after;
    };
    std::optional<StateRequest> asking_;
    uint64_t stateRequests_ = 0;
    std::map<std::string, BlockEntry, std::less<>> blocks_;
    ChatChannelRegistry chat_;
    PresenceRegistry presence_;
    uint64_t channelIds_ = 0;
    std::atomic<uint64_t> delivered_{0};
    std::atomic<uint64_t> heard_{0};
    std::atomic<bool> stopping_{false};
    std::mutex socketsMutex_;
    std::condition_variable socketsGone_;
    int sockets_ = 0;
};

}  // namespace server::realtime
