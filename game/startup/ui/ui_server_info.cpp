/*
 * Offers a manual chat reconnection in a panel and limits how often it can be used.
 * OpenReconnectPanel words the text by the chat's state and shows the panel; the button leads to
 * OnReconnectButton, which either starts the reconnection or reports that it is too soon.
 * ReconnectDealy holds the time of the last accepted press and is the state that links one press
 * to the next. The first component to wake is the shared instance and the installed
 * ReconnectScreen.
 */
#include "game/startup/ui/ui_server_info.hpp"

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/sync_server_manager.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/system_message.hpp"

namespace game {

using engine::Color;
using engine::ui::Controls;

engine::Ref<UIServerInfo>& UIServerInfo::instance() {
    static engine::Ref<UIServerInfo> one;
    return one;
}

void UIServerInfo::Awake() {
    if (!instance()) instance() = this;
    if (instance().get() == this) ReconnectScreen::Install(this, this);
}

// A duplicate that was refused the slot in Awake leaves it alone here too, so the live panel stays
// reachable.
void UIServerInfo::OnDestroy() {
    if (instance().get() == this) instance() = engine::Ref<UIServerInfo>();
}

void UIServerInfo::OpenReconnectPanel() {
    UIChatting* chat = UIChatting::instance().get();
    // A missing chat counts as not connected. The state is read once per opening, so the text
    // doesn't follow a change while the panel is up.
    const bool connected = chat && chat->chatStatus == ChatState::ChatActiveState;
    if (txt_desc)
        txt_desc->SetText(
            GameUtil::GetLocalizedText(connected ? "UIConst_ServerInfo_Connected" : "UIConst_ServerInfo_Reconnect"));
    if (Panel) Panel->SetActive(true);
    // Both objects are switched on because OnReconnectButton switches both off, whereas ClosePanel
    // hides the outer one alone.
    if (ReconnectPanel) ReconnectPanel->SetActive(true);
}

void UIServerInfo::OnReconnectButton() {
    auto now = engine::Clock::UtcNow();
    UISystemMessage* messages = UISystemMessage::Instance();
    // With the guard at 120 seconds, a press 119 seconds after the last accepted one is refused
    // and one at exactly 120 passes. ReconnectDealy starts at the clock's epoch, so the first
    // press isn't held back.
    if (now - ReconnectDealy < std::chrono::duration<double>(reconnectGuardSeconds)) {
        if (messages) messages->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Network_15"));
    } else {
        if (messages) messages->CreateMessagePopup(GameUtil::GetLocalizedText("UIConst_Network_16"));
        // Stamped in the accepted branch alone: a refused press doesn't lengthen the wait.
        ReconnectDealy = now;
        if (UIChatting* chat = UIChatting::instance().get()) chat->UIReconnectChatting();
        if (SyncServerManager* sync = SyncServerManager::instance().get()) sync->ReconnectChatting(true);
    }
    if (ReconnectPanel) ReconnectPanel->SetActive(false);
    if (Panel) Panel->SetActive(false);
}

void UIServerInfo::ClosePanel() {
    if (Panel) Panel->SetActive(false);
}

void UIServerInfo::RegisterMethods() {
    engine::MethodRegistry::Register<UIServerInfo>("OnReconnectButton", &UIServerInfo::OnReconnectButton);
    engine::MethodRegistry::Register<UIServerInfo>("ClosePanel", &UIServerInfo::ClosePanel);
}

UIServerInfo* UIServerInfo::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = Controls::CreateUIObject("UIServerInfo", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* info = root->AddComponent<UIServerInfo>();
    engine::GameObject* panel = Controls::CreateUIObject("Panel", root->transform());
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    panel->AddComponent<engine::ui::Image>()->color = Color(0, 0, 0, 0.5f);
    info->Panel = panel;
    engine::ui::ControlStyle style;
    engine::ui::Image* box = Controls::CreateImage(panel->transform(), "ReconnectPanel", style.panel);
    Controls::Place(box->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {520, 260});
    info->ReconnectPanel = box->gameObject();
    auto* text = Controls::CreateText(box->transform(), "txt_desc",
                                      GameUtil::GetLocalizedText("UIConst_ServerInfo_Reconnect"), 24, style.text);
    Controls::Place(text->gameObject(), {0, 0.35f}, {1, 1}, {0.5f, 0.5f}, {-40, 0});
    info->txt_desc = text;
    engine::ui::Button* close = Controls::CreateButton(box->transform(), "btn_close", "X", style);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {52, 52}, {-8, -8});
    close->onClick.AddPersistentListener(info, "ClosePanel");
    engine::ui::Button* button = Controls::CreateButton(
        box->transform(), "btn_reconnect", GameUtil::GetLocalizedText("UIConst_ServerInfo_ReconnectButton"), style);
    Controls::Place(button->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {220, 64}, {0, 24});
    button->onClick.AddPersistentListener(info, "OnReconnectButton");
    // The outer panel hides the box with it, so ReconnectPanel needs no switching off of its own
    // here.
    panel->SetActive(false);
    return info;
}

}  // namespace game
