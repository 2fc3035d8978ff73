/*
 * Keeps the local player joined to one presence channel and trades player states with the other
 * users heard there. Update drives a state machine held in serverStatus.state: connect, ask for
 * the channel list, pick a channel, subscribe, then publish on timers. The On... notifications
 * record what the service answered by changing that state, and a later pass through Update acts on
 * it. States that wait for an answer share lastRequestTime, which has to be stamped whenever a
 * request goes out or the timeout check measures from an older one. A user heard on the channel is
 * noted in heardUsers with the time, and that map in turn sets how often the local state is sent.
 */
#include "game/backend/sync_server_manager.hpp"

#include <cmath>

#include "engine/core/clock.hpp"
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "engine/text/utf.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/chat_services.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_control_state.hpp"
#include "game/core/screens/start_screens.hpp"
#include "game/data/game_util.hpp"
#include "platform/backend/backend_client.hpp"

namespace game {

namespace rt = protocol::realtime;

namespace {

auto Now() { return engine::Clock::UtcNow(); }

// The frame rule of the link's timers: adds the frame while below the limit and fires once at or above it.
bool Gate(float& timer, float limit) {
    if (timer < limit) {
        timer += engine::Time::deltaTime();
        return false;
    }
    // The time beyond the limit is dropped and the firing call adds no frame. With a limit of 1.0
    // and frames of 0.4 the timer goes 0.4, 0.8, 1.2, and the fourth call fires and starts again
    // from 0.
    timer = 0;
    return true;
}

}  // namespace

engine::Ref<SyncServerManager>& SyncServerManager::instance() {
    static engine::Ref<SyncServerManager> one;
    return one;
}

void SyncServerManager::Awake() {
    instance() = this;
    lastRequestTime = lastConnectAttemptTime = Now();
}

void SyncServerManager::OnDestroy() {
    // The client was built with a reference to this object as its listener, so it has to go first.
    chatClient.reset();
    // If another object has since taken the slot in Awake, it stays registered.
    if (instance().get() == this) instance() = engine::Ref<SyncServerManager>();
}

// A multiplier for both the send interval and the silence limit. Without the backend link it is
// 1.0, which leaves both unscaled.
double SyncServerManager::SyncTime() const {
    const BackEndServerManager* link = BackEndServerManager::instance();
    return link ? link->GetEventSyncTime() : 1.0;
}

void SyncServerManager::Update() {
    if (!Player::localPlayer) return;
    const BackEndServerManager* link = BackEndServerManager::instance();
    // While sync is switched off nothing below runs: the client is not serviced, no timer advances
    // and silent users are not removed.
    if (link && link->GetEventSyncOff()) {
        syncOff = true;
        return;
    }
    // First frame after sync is switched back on: the old connection is dropped and the state
    // machine starts over from the connect step.
    if (syncOff) {
        syncOff = false;
        if (chatClient) chatClient->Disconnect();
        serverStatus.state = SyncServerState::ChatClientDisConnect;
        return;
    }
    if (!initialized) {
        initialized = true;
        ServerManagerInit();
    }
    // Service comes before the switch, so a state set by a notification raised during this call is
    // acted on in the same frame.
    if (chatClient) chatClient->Service();
    RemoveSilentUsers();
    switch (serverStatus.state) {
        case SyncServerState::ChatClientDisConnect:
            ServerConnect();
            break;
        case SyncServerState::ChatClientConnect:
        case SyncServerState::ChannelDisConnect:
        case SyncServerState::ChannelUnSubscriptResponse:
            GetChannelList();
            break;
        case SyncServerState::ChatClientConnecting:
            if (IsRequestTimedOut()) ServerConnect();
            break;
        case SyncServerState::ChannelListRequest:
            if (IsRequestTimedOut()) GetChannelList();
            break;
        case SyncServerState::ChannelListResponse:
            ChannelConnect();
            break;
        case SyncServerState::ChannelConnect:
            PublishCheck();
            ServerStatusChannelGet();
            ServerStatusCheck();
            break;
        case SyncServerState::ChannelConnecting:
            if (IsRequestTimedOut()) ChannelConnect();
            break;
        case SyncServerState::ChannelUnSubscriptRequest:
            if (IsRequestTimedOut()) ReconnectChatting(false);
            break;
        case SyncServerState::ChannelListRefresh:
            break;
    }
}

// Looks at the clock about once a second of frame time rather than on every call. The waiting
// states share this one timer, so a request may be repeated up to about a second after its timeout
// has passed.
bool SyncServerManager::IsRequestTimedOut() {
    if (!Gate(timeoutCheckTimer, 1.0f)) return false;
    return Now() >= lastRequestTime + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                          std::chrono::duration<double>(requestTimeoutSeconds));
}

void SyncServerManager::ServerManagerInit() {
    const BackEndServerManager* link = BackEndServerManager::instance();
    if (link) {
        if (link->GetEventSyncOff()) return;
        if (!chatClient || !chatClient->IsConnected()) {
            // A client that lost its connection is kept and connects afresh: this may run inside its own
            // notification, where it must not be destroyed.
            platform::RealtimeConnection* connection = chatServices ? chatServices->connection() : nullptr;
            if (!chatClient && connection)
                chatClient = std::make_unique<platform::RealtimePresenceClient>(*connection, *this);
            // The account and nickname are set again on each pass, so a client that was kept
            // reconnects under the current ones.
            if (chatClient) {
                std::string account = link->client ? link->client->AccountKey() : std::string();
                chatClient->SetPlayer(account, link->MyNickName);
            }
            serverStatus.state = SyncServerState::ChatClientDisConnect;
            connectAttempts = 0;
            return;
        }
        chatClient->Disconnect();
    }
    serverStatus.state = SyncServerState::ChatClientDisConnect;
}

void SyncServerManager::ServerConnect() {
    const auto now = Now();
    // Awake also stamps this time, so the first attempt waits a full connectRetrySeconds as well.
    if (now - lastConnectAttemptTime < std::chrono::duration<double>(connectRetrySeconds)) return;
    lastConnectAttemptTime = now;
    if (connectAttempts < maxConnectAttempts) {
        ++connectAttempts;
        // State and request time are set before Connect, so a notification raised inside that call
        // is not overwritten afterwards.
        serverStatus.state = SyncServerState::ChatClientConnecting;
        lastRequestTime = now;
        if (chatClient) chatClient->Connect();
        return;
    }
    // Once the attempts are used up, the panel opens a single time. ServerStatusCheck clears this
    // flag and the attempt count after a channel has been held for a while.
    if (!reconnectPanelShown) {
        reconnectPanelShown = true;
        if (ReconnectScreen* panel = ReconnectScreen::Installed()) panel->OpenReconnectPanel();
    }
}

void SyncServerManager::OnConntected() { serverStatus.state = SyncServerState::ChatClientConnect; }
void SyncServerManager::OnDisconnected() { ServerManagerInit(); }
void SyncServerManager::OnSubscribed(const std::string&) { serverStatus.state = SyncServerState::ChannelConnect; }
void SyncServerManager::OnUnSubscribed(const std::string&) {
    serverStatus.state = SyncServerState::ChannelUnSubscriptResponse;
}

// The same channel list serves two purposes. On a joined channel it refreshes the user count,
// while after a list request it selects the channel to join. In any other state a late answer is
// ignored.
void SyncServerManager::OnChannels(const std::vector<rt::PresenceChannelInfo>& channels) {
    if (serverStatus.state == SyncServerState::ChannelConnect)
        ChannelStateSetting(channels);
    else if (serverStatus.state == SyncServerState::ChannelListRequest)
        ChannelSetting(channels);
}

void SyncServerManager::GetChannelList() {
    // A channel still held must be left first. UnSubScriptNowChannel moves to the unsubscribe
    // state, and the list is requested once OnUnSubscribed arrives or that wait times out.
    if (serverStatus.channel) {
        UnSubScriptNowChannel();
        if (serverStatus.channel) return;
        if (serverStatus.state == SyncServerState::ChannelUnSubscriptRequest) return;
    }
    if (chatClient) chatClient->RequestChannelList();
    serverStatus.state = SyncServerState::ChannelListRequest;
    lastRequestTime = Now();
}

// Takes the first channel in list order that has room, not the emptiest.
void SyncServerManager::ChannelSetting(const std::vector<rt::PresenceChannelInfo>& channels) {
    serverStatus.channel = SyncChannelInfo{};
    for (const auto& c : channels) {
        engine::Log::Debug("[CH] Name : {} / Count : {}", c.name, c.userCount);
        if (c.userCount < channelUserLimit) {
            serverStatus.channel = SyncChannelInfo{c.name, c.userCount};
            serverStatus.state = SyncServerState::ChannelListResponse;
            return;
        }
    }
    // Every listed channel is full, or there are none, so the name is built from the list size:
    // with three full channels, GetChannelName receives "3". The count starts at 0 until a later
    // list reports it.
    serverStatus.channel = SyncChannelInfo{GetChannelName(std::to_string(channels.size())), 0};
    serverStatus.state = SyncServerState::ChannelListResponse;
}

void SyncServerManager::ChannelConnect() {
    lastRequestTime = Now();
    serverStatus.state = SyncServerState::ChannelConnecting;
    if (serverStatus.channel && !serverStatus.channel->channelName.empty()) {
        if (chatClient) chatClient->Subscribe(serverStatus.channel->channelName);
    } else {
        // With no channel name to join, going back to this state makes the next Update ask for the
        // list again.
        serverStatus.state = SyncServerState::ChatClientConnect;
    }
}

void SyncServerManager::ChannelStateSetting(const std::vector<rt::PresenceChannelInfo>& channels) {
    if (!serverStatus.channel || serverStatus.channel->channelName.empty()) return;
    for (const auto& c : channels) {
        if (c.name == serverStatus.channel->channelName) {
            serverStatus.channel->userCount = c.userCount;
            return;
        }
    }
}

void SyncServerManager::ServerStatusChannelGet() {
    if (!Gate(channelCountTimer, channelCountInterval)) return;
    if (chatClient) chatClient->RequestChannelList();
}

void SyncServerManager::ServerStatusCheck() {
    if (!Gate(statusCheckTimer, statusCheckInterval)) return;
    connectAttempts = 0;
    reconnectPanelShown = false;
    // Joining needs a count below the limit, but leaving needs one above it, so a channel exactly
    // at the limit is kept. Were the limit 50, a player could join at 49, stay at 50 and leave at
    // 51. The gap keeps clients from hopping around the boundary.
    if (serverStatus.channel && serverStatus.channel->userCount > channelUserLimit) UnSubScriptNowChannel();
}

void SyncServerManager::UnSubScriptNowChannel() {
    if (!serverStatus.channel || serverStatus.channel->channelName.empty()) return;
    if (chatClient) chatClient->Unsubscribe(serverStatus.channel->channelName);
    // The name is needed by Unsubscribe, so the channel is cleared after it. An empty channel is
    // also what lets GetChannelList go on to request a list when the unsubscribe wait times out.
    serverStatus.channel.reset();
    serverStatus.state = SyncServerState::ChannelUnSubscriptRequest;
    lastRequestTime = Now();
    ClearStageChatPlayers();
}

bool SyncServerManager::IsChanged(const std::optional<rt::ChattSyncInfo>& last, const rt::ChattSyncInfo& next) {
    if (!last) return true;
    const rt::ChattSyncInfo& o = *last;
    if (o.CostumeIndex != next.CostumeIndex || o.CostumeLevel != next.CostumeLevel || o.BattleType != next.BattleType ||
        o.AdvanceArea != next.AdvanceArea || o.LocationArea != next.LocationArea ||
        o.MonsterSlot1_IntKey != next.MonsterSlot1_IntKey || o.MonsterSlot2_IntKey != next.MonsterSlot2_IntKey ||
        o.MonsterSlot1_Level != next.MonsterSlot1_Level || o.MonsterSlot2_Level != next.MonsterSlot2_Level)
        return true;
    // Distance is measured from the last state sent, so small steps add up until they pass 2. An
    // offset of (1.5, 1.5) is about 2.12 and counts, while (2, 0) is exactly 2 and does not. With
    // BattleType 1 movement is ignored.
    const float dx = o.PositionX - next.PositionX, dy = o.PositionY - next.PositionY;
    return next.BattleType != 1 && std::sqrt(dx * dx + dy * dy) > 2.0f;
}

// Gives the seconds to wait between two sends, growing with the number of users heard and with the
// streak. With 5 users heard, a streak of 2 and a sync time of 1, a changed state waits 1 * 1 * 3
// = 3 seconds and an unchanged one 1 * 3 * 3 = 9.
double SyncServerManager::GetSendInterval(int32_t heardCount, bool changed, int32_t streak, double syncTime) {
    const int32_t n = std::min(heardCount, maxHeardUsersForInterval);
    const double base = n < 10 ? 1 : n < 50 ? 2 : n < 100 ? 3 : 5;
    return base * (changed ? 1 : 3) * (streak + 1) * syncTime;
}

void SyncServerManager::PublishCheck() {
    // Runs on every call, ahead of the gate, so it holds the whole time since the last send and
    // not just the time since the last check.
    sendTimer += engine::Time::deltaTime();
    if (!Gate(sendCheckTimer, sendCheckInterval)) return;
    auto state = GetPlayerChattJsonInfo();
    if (!state) return;
    const bool changed = IsChanged(lastSentState, *state);
    // The first state sent keeps its BattleType of 3, and later ones go out as 1. The comparison
    // above has already used the unmodified value.
    if (lastSentState && state->BattleType == 3) state->BattleType = 1;
    const double interval = GetSendInterval(static_cast<int32_t>(heardUsers.size()), changed,
                                            changed ? changedStreak : unchangedStreak, SyncTime());
    if (!(sendTimer > interval)) return;
    // These flags are cleared only when a send is due, so one raised during the wait lasts until
    // then.
    PlayerControlState::AttackFlag = false;
    PlayerControlState::Chat_UserMoveFlag = false;
    if (Player* local = Player::localPlayer.get()) local->isWarpPosition = false;
    if (changed) {
        unchangedStreak = 0;
        // Stops at 4, which caps the streak factor for changed states at 5. A change resets the
        // unchanged streak and the reverse, so the wait shortens again when the player's behaviour
        // switches.
        if (changedStreak <= 3) ++changedStreak;
    } else {
        changedStreak = 0;
        if (unchangedStreak < maxUnchangedStreak) ++unchangedStreak;
    }
    sendTimer = 0;
    lastSentState = *state;
    if (chatClient && serverStatus.channel)
        chatClient->PublishMessage(serverStatus.channel->channelName, state->ToWireText());
}

// Counts two bytes per UTF-16 unit, so "abc" gives 6. SendToChannel compares this figure with
// maxSendBytes, not the length of the string as stored.
int32_t SyncServerManager::GetStringLength(const std::string& text) {
    return static_cast<int32_t>(engine::Utf16Length(text) * 2);
}

bool SyncServerManager::SendToChannel(const std::string& text) {
    if (serverStatus.state != SyncServerState::ChannelConnect || text.empty() || GetStringLength(text) > maxSendBytes)
        return false;
    // Any text sent here also restarts the wait for the next player state in PublishCheck.
    sendTimer = 0;
    return chatClient && serverStatus.channel && chatClient->PublishMessage(serverStatus.channel->channelName, text);
}

bool SyncServerManager::GetOnlineNormalUser(const std::string& userName) const {
    return !heardUsers.empty() && heardUsers.count(userName);
}

void SyncServerManager::OnPublicMessage(const platform::PresenceMessageInfo& info, const std::string& text) {
    if (info.userName.empty() || text.empty()) return;
    // Text that does not parse as a player state is dropped here without an error.
    auto state = rt::ChattSyncInfo::FromWireText(text);
    if (!state) return;
    ApplyChatPlayerState(info.userName, *state);
}

void SyncServerManager::ApplyChatPlayerState(const std::string& userName, const rt::ChattSyncInfo& state) {
    // The time is noted even while sync is off, so the user still counts as online. Only the
    // display on the stage is held back.
    heardUsers[userName] = GameUtil::GetElapsedSeconds();
    if (!syncOff) ShowStageChatPlayer(userName, state);
}

void SyncServerManager::RemoveSilentUsers() {
    if (!Gate(heardUsersCleanupTimer, heardUsersCleanupInterval)) return;
    // The limit scales with the sync time just as the send interval does, so users who send less
    // often are not dropped for it. At 500 elapsed seconds, with a sync time of 2 and 60 seconds
    // per unit, the cutoff is 380: a user last heard at 379 is removed, one at 380 stays.
    const double limit = GameUtil::GetElapsedSeconds() - SyncTime() * silenceSecondsPerSyncTime;
    std::erase_if(heardUsers, [limit](const auto& entry) { return entry.second < limit; });
}

// Without force, an existing client is kept: if connected it merely looks for a channel when it
// has none, otherwise the status returns to its defaults. With force, or without a client, the
// status is reset and the connection is dropped or set up anew.
void SyncServerManager::ReconnectChatting(bool force) {
    if (!force && chatClient) {
        if (chatClient->IsConnected()) {
            if (!serverStatus.channel || serverStatus.channel->channelName.empty()) GetChannelList();
        } else {
            serverStatus = SyncServerStatus{};
        }
        return;
    }
    serverStatus = SyncServerStatus{};
    if (chatClient) {
        chatClient->Disconnect();
    } else {
        ServerManagerInit();
    }
}

void SyncServerManager::OnError(int code, const std::string& message) {
    engine::Log::Error("{} : {}", code, message);
    if (code == connectionErrorCode) {
        // The third connection error forces a full reconnect and restarts the count. Errors with
        // other codes neither add to the count nor clear it, so the three need not be consecutive.
        if (++errorCount >= 3) {
            errorCount = 0;
            ReconnectChatting(true);
            return;
        }
    }
    ReconnectChatting(false);
}

}  // namespace game
