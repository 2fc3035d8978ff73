/*
 * Runs the chat connection as a state machine stepped once per frame, and files every accepted
 * line into shared histories. Update starts the service on the first frame with a local player,
 * then steps the tips and the connection and polls the client; service callbacks and timers move
 * chatStatus on, and failures lead back to the disconnected state through ReconnectChatting.
 * Received lines, recent logs and local system lines all meet in AddChat, which feeds the
 * histories, the strip and, if it shows that conversation, the detailed window. The first history
 * is the normal one and stays first; whisper histories follow it.
 */
#include "game/chat/ui/ui_chatting.hpp"

#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/text/utf.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/chat_services.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "platform/backend/main_thread_queue.hpp"
#include "platform/realtime/realtime_chat_client.hpp"

namespace game {

namespace rt = protocol::realtime;

engine::Ref<UIChatting>& UIChatting::instance() {
    static engine::Ref<UIChatting> one;
    return one;
}

void UIChatting::Awake() {
    // Only the first manager to wake claims the instance, and ownsInstance_ lets OnDestroy clear
    // it just for that one.
    if (!instance()) {
        instance() = this;
        ownsInstance_ = true;
    }
    ObserverManager::Instance().AddObserver<LocalSystemChatMessage>({this, &UIChatting::OnLocalSystemChat});
    ObserverManager::Instance().AddObserver<LanguageChangedMessage>({this, &UIChatting::OnLanguageChanged});
}

void UIChatting::OnLocalSystemChat(const LocalSystemChatMessage& message) {
    LocalSystemMsgAdd(message.text, message.rebuild);
}

void UIChatting::OnLanguageChanged(const LanguageChangedMessage&) {
    const std::string sender = GameUtil::GetLocalizedText("UIConst_Chatting_04");
    for (ChatHistory& history : cachedChattingInfos) {
        // Entries are shared pointers, so rewriting one here changes it wherever it is held. A
        // system line without a rebuild function keeps its old text and only gets the new sender
        // name.
        for (const std::shared_ptr<ChatEntry>& entry : history.entries) {
            if (!entry->isSystemMsg) continue;
            entry->senderName = sender;
            // The rebuilt text skips AddChat, so its closing tags have to be broken here again.
            if (entry->rebuild) entry->payload.Msg = GameUtil::BreakClosingTags(entry->rebuild());
        }
    }
    // front() is valid because there is a normal history from construction on and both erasing
    // loops take whisper histories only.
    const ChatHistory& normal = cachedChattingInfos.front();
    if (simpleChatting && !normal.entries.empty())
        simpleChatting->AddChat(normal.entries.back()->senderName, *normal.entries.back());
    RefreshDetailIfShowing(ChatType::Normal, "");
}

void UIChatting::OnDestroy() {
    ObserverManager::Instance().RemoveObserver<LocalSystemChatMessage>({this, &UIChatting::OnLocalSystemChat});
    ObserverManager::Instance().RemoveObserver<LanguageChangedMessage>({this, &UIChatting::OnLanguageChanged});
    if (Client()) {
        // The client may outlive this manager: its handlers must not call into a destroyed one.
        Client()->onJoinChannel = nullptr;
        Client()->onLeaveChannel = nullptr;
        Client()->onChat = nullptr;
        Client()->onWhisper = nullptr;
    }
    if (ownsInstance_ && instance().get() == this) instance() = engine::Ref<UIChatting>();
}

void UIChatting::OnApplicationQuit() { LeaveAllChatServer(); }

platform::RealtimeChatClient* UIChatting::Client() const { return chatServices ? chatServices->chat() : nullptr; }

// The call that fires does not add its delta, and any surplus is dropped. With limit 5 and steps
// of 0.5, ten calls bring the timer to 5.0 and the eleventh returns true and sets it to 0.
bool UIChatting::StepTimer(float& timer, float limit, float delta) {
    if (timer < limit) {
        timer += delta;
        return false;
    }
    timer = 0.0f;
    return true;
}

void UIChatting::Update() {
    if (!Player::localPlayer) return;
    // The backend link polls the service client's deferred answers from its own frame step, because the start-up
    // screens need them before there is a player; polling here as well would deliver nothing more.
    Init();
    TipStep(engine::Time::deltaTime());
    ChattingEventExcute();
    if (Client()) Client()->Poll();
}

void UIChatting::Init() {
    if (isInit) return;
    // This clears the histories, so lines filed before the first frame with a player are no longer
    // in them afterwards.
    UIInit();
    chatStatus = ChatState::ChatClientDisConnect;
    isInit = true;
    SetUpChatService();
    SubscribeChatEvents();
}

void UIChatting::SetUpChatService() {
    if (!Client()) return;
    Client()->SetFilterReplacementChar("*");
    Client()->SetFilterUse(true);
    Client()->SetRepeatedLineBlockMessage(GameUtil::GetLocalizedText("UIConst_ChatType09"));
    Client()->SetTimeoutMessage(GameUtil::GetLocalizedText("UIConst_ChatType10"));
}

void UIChatting::SubscribeChatEvents() {
    if (!Client()) return;
    // The handlers hold a Ref and test it, so an event that comes after this manager is destroyed
    // does nothing.
    engine::Ref<UIChatting> self(this);
    Client()->onJoinChannel = [self](const rt::JoinedEvent& e) {
        if (self) self->JoinChannelResponse(e);
    };
    Client()->onLeaveChannel = [self](const rt::LeftEvent& e) {
        if (self) self->OnLeaveChannel(e);
    };
    Client()->onChat = [self](const rt::ChatEvent& e) {
        if (self) self->OnChatReceived(e);
    };
    Client()->onWhisper = [self](const rt::WhisperEvent& e) {
        if (self) self->OnWhisperReceived(e);
    };
    Client()->AddRecentChatLogsHandler([self](const rt::RecentLogsEvent& e) {
        if (self) self->RecentChattingLog(e);
    });
}

void UIChatting::ChattingEventExcute() {
    if (!Player::localPlayer) return;
    switch (chatStatus) {
        case ChatState::ChatClientDisConnect:
            ConnectChatClient();
            break;
        case ChatState::ChatClientConnect:
            RequestGroupChannelList();
            break;
        // Nothing is timed here: the state waits for the channel list callback to move it on.
        case ChatState::GetGroupChannelListRequest:
            break;
        case ChatState::GetGroupChannelListResponse:
            ChannelListResponse();
            break;
        case ChatState::ChatActiveState:
            CheckChatConnection();
            SendKeepAlive();
            break;
    }
}

void UIChatting::ConnectChatClient() {
    // The timer starts at 10 of 20 seconds, so the first attempt comes after about 10 seconds and
    // later ones after about 20.
    if (!StepTimer(connectWaitTimer, connectWaitLimit, engine::Time::deltaTime())) return;
    if (reconnectAttempts < maxReconnectAttempts) {
        if (Client() && Client()->IsConnected(rt::ChannelKind::Public)) {
            // A connection still up in this state is a leftover: it is reset first, which counts
            // as an attempt, and the wait starts over.
            ReconnectChatting();
        } else {
            chatStatus = ChatState::ChatClientConnect;
        }
        return;
    }
    // With the attempts used up the timer still fires about every 20 seconds; the flag keeps the
    // panel from being opened each time. UIReconnectChatting clears it and the count.
    if (!reconnectPanelShown) {
        if (UIServerInfo* info = UIServerInfo::instance().get()) info->OpenReconnectPanel();
        reconnectPanelShown = true;
    }
}

void UIChatting::RequestGroupChannelList() {
    std::string country;
    if (BackEndServerManager* link = BackEndServerManager::instance()) country = link->GetMyCountryCode(0);
    // Any country but "US" gets the Korean group, and so does the empty one left when there is no
    // backend link.
    std::string group(country == "US" ? rt::kAmericanChatGroup : rt::kKoreanChatGroup);
    // Set before the request, so that an answer delivered during the call is not overwritten.
    // Without a client the state stays here, where the frame step does nothing, and the chat rests
    // until UIReconnectChatting.
    chatStatus = ChatState::GetGroupChannelListRequest;
    if (!Client()) return;
    engine::Ref<UIChatting> self(this);
    Client()->GetGroupChannelList(group, [self, group](const platform::RealtimeResult& result) {
        if (self) self->OnGetGroupChannelListResponse(group, result.IsSuccess(), result.json);
    });
}

void UIChatting::OnGetGroupChannelListResponse(const std::string& group, bool success, const nlohmann::json& answer) {
    if (!success) {
        ReconnectChatting();
        return;
    }
    std::string error;
    auto rows = rt::ReadChatChannelRows(answer, error);
    const rt::ChatChannelRow* chosen = nullptr;
    if (rows) {
        for (const rt::ChatChannelRow& row : *rows) {
            // Takes the first channel in answer order with more than 10 places left, not the
            // emptiest. With a maximum of 200, a channel with 189 users is taken and one with 190
            // is passed over.
            if (row.joinedUserCount < row.maxUserCount - channelRoomMargin) {
                chosen = &row;
                break;
            }
        }
    }
    // Covers an unreadable answer as well as a list in which every channel is too full.
    if (!chosen) {
        ReconnectChatting();
        return;
    }
    // Has to come before the join: a failed one calls ReconnectChatting below, and its
    // disconnected state must be the one that remains.
    chatStatus = ChatState::GetGroupChannelListResponse;
    rt::ErrorRecord record;
    if (Client())
        Client()->JoinChannel(rt::ChannelKind::Public, chosen->serverAddress, channelPort, group, chosen->inDate,
                              record);
    if (!record.IsSuccess()) {
        engine::Log::Info("재연결 시도");
        ReconnectChatting();
        engine::Log::Info("{} : {}", record.category, record.reason);
    }
}

void UIChatting::ChannelListResponse() {
    // The joined event has to make the state active before this timer fires; otherwise the join
    // counts as failed and the connection is reset.
    if (!StepTimer(joinWaitTimer, joinWaitLimit, engine::Time::deltaTime())) return;
    engine::Log::Info("채널 조회 만료시간 초과 재연결 시도");
    ReconnectChatting();
}

void UIChatting::JoinChannelResponse(const rt::JoinedEvent& event) {
    if (!event.error.IsSuccess()) {
        ReconnectChatting();
        return;
    }
    // Remote events leave the state alone; only this client's own join makes the chat active.
    if (event.remote) return;
    chatStatus = ChatState::ChatActiveState;
    engine::Ref<UIChatting> self(this);
    // The filter is switched on from the main-thread queue, not inside the event handler. By then
    // the manager or its client may be gone, so both are tested again.
    platform::MainThreadQueue::Instance().Enqueue([self] {
        if (self && self->Client()) self->Client()->SetFilterUse(true);
    });
}

void UIChatting::OnLeaveChannel(const rt::LeftEvent& event) {
    if (event.remote) return;
    engine::Log::Info("채팅 연결 해제 : {}", event.error.reason);
    // Unlike ReconnectChatting, this does not raise the attempt count, so leaving a channel uses
    // up none of the tries.
    chatStatus = ChatState::ChatClientDisConnect;
}

void UIChatting::CheckChatConnection() {
    if (!StepTimer(connectionCheckTimer, connectionCheckLimit, engine::Time::deltaTime())) return;
    // The count is forgiven after about 300 seconds in the active state, not on each join, so
    // connections that keep breaking early still add up to the limit and bring up the reconnect
    // panel.
    reconnectAttempts = 0;
    if (!Client() || !Client()->IsConnected(rt::ChannelKind::Public)) {
        engine::Log::Info("채팅 연결 끊김");
        chatStatus = ChatState::ChatClientDisConnect;
    }
}

void UIChatting::SendKeepAlive() {
    if (keepAliveCountdown > 0.0f) {
        keepAliveCountdown -= engine::Time::deltaTime();
        return;
    }
    // The wait grows with the count: the first send comes after 120 seconds, the next waits are
    // 120, 160, 200 and so on, and the count's cap of 10 holds them at 120 + 40 * 10 = 520.
    keepAliveCountdown = keepAliveStart + keepAliveStep * static_cast<float>(keepAliveCount);
    keepAliveCount = std::min(keepAliveCount + 1, keepAliveMaxCount);
    engine::Log::Debug("킵얼라이브 송신: {}", keepAliveCount);
    // A lone "." is below the three-unit minimum in OnChatReceived, so keep-alives from others do
    // not show up as chat lines.
    if (!Client() || !Client()->SendToChannel(rt::ChannelKind::Public, ".")) {
        keepAliveCount = 0;
        ReconnectChatting();
    }
}

void UIChatting::ReconnectChatting() {
    // Counted here for ConnectChatClient, which stops trying at maxReconnectAttempts. The new
    // attempt is not immediate: the disconnected state runs its wait timer first.
    ++reconnectAttempts;
    if (Client()) Client()->ResetConnection();
    chatStatus = ChatState::ChatClientDisConnect;
}

void UIChatting::UIReconnectChatting() {
    // A reconnect asked for by the player starts with a full set of attempts and lets the panel
    // open again if those fail too.
    reconnectPanelShown = false;
    reconnectAttempts = 0;
    if (Client()) Client()->ResetConnection();
    chatStatus = ChatState::ChatClientDisConnect;
}

void UIChatting::LeaveAllChatServer() {
    if (Client() && Client()->IsConnected(rt::ChannelKind::Public)) Client()->LeaveChannel(rt::ChannelKind::Public);
}

// Sending.

int32_t UIChatting::GetStringLength(const std::string& text) {
    // Each UTF-16 unit counts as 2, so maxLength 140 allows 70 units: "abc" is 6, and a character
    // that needs a surrogate pair is 4.
    return static_cast<int32_t>(engine::Utf16Length(text) * 2);
}

int32_t UIChatting::SenderRank() const {
    BackEndServerManager* link = BackEndServerManager::instance();
    return link ? link->GetMyRaceRanking("account_overall_ranking").first : -1;
}

ChattJsonInfo UIChatting::GetPlayerChattJsonInfo(const std::string& text, int32_t rank, ChatType type) const {
    ChattJsonInfo info;
    info.ChattingType = static_cast<int32_t>(type);
    info.Ranking = rank;
    info.Msg = text;
    info.CostumeIndex = Player::localPlayer ? Player::localPlayer->AttachCostumeIndex : 1;
    return info;
}

void UIChatting::ChatToChannel(const std::string& text) {
    // The limit is tested on the typed text, before the payload around it is built, so rank and
    // costume do not use up the player's length.
    if (chatStatus != ChatState::ChatActiveState || text.empty() || GetStringLength(text) > maxLength) return;
    std::string wire = GetPlayerChattJsonInfo(text, SenderRank(), ChatType::Normal).ToWireText();
    if (!Client() || !Client()->SendToChannel(rt::ChannelKind::Public, wire)) {
        ReconnectChatting();
        return;
    }
    // The bubble shows only after the send was accepted. The line is not filed here: the histories
    // get chat lines from the receiving handlers.
    if (Player* player = Player::localPlayer.get()) player->ShowSpeechBubble(text, false, 0.0f);
}

void UIChatting::WhisperChatSummit(const std::string& text, const std::string& receiver) {
    if (chatStatus != ChatState::ChatActiveState || text.empty() || GetStringLength(text) > maxLength) return;
    std::string wire = GetPlayerChattJsonInfo(text, SenderRank(), ChatType::Whisper).ToWireText();
    if (!Client() || !Client()->Whisper(receiver, wire)) ReconnectChatting();
}

// Receiving.

void UIChatting::OnChatReceived(const rt::ChatEvent& event) {
    // Drops the "." keep-alives before they are parsed; anything under three UTF-16 units is
    // ignored.
    if (event.message.empty() || engine::Utf16Length(event.message) < 3) return;
    auto payload = ChattJsonInfo::FromWireText(event.message);
    if (!payload || !event.error.IsSuccess()) return;
    auto entry = std::make_shared<ChatEntry>();
    entry->senderName = event.from;
    entry->payload = std::move(*payload);
    AddChat(entry);
    if (StageManager::IsInstance())
        StageManager::Instance().ShowChatPlayerSpeechBubble(entry->senderName, entry->payload.Msg);
}

void UIChatting::OnWhisperReceived(const rt::WhisperEvent& event) {
    if (event.message.empty()) return;
    auto payload = ChattJsonInfo::FromWireText(event.message);
    if (!payload || !event.error.IsSuccess()) return;
    // Must be a WhisperEntry: AddToHistories casts to it to find the receiver, and a plain
    // ChatEntry would stay in the normal history only.
    auto entry = std::make_shared<WhisperEntry>();
    entry->senderName = event.from;
    entry->receiverName = event.to;
    entry->payload = std::move(*payload);
    AddChat(entry);
}

void UIChatting::RecentChattingLog(const rt::RecentLogsEvent& event) {
    // Files the logs from last to first. Testing before the decrement keeps the unsigned index
    // from wrapping: three logs give 2, 1, 0, and an empty list gives no pass.
    for (size_t i = event.logs.size(); i-- > 0;) {
        const rt::RecentLog& log = event.logs[i];
        auto payload = ChattJsonInfo::FromWireText(log.message);
        if (!payload) continue;
        auto entry = std::make_shared<ChatEntry>();
        entry->senderName = log.nickname;
        entry->payload = std::move(*payload);
        if (event.kind != rt::ChannelKind::Guild) AddChat(entry);
    }
}

// Histories.

void UIChatting::AddChat(const std::shared_ptr<ChatEntry>& entry) {
    if (!entry) return;
    // Done once before filing, because the histories, the detailed window and the strip all use
    // this same entry.
    entry->payload.Msg = GameUtil::BreakClosingTags(entry->payload.Msg);
    AddToHistories(entry);
    if (simpleChatting) simpleChatting->AddChat(entry->senderName, *entry);
}

void UIChatting::AddToHistories(const std::shared_ptr<ChatEntry>& entry) {
    ChatHistory& normal = cachedChattingInfos.front();
    normal.entries.push_back(entry);
    // Trimming after the push keeps the normal history at 40 lines: the 41st pushes out the
    // oldest.
    if (normal.entries.size() > DETAIL_LIMIT_NUM_CHAT) normal.entries.pop_front();
    RefreshDetailIfShowing(ChatType::Normal, "");

    const auto* whisper = dynamic_cast<const WhisperEntry*>(entry.get());
    // Whispers are already in the normal history at this point; what follows files them a second
    // time under their partner.
    if (entry->payload.ChattingType != static_cast<int32_t>(ChatType::Whisper) || !whisper) return;
    std::string myName;
    if (BackEndServerManager* link = BackEndServerManager::instance()) myName = link->MyNickName;
    // The partner is always the other side, so both directions share one history: with "A" as the
    // own name, A to B and B to A both go under "B".
    const std::string partner = entry->senderName == myName ? whisper->receiverName : entry->senderName;
    bool found = false;
    for (ChatHistory& history : cachedChattingInfos) {
        if (history.chatType != ChatType::Whisper || history.whisperPartner != partner) continue;
        found = true;
        if (history.entries.size() > DETAIL_LIMIT_NUM_CHAT) history.entries.pop_front();
        history.entries.push_back(entry);
    }
    if (!found) {
        TryAddCachedWhisperChattingInfo(partner);
        // back() is the history just made: it was appended last, and the eviction in
        // TryAddCachedWhisperChattingInfo stops at an earlier whisper history.
        cachedChattingInfos.back().entries.push_back(entry);
    }
    RefreshDetailIfShowing(ChatType::Whisper, partner);
}

void UIChatting::RefreshDetailIfShowing(ChatType type, const std::string& partner) {
    UIDetailChatting* detail = detailChatting.get();
    if (!detail || !detail->isOpen() || detail->currentTabType != type) return;
    // Another partner's whisper must not redraw the conversation that is open.
    if (type == ChatType::Whisper && detail->currentWhisperTarget != partner) return;
    detail->RefreshContent(type, partner, false, false);
}

void UIChatting::UIInit() {
    cachedChattingInfos.clear();
    cachedChattingInfos.push_back(ChatHistory{});
}

// The pointer goes into the vector, so adding or removing a whisper history can leave it dangling;
// use it at once and do not store it.
ChatHistory* UIChatting::GetCachedChattingInfo(ChatType type, const std::string& partner) {
    if (type == ChatType::Whisper) {
        for (ChatHistory& history : cachedChattingInfos)
            if (history.chatType == ChatType::Whisper && history.whisperPartner == partner) return &history;
        return nullptr;
    }
    auto index = static_cast<size_t>(type);
    if (static_cast<int32_t>(type) < 0 || index >= cachedChattingInfos.size()) return nullptr;
    return &cachedChattingInfos[index];
}

void UIChatting::TryAddCachedWhisperChattingInfo(const std::string& partner) {
    bool created = false;
    if (!GetCachedChattingInfo(ChatType::Whisper, partner)) {
        ChatHistory history;
        history.chatType = ChatType::Whisper;
        history.whisperPartner = partner;
        cachedChattingInfos.push_back(std::move(history));
        created = true;
    }
    UIDetailChatting* detail = detailChatting.get();
    bool open = detail && detail->isOpen();
    // Six histories are the normal one and five whispers. A sixth whisper makes seven, and the
    // earliest created whisper history goes, however recently it was used; if that one is open in
    // the window, the next is taken.
    if (cachedChattingInfos.size() > maxHistories) {
        for (size_t i = 0; i < cachedChattingInfos.size(); ++i) {
            const ChatHistory& h = cachedChattingInfos[i];
            if (h.chatType != ChatType::Whisper) continue;
            if (open && h.whisperPartner == detail->currentWhisperTarget) continue;
            cachedChattingInfos.erase(cachedChattingInfos.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // Comes after the eviction so that the window's tabs are built from the final list.
    if (created && open) detail->RefreshTabChild();
}

void UIChatting::RemoveCachedWhisperChattingInfo(const std::string& partner) {
    for (size_t i = 0; i < cachedChattingInfos.size(); ++i) {
        const ChatHistory& h = cachedChattingInfos[i];
        if (h.chatType == ChatType::Whisper && h.whisperPartner == partner) {
            cachedChattingInfos.erase(cachedChattingInfos.begin() + static_cast<std::ptrdiff_t>(i));
            // Leaves at once, since the erase has invalidated h and shifted the indexes behind it.
            return;
        }
    }
}

void UIChatting::OnClickDetailChatting() {
    if (detailChatting) detailChatting->OpenPanel();
}

void UIChatting::LocalSystemMsgAdd(const std::string& text, std::function<std::string()> rebuild) {
    auto entry = std::make_shared<ChatEntry>();
    entry->rebuild = std::move(rebuild);
    entry->senderName = GameUtil::GetLocalizedText("UIConst_Chatting_04");
    entry->isSystemMsg = true;
    entry->payload.Msg = text;
    entry->payload.ChattingType = static_cast<int32_t>(ChatType::Normal);
    // The same values as for a sender without a known rank or player: SenderRank gives -1 without
    // a link, and GetPlayerChattJsonInfo uses costume 1 without a player.
    entry->payload.Ranking = -1;
    entry->payload.CostumeIndex = 1;
    AddChat(entry);
}

const std::vector<std::string>& UIChatting::TipTerms() {
    static const std::vector<std::string> terms{"UIConst_ChatTip_01", "UIConst_ChatTip_02", "UIConst_ChatTip_03",
                                                "UIConst_ChatTip_04"};
    return terms;
}

void UIChatting::TipStep(float delta) {
    if (!StepTimer(tipTimer, tipInterval, delta)) return;
    const auto& terms = TipTerms();
    const std::string term = terms[static_cast<size_t>(tipIndex)];
    // Goes round the list: with four terms, index 3 is followed by 0.
    tipIndex = (tipIndex + 1) % static_cast<int32_t>(terms.size());
    // The lambda keeps its own copy of the term, not the translated text, so OnLanguageChanged can
    // look the tip up again in the new language.
    LocalSystemMsgAdd(GameUtil::GetLocalizedText(term), [term] { return GameUtil::GetLocalizedText(term); });
}

void UIChatting::SetSimpleChatBottomUIPosition(bool bottomOpen) {
    if (simpleChatting) simpleChatting->SetSimpleChatBottomUIPosition(bottomOpen);
}

void UIChatting::SetUISystemMessage(const std::string& text) {
    if (simpleChatting) simpleChatting->SetUISystemMessage(text);
}

}  // namespace game
