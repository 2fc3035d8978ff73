/*
 * Shows or hides the backend link's notice panels and wires their buttons back to the link. The
 * factory builds the panels under the screen root, stores them on a component of the link's own
 * object and installs that component as the link's screen. From then on requests arrive through
 * the screen interface, and button presses return through a captured reference that is checked
 * before use.
 */
#include "game/backend/ui/back_end_server_panels.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/startup_panels.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"

namespace game {

namespace ui = startup_ui;

// One request changes one panel; the others keep their state, so showing a second panel does not
// hide the first.
void BackEndServerPanels::ShowPanel(BackEndServerPanel panel, bool show) {
    engine::GameObject* target = nullptr;
    switch (panel) {
        case BackEndServerPanel::ServerSaveMove:
            target = ServerSaveMovePanel.get();
            break;
        case BackEndServerPanel::OfflineServer:
            target = OfflineServerPanel.get();
            // Only a show request can be diverted to the popup. A hide request goes on to the
            // panel itself and leaves the popup alone.
            if (show && link && link->HasLocalDamageThatStops() && LocalDamagePopup) {
                // The service is not away: a file of this device stopped it, and the popup names which and why.
                if (!LocalDamagePopup->IsOpen()) {
                    // The callback holds its own reference to the link instead of this component,
                    // and its bool is ignored, so either answer quits.
                    engine::Ref<BackEndServerManager> self = link;
                    LocalDamagePopup->Open(link->AllLocalDamage(), [self](bool) {
                        if (self) self->ButtonApplicationQuit();
                    });
                }
                // Returning here leaves the offline panel's active state as it was, also when the
                // popup was already open.
                return;
            }
            break;
        case BackEndServerPanel::BanUser:
            target = BanUserPanel.get();
            break;
    }
    // The target is null for a panel that was not built or a value the switch does not list; the
    // request then does nothing.
    if (target) target->SetActive(show);
}

void BackEndServerPanels::SetBanUserText(const std::string& text) {
    if (BanUserText) BanUserText->SetText(text);
}

BackEndServerPanels* BackEndServerPanels::Create(BackEndServerManager& link, engine::Transform* root) {
    auto* panels = link.gameObject()->AddComponent<BackEndServerPanels>();
    engine::Ref<BackEndServerManager> self(&link);
    panels->OfflineServerPanel = ui::Panel(root, "OfflineServerPanel", {720, 300});
    ui::Label(panels->OfflineServerPanel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_Offline_Text"), 26,
              {0, 50}, {680, 160});
    ui::Button(panels->OfflineServerPanel->transform(), "QuitButton", "UIConst_Button_Quit", {0, -100}, [self] {
        if (self) self->ButtonApplicationQuit();
    });
    panels->BanUserPanel = ui::Panel(root, "BanUserPanel", {720, 320}, {0.12f, 0.06f, 0.06f, 0.97f});
    ui::Label(panels->BanUserPanel->transform(), "Title", GameUtil::GetLocalizedText("UIConst_BanUser_Title"), 28,
              {0, 100}, {680, 60});
    // Starts empty; SetBanUserText fills it in later, while the title above stays fixed.
    panels->BanUserText = ui::Label(panels->BanUserPanel->transform(), "BanUserText", "", 26, {0, 10}, {680, 100});
    ui::Button(panels->BanUserPanel->transform(), "QuitButton", "UIConst_Button_Quit", {0, -110}, [self] {
        if (self) self->ButtonApplicationQuit();
    });
    panels->ServerSaveMovePanel = ui::Panel(root, "ServerSaveMovePanel", {720, 300});
    ui::Label(panels->ServerSaveMovePanel->transform(), "Text", GameUtil::GetLocalizedText("UIConst_ServerMove_Text"),
              26, {0, 50}, {680, 160});
    ui::Button(panels->ServerSaveMovePanel->transform(), "ConfirmButton", "UIConst_Button_Confirm", {0, -100}, [self] {
        if (self) self->ButtonServerSaveCancleButton();
    });
    panels->LocalDamagePopup = UILocalDamagePopup::Create(root);
    // Set before installing, because ShowPanel reads the link to tell local damage from an outage.
    panels->link = &link;
    BackEndServerScreen::Install(panels, panels);
    return panels;
}

}  // namespace game
