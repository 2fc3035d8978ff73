#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/realtime/realtime_connection.hpp"
#include "platform/realtime/realtime_result.hpp"
#include "protocol/realtime_frames.hpp"

namespace platform {

// The chat module of the realtime service, for the game's chat manager: channels, lines, whispers, blocks,
// reports and notifications. Calls are made on the main thread; events and asynchronous answers are delivered
// only inside Poll, on the thread that calls it.
class RealtimeChatClient {
public:
    using ChannelKind = protocol::realtime::ChannelKind;
    using ErrorRecord = protocol::realtime::ErrorRecord;

    explicit RealtimeChatClient(RealtimeConnection& connection);
    ~RealtimeChatClient();
    RealtimeChatClient(const RealtimeChatClient&) = delete;
    RealtimeChatClient& operator=(const RealtimeChatClient&) = delete;

    // Runs the handlers of everything that arrived since the last poll, in order.
    void Poll();

    // The channels of a language group; the answer's JSON holds "rows". Delivered in a later Poll.
    void GetGroupChannelList(std::string_view group, std::function<void(const RealtimeResult&)> done);
    // Starts joining; the joined event follows. The error record tells at once of a call that cannot be made
    // (the address and port are those of the row; the one socket serves every channel).
    void JoinChannel(ChannelKind kind, std::string_view serverAddress, uint16_t port, std::string_view group,
                     std::string_view inDate, ErrorRecord& error);
    // Whether this client is connected and in a channel of that kind.
    bool IsConnected(ChannelKind kind) const;
    void ResetConnection();
    void LeaveChannel(ChannelKind kind);
    // False when not in a channel of that kind (nothing is sent).
    bool SendToChannel(ChannelKind kind, std::string_view text);
    // False when the text cannot be sent; a receiver who is not online answers with a failed whisper event.
    bool Whisper(std::string_view nickname, std::string_view text);

    void SetFilterReplacementChar(std::string_view replacement);
    void SetFilterUse(bool use);
    // Texts given to lines that the service refused for repeating or for coming too fast (as failed chat events).
    void SetRepeatedLineBlockMessage(std::string text);
    void SetTimeoutMessage(std::string text);

    // The answer (true when blocked) reaches done in a later Poll.
    void BlockUser(std::string_view nickname, std::function<void(bool)> done);
    bool UnblockUser(std::string_view nickname);
    bool IsUserBlocked(std::string_view nickname);
    std::vector<std::string> GetBlockedUserList();
    RealtimeResult ReportUser(std::string_view nickname, std::string_view reason, std::string_view details);
    // The same without waiting: the result reaches done in a later Poll.
    void EnqueueReportUser(std::string_view nickname, std::string_view reason, std::string_view details,
                           std::function<void(const RealtimeResult&)> done);
    // Refused unless the signed-in account is an operator.
    RealtimeResult SendNotification(std::string_view message);

    // Event handlers; assigning one replaces the one before.
    std::function<void(const protocol::realtime::JoinedEvent&)> onJoinChannel;
    std::function<void(const protocol::realtime::LeftEvent&)> onLeaveChannel;
    std::function<void(const protocol::realtime::ChatEvent&)> onChat;
    std::function<void(const protocol::realtime::WhisperEvent&)> onWhisper;
    std::function<void(const protocol::realtime::NotificationEvent&)> onNotification;
    // Recent-log handlers are added beside the ones already there.
    void AddRecentChatLogsHandler(std::function<void(const protocol::realtime::RecentLogsEvent&)> handler);

private:
    void Observe(const RealtimeConnection::Item& item);
    void SendFilter();
    void Dispatch(const protocol::realtime::Frame& frame);

    RealtimeConnection& connection_;
    std::vector<RealtimeConnection::Item> drained_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::atomic<bool> joinedPublic_{false};
    // Main thread: whether the handlers were last told of joining (a lost connection then reads as leaving).
    bool inChannel_ = false;
    std::vector<std::function<void(const protocol::realtime::RecentLogsEvent&)>> recentLogHandlers_;

    std::mutex settingsMutex_;
    bool filterUse_ = false;
    bool filterSet_ = false;
    std::string replacement_ = "*";
    std::string repeatedLineMessage_;
    std::string timeoutMessage_;
};

}  // namespace platform
