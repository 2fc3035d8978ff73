#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "game/chat/chat_records.hpp"
#include "protocol/realtime_frames.hpp"

namespace platform {
class RealtimeChatClient;
}

namespace game {

class ChatServices;
class UIChatting_Simple;
class LocalSystemChatMessage;
class LanguageChangedMessage;
class UIDetailChatting;

enum class ChatState : int32_t {
    ChatClientDisConnect = 0,
    ChatClientConnect = 1,
    GetGroupChannelListRequest = 2,
    GetGroupChannelListResponse = 3,
    ChatActiveState = 4,
};

// The chat manager: the one object that talks to the chat service. It keeps the public channel joined (connect,
// channel list, join, connection checks, keep-alives, reconnections), sends lines and whispers, files what
// arrives into bounded histories and echoes each line on the chat strip.
class UIChatting : public engine::Component {
public:
    static constexpr int32_t maxLength = 140;
    static constexpr size_t DETAIL_LIMIT_NUM_CHAT = 40;
    static constexpr size_t maxHistories = 6;
    static constexpr int32_t maxReconnectAttempts = 6;
    static constexpr float connectWaitLimit = 20.0f;
    static constexpr float joinWaitLimit = 5.0f;
    static constexpr float connectionCheckLimit = 300.0f;
    static constexpr float keepAliveStart = 120.0f;
    static constexpr float keepAliveStep = 40.0f;
    static constexpr int32_t keepAliveMaxCount = 10;
    static constexpr float tipInterval = 300.0f;
    static constexpr uint16_t channelPort = 50000;
    static constexpr int32_t channelRoomMargin = 10;

    static engine::Ref<UIChatting>& instance();

    // The chat service client's owner; set by whoever builds the play screen, before the first frame with a player.
    engine::Ref<ChatServices> chatServices;
    engine::Ref<UIChatting_Simple> simpleChatting;
    engine::Ref<UIDetailChatting> detailChatting;

    ChatState chatStatus = ChatState::ChatClientDisConnect;
    bool isInit = false;
    float connectWaitTimer = 10.0f;
    float joinWaitTimer = 0.0f;
    float connectionCheckTimer = 0.0f;
    int32_t reconnectAttempts = 0;
    int32_t keepAliveCount = 0;
    float keepAliveCountdown = keepAliveStart;
    bool reconnectPanelShown = false;
    float tipTimer = 0.0f;
    int32_t tipIndex = 0;

    std::vector<ChatHistory> cachedChattingInfos{ChatHistory{}};

    engine::Color myNormalColor = engine::Color::FromRGBA32(246, 94, 94, 255);
    engine::Color normalColor = engine::Color::FromRGBA32(246, 94, 94, 255);
    engine::Color systemColor = engine::Color::FromRGBA32(144, 151, 255, 255);
    engine::Color myWhisperColor = engine::Color::FromRGBA32(255, 187, 0, 255);
    engine::Color whisperColor = engine::Color::FromRGBA32(29, 219, 22, 255);

    // The chat service client, or none without services.
    platform::RealtimeChatClient* Client() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

    // Connection and channel life cycle.
    void Init();
    void ChattingEventExcute();
    void ConnectChatClient();
    void RequestGroupChannelList();
    void OnGetGroupChannelListResponse(const std::string& group, bool success, const nlohmann::json& answer);
    void ChannelListResponse();
    void JoinChannelResponse(const protocol::realtime::JoinedEvent& event);
    void OnLeaveChannel(const protocol::realtime::LeftEvent& event);
    void CheckChatConnection();
    void SendKeepAlive();
    void ReconnectChatting();
    void UIReconnectChatting();
    void LeaveAllChatServer();

    // Sending, receiving and histories.
    void SendChatting(const std::string& text) { ChatToChannel(text); }
    void ChatToChannel(const std::string& text);
    void WhisperChatSummit(const std::string& text, const std::string& receiver);
    static int32_t GetStringLength(const std::string& text);
    ChattJsonInfo GetPlayerChattJsonInfo(const std::string& text, int32_t rank, ChatType type) const;
    void AddChat(const std::shared_ptr<ChatEntry>& entry);
    // A line of the game's own; `rebuild` writes it again when the language changes.
    void LocalSystemMsgAdd(const std::string& text, std::function<std::string()> rebuild = {});
    void OnLocalSystemChat(const LocalSystemChatMessage& message);
    void OnLanguageChanged(const LanguageChangedMessage& message);
    void UIInit();
    ChatHistory* GetCachedChattingInfo(ChatType type, const std::string& partner);
    void TryAddCachedWhisperChattingInfo(const std::string& partner);
    void RemoveCachedWhisperChattingInfo(const std::string& partner);
    void OnClickDetailChatting();
    void OnClickChatSendTypeChange(int) {}
    void OnClickChatRecvTypeChange(int) {}
    void SetSendDropbox() {}
    void SetRecvDropbox() {}
    void OnChatReceived(const protocol::realtime::ChatEvent& event);
    void OnWhisperReceived(const protocol::realtime::WhisperEvent& event);
    void RecentChattingLog(const protocol::realtime::RecentLogsEvent& event);

    // The strip's placement and the system messages it is handed.
    void SetSimpleChatBottomUIPosition(bool bottomOpen);
    virtual void SetUISystemMessage(const std::string& text);

    // The terms of the tips shown every five minutes, in turn.
    static const std::vector<std::string>& TipTerms();

private:
    void SetUpChatService();
    void SubscribeChatEvents();
    void TipStep(float delta);
    void AddToHistories(const std::shared_ptr<ChatEntry>& entry);
    void RefreshDetailIfShowing(ChatType type, const std::string& partner);
    // The first timer rule: adds the frame while below the limit, fires (and restarts) once at or above it.
    static bool StepTimer(float& timer, float limit, float delta);
    int32_t SenderRank() const;

    bool ownsInstance_ = false;
};

}  // namespace game
