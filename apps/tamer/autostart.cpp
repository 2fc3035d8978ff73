#include "apps/tamer/autostart.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/character_select_ui.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/ui_local_damage_popup.hpp"

namespace tamer_app {

namespace {

// Taps the middle of a shown button through the scene's event system.
bool Tap(engine::Scene& scene, engine::GameObject* button) {
    auto* ui = engine::ui::UISystem::Of(&scene);
    if (!ui || !button || !button->activeInHierarchy()) return false;
    auto* rect = button->GetComponent<engine::ui::RectTransform>();
    if (!rect) return false;
    ui->ForceUpdateCanvases();
    ui->eventSystem().Click(engine::ui::EventSystem::ScreenCenterOf(*rect));
    return true;
}

// The terms, the nickname or the start panel, whichever the start screen opened with.
bool FirstPanelShown(const game::InGameStartUI& start) {
    auto shown = [](const auto& panel) { return panel && panel->activeInHierarchy(); };
    if (start.AccountAuth && shown(start.AccountAuth->mainPanel)) return true;
    if (shown(start.NickNamePanel)) return true;
    return shown(start.StartPanel) && start.StartButton && start.StartButton->interactable();
}

}  // namespace

void Autostart::Update() {
    game::InGameStartUI* start = game::InGameStartUI::Instance();
    if (!start) return;
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    // A notice of a damaged file is read and gone on from, as a player would.
    if (start->LocalDamagePopup && start->LocalDamagePopup->IsOpen()) {
        if (Tap(scene, start->LocalDamagePopup->ContinueButton.get()))
            engine::Log::Info("Autostart: going on after the notice of a damaged file.");
        return;
    }
    if (!firstPanelSeen_ && FirstPanelShown(*start)) {
        firstPanelSeen_ = true;
        engine::Log::Info("Autostart: the first panel a player can use is shown.");
    }
    if (start->AccountAuth && start->AccountAuth->mainPanel && start->AccountAuth->mainPanel->activeInHierarchy()) {
        engine::Transform* panel = start->AccountAuth->mainPanel->transform();
        if (!start->AccountAuth->AgreeCheckIcon->activeSelf()) Tap(scene, panel->Find("AgreeButton")->gameObject());
        Tap(scene, panel->Find("CloseButton")->gameObject());
        return;
    }
    // A start stopped before its character was made finds an empty cloud copy and asks whether to read it again:
    // with nothing in it to lose, go on without it, as a player would through the cancel warning.
    if (game::CharacterSelectUI* select = start->UICharacterSelect.get()) {
        if (select->CloudCancleWarningPanel && select->CloudCancleWarningPanel->activeInHierarchy()) {
            engine::Transform* confirm = select->CloudCancleWarningPanel->transform()->Find("CloudReloadCancleButton");
            if (Tap(scene, confirm ? confirm->gameObject() : nullptr))
                engine::Log::Info("Autostart: going on without the empty cloud copy.");
            return;
        }
        if (select->CloudReloadPanel && select->CloudReloadPanel->activeInHierarchy()) {
            engine::Transform* cancel = select->CloudReloadPanel->transform()->Find("CancelButton");
            Tap(scene, cancel ? cancel->gameObject() : nullptr);
            return;
        }
    }
    if (!nicknamePressed_ && start->NickNamePanel && start->NickNamePanel->activeInHierarchy()) {
        if (start->NickNameInput) start->NickNameInput->SetText(nickname);
        engine::Transform* confirm = start->NickNamePanel->transform()->Find("CreateNickNameButton");
        nicknamePressed_ = Tap(scene, confirm ? confirm->gameObject() : nullptr);
        if (nicknamePressed_) engine::Log::Info("Autostart: nickname {} confirmed.", nickname);
        return;
    }
    if (!startPressed_ && start->StartButton && start->StartPanel && start->StartPanel->activeInHierarchy() &&
        start->StartButton->interactable()) {
        startPressed_ = Tap(scene, start->StartButton->gameObject());
        if (startPressed_) engine::Log::Info("Autostart: start pressed.");
    }
}

}  // namespace tamer_app
