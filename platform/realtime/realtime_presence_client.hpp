#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/realtime/realtime_connection.hpp"
#include "protocol/realtime_frames.hpp"

namespace platform {

// Who sent a presence message: the service names the sender's signed-in nickname.
struct PresenceMessageInfo {
    std::string channel;
    std::string userName;
};

// Notifications of the presence client, delivered inside Service().
class PresenceListener {
public:
    virtual ~PresenceListener() = default;
    // Code 1000: the connection failed or was lost; 1001: the service refused a request.
    virtual void OnError(int code, const std::string& message) = 0;
    virtual void OnConntected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnChannels(const std::vector<protocol::realtime::PresenceChannelInfo>& channels) = 0;
    virtual void OnSubscribed(const std::string& channel) = 0;
    virtual void OnUnSubscribed(const std::string& channel) = 0;
    virtual void OnPublicMessage(const PresenceMessageInfo& info, const std::string& text) = 0;
    virtual void OnPrivateMessage(const PresenceMessageInfo&, const std::string&) {}
    virtual void OnNotifyMessage(const PresenceMessageInfo&, const std::string&) {}
    virtual void OnPlayerOnline(const std::vector<std::string>&) {}
};

// The presence bus over the shared realtime socket: channels "QRN_" + n, user counts and public state messages.
// Connect and Disconnect attach and detach presence only; the socket stays for chat. When the socket is dropped
// under presence (chat resets it to reconnect), presence connects again and subscribes to its channels again
// without telling the listener; only a reconnection that fails reads as a lost connection.
class RealtimePresenceClient {
public:
    static constexpr int kConnectionError = 1000;
    static constexpr int kRefused = 1001;

    RealtimePresenceClient(RealtimeConnection& connection, PresenceListener& listener);
    ~RealtimePresenceClient();
    RealtimePresenceClient(const RealtimePresenceClient&) = delete;
    RealtimePresenceClient& operator=(const RealtimePresenceClient&) = delete;

    // Kept for the caller's own use; the service names senders by their signed-in account, not by this.
    void SetPlayer(std::string_view accountId, std::string_view displayName);
    void Connect();
    void Disconnect();
    bool IsConnected() const;
    // Delivers the notifications that arrived, in order.
    void Service();

    void RequestChannelList();
    void Subscribe(std::string_view channel);
    void Unsubscribe(std::string_view channel);
    // False when not connected.
    bool PublishMessage(std::string_view channel, std::string_view text);

private:
    void Dispatch(const protocol::realtime::Frame& frame);
    void Resubscribe();
    // The connection is lost for presence: the listener is told, the channels are forgotten.
    void Lost();

    RealtimeConnection& connection_;
    std::vector<RealtimeConnection::Item> drained_;
    PresenceListener& listener_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::atomic<bool> attached_{false};
    std::atomic<bool> connectPending_{false};
    // Main thread: the socket went down under an attached presence, which is connecting again.
    bool rejoining_ = false;
    std::vector<std::string> subscribed_;
    std::string accountId_;
    std::string displayName_;
};

}  // namespace platform
