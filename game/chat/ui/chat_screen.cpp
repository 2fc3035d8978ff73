/*
 * Builds the play screen's chat under the UI root and wires its parts together. The one-argument
 * overload opens the realtime services from the backend link and passes them, or null, to the
 * other, which creates the strip, the detailed window, the manager and the panels beside them. The
 * strip and the window come before the manager so that it can be handed both, and the services are
 * set here because the manager reads them from its first frame with a local player.
 */
#include "game/chat/ui/chat_screen.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/sync_server_manager.hpp"
#include "game/chat/chat_services.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

UIChatting* BuildChatScreen(engine::Transform* uiRoot, ChatServices* services) {
    if (!uiRoot) return nullptr;
    UIChatting_Simple* strip = UIChatting_Simple::Create(uiRoot);
    // With the play screen's controls, under the bottom panel and the windows and popups over it.
    GameUIManager* manager = GameUIManager::Instance();
    const bool besideBottom = manager && PanelScreens::Of(*manager).bottom &&
                              PanelScreens::Of(*manager).bottom->transform()->parent() == uiRoot;
    // A sibling index only has meaning among the children of one parent, so the bottom panel's
    // index is used just when that panel sits directly under this root; otherwise the strip goes
    // to 0.
    strip->transform()->SetSiblingIndex(besideBottom ? PanelScreens::Of(*manager).bottom->transform()->GetSiblingIndex()
                                                     : 0);
    UIDetailChatting* detail = UIDetailChatting::Create(uiRoot);
    engine::GameObject* object = engine::ui::Controls::CreateUIObject("UIChatting", uiRoot);
    auto* chat = object->AddComponent<UIChatting>();
    chat->simpleChatting = strip;
    chat->detailChatting = detail;
    chat->chatServices = services;
    strip->InitalizeObserver();
    auto* sync = object->AddComponent<SyncServerManager>();
    sync->chatServices = services;
    UIPartyPopup* party = UIPartyPopup::Create(uiRoot);
    if (manager) PanelScreens::Of(*manager).partyPopup = party;
    UIServerInfo::Create(uiRoot);
    return chat;
}

UIChatting* BuildChatScreen(engine::Transform* uiRoot) {
    if (!uiRoot) return nullptr;
    ChatServices* services = nullptr;
    BackEndServerManager* link = BackEndServerManager::instance();
    if (link && link->client) {
        services = uiRoot->gameObject()->AddComponent<ChatServices>();
        if (!services->Open(link->clientOptions.url, *link->client)) {
            engine::Log::Warning("The chat has no realtime socket at {}", link->clientOptions.url);
            // The screen is built even after a failed open; with null services the manager's
            // Client() gives null and the chat stays offline.
            services = nullptr;
        }
    }
    return BuildChatScreen(uiRoot, services);
}

}  // namespace game
