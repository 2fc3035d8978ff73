/*
 * Carries chat between the game and a shared realtime connection. Incoming items take two routes:
 * Observe uses them to track the joined state and to send the filter settings again, while Poll
 * drains the chat inbox and calls the game's handlers. Hence there are two flags: joinedPublic_ is
 * what sending relies on, and inChannel_ is what the game has been told so far. Outgoing calls
 * either send and return, wait for the answer, or pass the answer to a callback that runs from
 * Poll.
 */
#include "platform/realtime/realtime_chat_client.hpp"

#include "engine/log/log.hpp"

namespace platform {

namespace rt = protocol::realtime;
using Inbox = RealtimeConnection::Inbox;
using Item = RealtimeConnection::Item;

RealtimeChatClient::RealtimeChatClient(RealtimeConnection& connection) : connection_(connection) {
    // The observer captures this, so the destructor has to remove it, and the connection must
    // outlive this client.
    connection_.SetObserver(Inbox::Chat, [this](const Item& item) { Observe(item); });
}

RealtimeChatClient::~RealtimeChatClient() {
    connection_.SetObserver(Inbox::Chat, nullptr);
    *alive_ = false;
}

void RealtimeChatClient::Observe(const Item& item) {
    if (item.kind == Item::Kind::Connected) {
        // Sent on every Connected item, so settings made while offline, or on an earlier
        // connection, reach the new one.
        SendFilter();
    } else if (item.kind == Item::Kind::Disconnected) {
        joinedPublic_ = false;
    } else if (item.kind == Item::Kind::Frame) {
        std::string error;
        if (item.frame.op == rt::op::kJoined) {
            auto e = rt::JoinedEvent::FromJson(item.frame, error);
            // Events marked remote leave this client's own state alone. A refused join carries an
            // error and so sets the flag to false.
            if (e && !e->remote && e->kind == ChannelKind::Public) joinedPublic_ = e->error.IsSuccess();
        } else if (item.frame.op == rt::op::kLeft) {
            auto e = rt::LeftEvent::FromJson(item.frame, error);
            if (e && !e->remote && e->kind == ChannelKind::Public) joinedPublic_ = false;
        }
    }
}

void RealtimeChatClient::SendFilter() {
    rt::FilterRequest request;
    {
        std::lock_guard lock(settingsMutex_);
        // Until the game has set a filter option nothing is sent, and the service's own defaults
        // stay in force.
        if (!filterSet_) return;
        request.use = filterUse_;
        request.replacement = replacement_;
    }
    // The lock is released by now, so the settings mutex is not held while the connection does its
    // work. A refusal is not reported to the caller; it arrives in Dispatch and is logged.
    connection_.Send(request.ToJson(0));
}

void RealtimeChatClient::Poll() {
    // A handler may poll again; it then drains into a list of its own.
    std::vector<Item> items;
    // Takes over the buffer of the previous Poll to save an allocation, and leaves drained_ empty
    // for a nested call.
    items.swap(drained_);
    connection_.Drain(Inbox::Chat, items);
    for (auto& item : items) {
        switch (item.kind) {
            case Item::Kind::Callback:
                // Callbacks run in their place among the frames, so the game sees both in inbox
                // order.
                item.callback();
                break;
            case Item::Kind::Connected:
                // Nothing to tell the game here; Observe has its own handling for a new
                // connection.
                break;
            case Item::Kind::Disconnected: {
                // A lost connection reads to the game as leaving the channel it was in.
                if (!inChannel_) break;
                // Cleared before the handler is called, so a nested Poll cannot report the same
                // leave twice. If a leave was already dispatched, the flag is false and the
                // disconnect stays silent.
                inChannel_ = false;
                rt::LeftEvent left;
                left.error = rt::ErrorRecord::Fail(rt::code::kDisconnected, item.reason);
                if (onLeaveChannel) onLeaveChannel(left);
                break;
            }
            case Item::Kind::Frame:
                Dispatch(item.frame);
                break;
        }
    }
    // Destroys the items but keeps the capacity, which the swap then hands back to drained_ for
    // the next Poll.
    items.clear();
    if (drained_.empty()) drained_.swap(items);
}

void RealtimeChatClient::Dispatch(const rt::Frame& frame) {
    std::string error;
    const std::string& op = frame.op;
    if (op == rt::op::kJoined) {
        auto e = rt::JoinedEvent::FromJson(frame, error);
        if (!e) return;
        // A failed join also clears the flag, so a later disconnect is not announced as leaving a
        // channel. The handler still gets the event, with its error.
        if (!e->remote) inChannel_ = e->error.IsSuccess();
        if (onJoinChannel) onJoinChannel(*e);
    } else if (op == rt::op::kLeft) {
        auto e = rt::LeftEvent::FromJson(frame, error);
        if (!e) return;
        if (!e->remote) inChannel_ = false;
        if (onLeaveChannel) onLeaveChannel(*e);
    } else if (op == rt::op::kChat) {
        auto e = rt::ChatEvent::FromJson(frame, error);
        if (!e) {
            engine::Log::Warning("Chat event dropped: {}", error);
            return;
        }
        // For these two refusals the text set by the game replaces the message: kRepeatedLine
        // gives repeatedLineMessage_, kTimedOut gives timeoutMessage_. The lock ends with this
        // block, before onChat, so the handler may itself change those texts without blocking on
        // the mutex.
        if (e->error.category == rt::code::kRepeatedLine || e->error.category == rt::code::kTimedOut) {
            std::lock_guard lock(settingsMutex_);
            e->message = e->error.category == rt::code::kRepeatedLine ? repeatedLineMessage_ : timeoutMessage_;
        }
        if (onChat) onChat(*e);
    } else if (op == rt::op::kWhisper) {
        auto e = rt::WhisperEvent::FromJson(frame, error);
        if (!e) {
            engine::Log::Warning("Whisper event dropped: {}", error);
            return;
        }
        // Same replacement as for chat events, again with the lock released before the handler is
        // called.
        if (e->error.category == rt::code::kRepeatedLine || e->error.category == rt::code::kTimedOut) {
            std::lock_guard lock(settingsMutex_);
            e->message = e->error.category == rt::code::kRepeatedLine ? repeatedLineMessage_ : timeoutMessage_;
        }
        if (onWhisper) onWhisper(*e);
    } else if (op == rt::op::kRecentLogs) {
        auto e = rt::RecentLogsEvent::FromJson(frame, error);
        if (!e) return;
        for (std::size_t i = 0; i < recentLogHandlers_.size(); ++i) recentLogHandlers_[i](*e);
    } else if (op == rt::op::kNotification) {
        if (auto e = rt::NotificationEvent::FromJson(frame, error); e && onNotification) onNotification(*e);
    } else if (op == rt::op::kAnswer) {
        // Refusals of frames sent without an id.
        engine::Log::Warning("Realtime service refused a {} frame: {}", frame.body.value("for", ""),
                             frame.body.value("message", ""));
    }
}

void RealtimeChatClient::AddRecentChatLogsHandler(std::function<void(const rt::RecentLogsEvent&)> handler) {
    recentLogHandlers_.push_back(std::move(handler));
}

// The answer takes two steps: the request's callback converts it, then Defer puts it in the chat
// inbox so that done runs from Poll. The client may be destroyed before either step, so each
// checks the weak pointer first. The connection is captured by itself because going through this
// would touch a client that may be gone.
void RealtimeChatClient::GetGroupChannelList(std::string_view group, std::function<void(const RealtimeResult&)> done) {
    std::weak_ptr<bool> alive = alive_;
    RealtimeConnection* connection = &connection_;
    connection_.Request(rt::ChannelListRequest{std::string(group)}.ToJson(0),
                        [alive, connection, done = std::move(done)](const rt::Answer& answer) {
                            if (alive.expired()) return;
                            RealtimeResult result = RealtimeResult::From(answer);
                            connection->Defer(Inbox::Chat, [alive, done, result] {
                                if (!alive.expired() && done) done(result);
                            });
                        });
}

// The two unnamed parameters are ignored. An empty error only means that the request was sent;
// whether the join succeeded comes later through onJoinChannel.
void RealtimeChatClient::JoinChannel(ChannelKind kind, std::string_view, uint16_t, std::string_view group,
                                     std::string_view inDate, ErrorRecord& error) {
    // Limits count bytes, not characters, so a name in multi-byte UTF-8 reaches them sooner.
    if (group.empty() || group.size() > rt::kMaxNameBytes || inDate.empty() || inDate.size() > rt::kMaxNameBytes) {
        error = ErrorRecord::Fail(rt::code::kInvalidValue, "bad group or channel");
        return;
    }
    if (kind != ChannelKind::Public) {
        error = ErrorRecord::Fail(rt::code::kForbidden, "only public channels are served");
        return;
    }
    connection_.Send(rt::JoinRequest{kind, std::string(group), std::string(inDate)}.ToJson(0));
    error = ErrorRecord{};
}

bool RealtimeChatClient::IsConnected(ChannelKind kind) const {
    // Needs both the observed join and a ready connection. As Observe sets the flag apart from
    // Poll, this can turn true before onJoinChannel has been called.
    return kind == ChannelKind::Public && joinedPublic_.load() && connection_.IsReady();
}

void RealtimeChatClient::ResetConnection() {
    // Cleared here so that sending stops at once, without waiting for a disconnect to be observed.
    // inChannel_ is left to Poll, which still owes the game its leave event.
    joinedPublic_ = false;
    connection_.Reset();
}

void RealtimeChatClient::LeaveChannel(ChannelKind kind) {
    if (!IsConnected(kind)) return;
    // Neither flag changes here; both wait for the service's answer, so IsConnected can stay true
    // for a while after this call.
    connection_.Send(rt::LeaveRequest{kind}.ToJson(0));
}

bool RealtimeChatClient::SendToChannel(ChannelKind kind, std::string_view text) {
    // True means the line was handed to the connection, not that the service accepted it; a
    // refusal can still come back as a chat event with an error.
    if (!IsConnected(kind) || text.empty() || text.size() > rt::kMaxChatTextBytes) return false;
    connection_.Send(rt::ChatRequest{kind, std::string(text)}.ToJson(0));
    return true;
}

bool RealtimeChatClient::Whisper(std::string_view nickname, std::string_view text) {
    // Whispers need a ready connection but no joined channel, unlike SendToChannel.
    if (!connection_.IsReady() || nickname.empty() || nickname.size() > rt::kMaxNameBytes || text.empty() ||
        text.size() > rt::kMaxChatTextBytes)
        return false;
    connection_.Send(rt::WhisperRequest{std::string(nickname), std::string(text)}.ToJson(0));
    return true;
}

void RealtimeChatClient::SetFilterReplacementChar(std::string_view replacement) {
    {
        std::lock_guard lock(settingsMutex_);
        // An empty or overlong replacement is ignored, and the earlier one stays in use.
        if (replacement.empty() || replacement.size() > rt::kMaxReplacementBytes) return;
        replacement_ = std::string(replacement);
        filterSet_ = true;
    }
    // SendFilter takes the same mutex, so the block above must end first or this thread would lock
    // it twice. When the connection is not ready, the stored value goes out on the next Connected
    // item.
    if (connection_.IsReady()) SendFilter();
}

void RealtimeChatClient::SetFilterUse(bool use) {
    {
        std::lock_guard lock(settingsMutex_);
        filterUse_ = use;
        filterSet_ = true;
    }
    if (connection_.IsReady()) SendFilter();
}

void RealtimeChatClient::SetRepeatedLineBlockMessage(std::string text) {
    std::lock_guard lock(settingsMutex_);
    repeatedLineMessage_ = std::move(text);
}

void RealtimeChatClient::SetTimeoutMessage(std::string text) {
    std::lock_guard lock(settingsMutex_);
    timeoutMessage_ = std::move(text);
}

// Answers through Poll in the same two guarded steps as GetGroupChannelList. done gets true only
// if the request succeeded and the service says the user is blocked.
void RealtimeChatClient::BlockUser(std::string_view nickname, std::function<void(bool)> done) {
    std::weak_ptr<bool> alive = alive_;
    RealtimeConnection* connection = &connection_;
    connection_.Request(rt::NicknameRequest{std::string(nickname)}.ToJson(rt::op::kBlock, 0),
                        [alive, connection, done = std::move(done)](const rt::Answer& answer) {
                            if (alive.expired()) return;
                            bool blocked = answer.ok && answer.result.value("blocked", false);
                            connection->Defer(Inbox::Chat, [alive, done, blocked] {
                                if (!alive.expired() && done) done(blocked);
                            });
                        });
}

bool RealtimeChatClient::UnblockUser(std::string_view nickname) {
    // Call hands back the answer directly, so the caller waits for it; BlockUser is the form that
    // does not.
    return connection_.Call(rt::NicknameRequest{std::string(nickname)}.ToJson(rt::op::kUnblock, 0)).ok;
}

bool RealtimeChatClient::IsUserBlocked(std::string_view nickname) {
    auto answer = connection_.Call(rt::NicknameRequest{std::string(nickname)}.ToJson(rt::op::kIsBlocked, 0));
    // A failed request also reads as false, so false does not prove that the user is not blocked.
    return answer.ok && answer.result.value("blocked", false);
}

std::vector<std::string> RealtimeChatClient::GetBlockedUserList() {
    auto answer = connection_.Call(rt::BareRequest(rt::op::kBlockList, 0));
    std::vector<std::string> names;
    // An empty list can mean a failed request as well as nobody blocked. Entries that are not text
    // are skipped below.
    if (!answer.ok) return names;
    auto it = answer.result.find("nicknames");
    if (it == answer.result.end() || !it->is_array()) return names;
    for (const auto& n : *it) {
        if (n.is_string()) names.push_back(n.get<std::string>());
    }
    return names;
}

RealtimeResult RealtimeChatClient::ReportUser(std::string_view nickname, std::string_view reason,
                                              std::string_view details) {
    return RealtimeResult::From(connection_.Call(
        rt::ReportRequest{std::string(nickname), std::string(reason), std::string(details)}.ToJson(0)));
}

// Sends the same report as ReportUser without making the caller wait; the result comes through
// Poll, and is dropped if the client is gone by then.
void RealtimeChatClient::EnqueueReportUser(std::string_view nickname, std::string_view reason, std::string_view details,
                                           std::function<void(const RealtimeResult&)> done) {
    std::weak_ptr<bool> alive = alive_;
    RealtimeConnection* connection = &connection_;
    connection_.Request(rt::ReportRequest{std::string(nickname), std::string(reason), std::string(details)}.ToJson(0),
                        [alive, connection, done = std::move(done)](const rt::Answer& answer) {
                            if (alive.expired()) return;
                            RealtimeResult result = RealtimeResult::From(answer);
                            connection->Defer(Inbox::Chat, [alive, done, result] {
                                if (!alive.expired() && done) done(result);
                            });
                        });
}

RealtimeResult RealtimeChatClient::SendNotification(std::string_view message) {
    return RealtimeResult::From(connection_.Call(rt::NotifyRequest{std::string(message)}.ToJson(0)));
}

}  // namespace platform
