/*
 * Shows the first entry of the service's notice list in a window. Update opens it once by itself
 * as soon as there is a local player; later openings go through OpenNotice, which asks the service
 * again when the kept notice is old enough, or through OpenRealTimeNotice, which makes it ask at
 * once. ShowNotice then puts the kept notice on screen or tells the player why there is none.
 */
#include "game/social/ui/ui_notice_system.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/social/ui/social_layout.hpp"
#include "game/ui/system_message.hpp"
#include "protocol/typed_value.hpp"

namespace game {

namespace ui = social_ui;

engine::Ref<UINoticeSystem>& UINoticeSystem::instance() {
    static engine::Ref<UINoticeSystem> one;
    return one;
}

void UINoticeSystem::Awake() { instance() = this; }

void UINoticeSystem::OnDestroy() {
    if (instance().get() == this) instance() = nullptr;
}

// The flag is raised after the call on purpose: TellFailure and TellNoNotice stay silent while it
// is false, so the automatic opening never bothers the player with a message. Being static, it
// also keeps a newly created window from opening by itself again.
void UINoticeSystem::Update() {
    if (noticeShownOnce || !Player::localPlayer) return;
    OpenNotice();
    noticeShownOnce = true;
}

bool UINoticeSystem::IsOpen() const { return Panel && Panel->activeSelf(); }

void UINoticeSystem::TellFailure() {
    if (!noticeShownOnce) return;
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Network_13"));
}

void UINoticeSystem::OpenNotice() {
    const auto now = engine::Clock::UtcNow();
    // A refreshTime at the epoch makes the first opening ask. After a read at 12:00, an opening at
    // 12:04 uses the kept result and one at 12:05 asks again.
    if (now - refreshTime >= RefreshInterval) {
        // Stamped before the request, so a failed read also counts and repeated openings don't
        // send a call each time.
        refreshTime = now;
        if (!BackEndServerManager::instance()) return;
        platform::BackendClient* client = BackEndServerManager::Client();
        if (!client) return;
        const platform::BackendResult result = client->GetNoticeList(1);
        // Stays null unless the call succeeded and holds an array, which keeps a failed read apart
        // from an empty list. It points into result, so it must not be used beyond this block.
        const nlohmann::json* rows = nullptr;
        if (result.IsSuccess() && result.json.is_object() && result.json.contains("rows") &&
            result.json["rows"].is_array())
            rows = &result.json["rows"];
        if (!rows || rows->empty()) {
            // No notice posted is an answer like any other, and the player is told so; only a failed call is worth
            // a line in the log.
            noticeListEmpty = rows != nullptr;
            if (rows) {
                engine::Log::Debug("No operator notice is posted.");
                TellNoNotice();
                return;
            }
            engine::Log::Info("The notice list could not be read: {}", result.ToString());
            TellFailure();
            return;
        }
        noticeListEmpty = false;
        const nlohmann::json& first = (*rows)[0];
        // A missing title or content becomes an empty text, and the window still opens.
        notice =
            NoticeInfo{protocol::ReadS(first, "title").value_or(""), protocol::ReadS(first, "content").value_or("")};
    }
    ShowNotice();
}

void UINoticeSystem::OpenRealTimeNotice() {
    // Setting the time back to the epoch makes the read due. OpenNotice then stamps it anew, so
    // the five minutes start over.
    refreshTime = {};
    OpenNotice();
}

void UINoticeSystem::TellNoNotice() {
    if (!noticeShownOnce) return;
    if (UISystemMessage* m = UISystemMessage::Instance())
        m->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Notice_None"));
}

// Within the five minutes this is reached without a new read, so when no notice is held it repeats
// the outcome of the last one: an empty list or a failure.
void UINoticeSystem::ShowNotice() {
    if (!notice) {
        if (noticeListEmpty)
            TellNoNotice();
        else
            TellFailure();
        return;
    }
    if (TitleText) TitleText->SetText(notice->Title);
    if (ContentText) ContentText->SetText(notice->Content);
    if (Panel) Panel->SetActive(true);
}

void UINoticeSystem::CloseNotice() {
    if (Panel) Panel->SetActive(false);
}

UINoticeSystem* UINoticeSystem::Create(engine::Transform* parent) {
    using engine::ui::Controls;
    engine::GameObject* root = Controls::CreateUIObject("UINoticeSystem", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* window = root->AddComponent<UINoticeSystem>();
    engine::Ref<UINoticeSystem> self(window);
    window->Panel =
        ui::Window(root->transform(), "Panel", {620, 820}, GameUtil::GetLocalizedText("UIConst_Notice_Title"), [self] {
            if (self) self->CloseNotice();
        });
    engine::Transform* p = window->Panel->transform();
    window->TitleText = ui::TopLeftLabel(p, "TitleText", "", 28, {24, 76}, {572, 48});
    window->TitleText->color = ui::kTitle;
    window->ContentText = ui::TopLeftLabel(p, "ContentText", "", 22, {24, 136}, {572, 640});
    // Long text starts at the top of its box, which runs from y 136 to 776 in the 820 high window.
    window->ContentText->alignment = engine::ui::TextAnchor::UpperLeft;
    return window;
}

}  // namespace game
