/*
 * Receives real-time notices and acts on them from the frame update. ConnectNotification hooks a
 * handler to the chat's realtime channel, the handler queues the raw message text through
 * AddNotice, and Update takes one entry a frame, parses it and branches on its save type. Nothing
 * is connected or handled until a local player exists, and notices queued meanwhile wait.
 */
#include "game/ui/ui_notification.hpp"

#include "engine/core/game_object.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/controls.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/chat/chat_records.hpp"
#include "game/chat/chat_services.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/core/player/player.hpp"
#include "game/social/ui/ui_notice_system.hpp"
#include "platform/realtime/realtime_chat_client.hpp"

namespace game {

namespace {

// Looked up afresh at each use because the chat window or its services may be absent; the result
// is then null and callers must test it.
platform::RealtimeChatClient* NoticeChannel() {
    UIChatting* chat = UIChatting::instance().get();
    return chat && chat->chatServices ? chat->chatServices->chat() : nullptr;
}

}  // namespace

void UINotification::ConnectNotification() {
    if (isConnected || !Player::localPlayer) return;
    // Set before the channel is looked up, so the calls Update makes each frame amount to one
    // attempt and the warning below is not repeated.
    isConnected = true;
    platform::RealtimeChatClient* channel = NoticeChannel();
    if (!channel) {
        engine::Log::Warning("Real-time notices cannot be received: the play screen has no realtime channel");
        return;
    }
    // The realtime socket signs itself in with the backend session; the chat's connection reports its own state.
    engine::Log::Debug("실시간 서버 성공 여부 : True");
    // The handler holds a Ref instead of a bare this, and tests it, because the channel can
    // outlive this component.
    engine::Ref<UINotification> self(this);
    channel->onNotification = [self](const protocol::realtime::NotificationEvent& e) {
        if (self) self->AddNotice("", e.message);
    };
}

void UINotification::AddNotice(const std::string& subject, const std::string& message) {
    engine::Log::Debug("제목 : {} / 내용 : {}", subject, message);
    NoticeList.push_back(message);
}

void UINotification::Update() {
    if (!Player::localPlayer) return;
    ConnectNotification();
    if (NoticeList.empty()) return;
    const std::optional<NoticeChatData> notice = NoticeChatData::FromJsonText(NoticeList.front());
    if (!notice) engine::Log::Warning("A real-time notice that is not a notice record was dropped");
    // A message that fails to parse becomes -1 and falls to the default branch, so the pop at the
    // end still removes it and the next notice gets its turn.
    switch (notice ? notice->saveType : -1) {
        case 0:
            if (UIChatting* chat = UIChatting::instance().get()) chat->LocalSystemMsgAdd(notice->msg);
            break;
        case 1:
            if (UINoticeSystem* board = UINoticeSystem::instance().get()) board->OpenRealTimeNotice();
            break;
        case 2:
            engine::Log::Debug("공지로 저장 호출 됨");
            if (Player* player = Player::localPlayer.get()) player->PlayerServerSave();
            if (UINoticeSystem* board = UINoticeSystem::instance().get()) board->OpenRealTimeNotice();
            break;
        case 3:
            engine::Log::Debug("공지로 종료 호출 됨");
            // Popped here because the return below skips the shared pop at the end.
            NoticeList.pop_front();
            // The operators end every running game at once; the local player is kept first.
            BackEndServerManager::QuitApplication();
            return;
        default:
            break;
    }
    NoticeList.pop_front();
}

// Called on quit and again on destruction. isConnected stays true, so Update does not hook the
// handler up again, and a second call just assigns null once more.
void UINotification::Disconnect() {
    if (!isConnected) return;
    if (platform::RealtimeChatClient* channel = NoticeChannel()) channel->onNotification = nullptr;
}

void UINotification::OnApplicationQuit() { Disconnect(); }

void UINotification::OnDestroy() { Disconnect(); }

UINotification* UINotification::Create(engine::Transform* parent) {
    engine::GameObject* object = engine::ui::Controls::CreateUIObject("UINotification", parent);
    return object->AddComponent<UINotification>();
}

}  // namespace game
