#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "platform/realtime/realtime_presence_client.hpp"
#include "protocol/realtime_presence.hpp"

namespace game {

class ChatServices;

enum class SyncServerState : int32_t {
    ChatClientDisConnect = 0,
    ChatClientConnect = 1,
    ChatClientConnecting = 2,
    ChannelListRefresh = 3,
    ChannelListRequest = 4,
    ChannelListResponse = 5,
    ChannelDisConnect = 6,
    ChannelConnect = 7,
    ChannelConnecting = 8,
    ChannelUnSubscriptRequest = 9,
    ChannelUnSubscriptResponse = 10,
};

struct SyncChannelInfo {
    std::string channelName;
    int32_t userCount = 0;
};

struct SyncServerStatus {
    SyncServerState state = SyncServerState::ChatClientDisConnect;
    std::optional<SyncChannelInfo> channel;
};

// The presence link: keeps the local player in one presence channel, publishes its visible state every few
// seconds and hands every state heard from other players to the stage, which shows them.
class SyncServerManager : public engine::Component, public platform::PresenceListener {
public:
    static constexpr int32_t maxConnectAttempts = 10;
    static constexpr int32_t channelUserLimit = 190;
    static constexpr int32_t maxHeardUsersForInterval = 200;
    static constexpr int32_t maxSendBytes = 64;
    static constexpr float sendCheckInterval = 2.0f;
    static constexpr float statusCheckInterval = 2.0f;
    static constexpr float channelCountInterval = 60.0f;
    static constexpr float heardUsersCleanupInterval = 10.0f;
    static constexpr double connectRetrySeconds = 10.0;
    static constexpr double requestTimeoutSeconds = 120.0;
    static constexpr double silenceSecondsPerSyncTime = 300.0;
    static constexpr int32_t connectionErrorCode = 1000;

    static engine::Ref<SyncServerManager>& instance();

    // The realtime socket's owner; set by whoever builds the play screen.
    engine::Ref<ChatServices> chatServices;
    std::unique_ptr<platform::RealtimePresenceClient> chatClient;
    SyncServerStatus serverStatus;
    std::optional<protocol::realtime::ChattSyncInfo> lastSentState;
    int32_t errorCount = 0;
    float sendTimer = 0;
    float sendCheckTimer = 0;
    int32_t connectAttempts = 0;
    int32_t changedStreak = 0;
    int32_t unchangedStreak = 0;
    int32_t maxUnchangedStreak = 72;
    bool reconnectPanelShown = false;
    std::map<std::string, double> heardUsers;
    float heardUsersCleanupTimer = 0;
    std::chrono::system_clock::time_point lastRequestTime;
    float timeoutCheckTimer = 0;
    bool syncOff = false;
    bool initialized = false;
    float statusCheckTimer = 0;
    float channelCountTimer = 0;
    std::chrono::system_clock::time_point lastConnectAttemptTime;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void ReconnectChatting(bool force);
    bool SendToChannel(const std::string& text);
    bool GetOnlineNormalUser(const std::string& userName) const;
    std::optional<protocol::realtime::ChattSyncInfo> GetPlayerChattJsonInfo() const;
    static int32_t GetStringLength(const std::string& text);
    static std::string GetChannelName(const std::string& number) {
        return protocol::realtime::PresenceChannelName(number);
    }
    // Interval before the next publish for the number of heard users, the change and the streak (before its update).
    static double GetSendInterval(int32_t heardCount, bool changed, int32_t streak, double syncTime);
    // Whether the new state differs from the last one published as the link counts changes.
    static bool IsChanged(const std::optional<protocol::realtime::ChattSyncInfo>& last,
                          const protocol::realtime::ChattSyncInfo& next);

    // Presence notifications.
    void OnError(int code, const std::string& message) override;
    void OnConntected() override;
    void OnDisconnected() override;
    void OnChannels(const std::vector<protocol::realtime::PresenceChannelInfo>& channels) override;
    void OnSubscribed(const std::string& channel) override;
    void OnUnSubscribed(const std::string& channel) override;
    void OnPublicMessage(const platform::PresenceMessageInfo& info, const std::string& text) override;

    void ServerManagerInit();
    void ServerConnect();
    void GetChannelList();
    void ChannelSetting(const std::vector<protocol::realtime::PresenceChannelInfo>& channels);
    void ChannelConnect();
    void ChannelStateSetting(const std::vector<protocol::realtime::PresenceChannelInfo>& channels);
    void UnSubScriptNowChannel();
    void PublishCheck();

private:
    bool IsRequestTimedOut();
    void ServerStatusChannelGet();
    void ServerStatusCheck();
    void RemoveSilentUsers();
    void ApplyChatPlayerState(const std::string& userName, const protocol::realtime::ChattSyncInfo& state);
    // Defined with the stage (game/stage/stage_sync_players.cpp), which shows the players heard on the channel.
    void ClearStageChatPlayers();
    void ShowStageChatPlayer(const std::string& userName, const protocol::realtime::ChattSyncInfo& state);
    double SyncTime() const;
};

}  // namespace game
