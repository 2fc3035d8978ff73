#pragma once

#include <string>
#include <vector>

#include "engine/assets/content_root.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "engine/ui/button.hpp"
#include "game/core/skills/scriptable_skill.hpp"
#include "game/startup/ui/play_screen.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/startup_fixture.hpp"

namespace startup_test {

// The start-up flow into the game's own play screen, with the shipped skills, and the play screen's buttons found
// by name for taps.
class PlayScreenFlowTest : public StartupFlowTest {
protected:
    PlayScreenFlowTest() {
        // Earlier tests leave the skill table emptied for their own records; play needs the shipped skills.
        std::vector<std::string> problems;
        game::ScriptableSkill::ResetForTests();
        game::ScriptableSkill::LoadSkills(engine::ContentRoot().string() + "/skills", problems);
        playScreen = [](engine::Scene& scene, engine::ui::Canvas&) { game::BuildPlayWorld(scene); };
    }
    ~PlayScreenFlowTest() override {
        engine::Input::SetDevice(nullptr);
        game::UIPlayerController::ResetForTests();
    }

    // A tap as the game's window delivers it: the UI takes the press and the release at once, and the game reads
    // the same mouse events at the start of the next frame, when the click may already have closed its window.
    static bool TapAsPlayer(engine::GameObject* button) {
        auto* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
        if (!ui || !button || !button->activeInHierarchy()) return false;
        ui->ForceUpdateCanvases();
        TapScreenAsPlayer(engine::ui::EventSystem::ScreenCenterOf(*button->GetComponent<engine::ui::RectTransform>()));
        return true;
    }
    static void TapScreenAsPlayer(engine::Vector2 at) {
        auto* ui = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene());
        // The game's window has the scene's UI answer whether the pointer is over it, as here.
        if (ui) ui->AnswerPointerOverUI();
        for (auto type : {engine::InputEvent::Type::MouseMove, engine::InputEvent::Type::MouseDown,
                          engine::InputEvent::Type::MouseUp}) {
            engine::InputEvent e;
            e.type = type;
            e.position = at;
            engine::Input::QueueEvent(e);
        }
        if (ui) ui->eventSystem().Click(at);
    }

    static engine::GameObject* ButtonIn(engine::GameObject* root, const char* name) {
        if (!root) return nullptr;
        for (auto* b : root->GetComponentsInChildren<engine::ui::Button>(true))
            if (b->gameObject()->name == name) return b->gameObject();
        return nullptr;
    }
    // A button of the top menu, and a tap on it with the menu opened first when it is closed.
    static engine::GameObject* MenuButton(const char* name) {
        game::GameUIManager* ui = game::GameUIManager::Instance();
        return ui && game::StartupScreens::Of(*ui).topMenu
                   ? ButtonIn(game::StartupScreens::Of(*ui).topMenu->gameObject(), name)
                   : nullptr;
    }
    bool OpenMenuAndTap(const char* name) {
        game::GameUIManager* ui = game::GameUIManager::Instance();
        if (!ui || !game::StartupScreens::Of(*ui).topMenu) return false;
        if (!game::StartupScreens::Of(*ui).topMenu->isMenuOpen && !Tap(MenuButton("btn_menu"))) return false;
        StepUntil([] { return false; }, 0.3);
        return Tap(MenuButton(name));
    }
    // Opens the exit popup as a player does, with the back key twice; the popup, or null when it did not open.
    game::UIGameExitPopup* OpenExitPopup() {
        engine::ScriptedInputDevice keys;
        engine::Input::SetDevice(&keys);
        for (int i = 0; i < 2; ++i) {
            keys.PressKey(engine::KeyCode::Escape);
            StepUntil([] { return false; }, 0.05);
            keys.ReleaseKey(engine::KeyCode::Escape);
            StepUntil([] { return false; }, 0.05);
        }
        engine::Input::SetDevice(nullptr);
        game::UIGameExitPopup* exit = game::UIGameExitPopup::Instance().get();
        return exit && Shown(exit->Panel) ? exit : nullptr;
    }
    // Saves at the exit popup and quits, as a player leaves: the back key twice, the save, then quit.
    bool SaveAndQuit() {
        game::UIGameExitPopup* exit = OpenExitPopup();
        return exit && Tap(exit->obj_saveButton.get()) && Tap(ButtonIn(exit->Panel.get(), "btn_quit"));
    }
    // A button of the player controller's panel.
    static engine::GameObject* ControllerButton(const char* name) {
        game::GameUIManager* ui = game::GameUIManager::Instance();
        if (!ui || !game::HudScreens::Of(*ui).playerController ||
            game::HudScreens::Of(*ui).playerController->slots.empty())
            return nullptr;
        return ButtonIn(game::HudScreens::Of(*ui).playerController->slots[0].obj_panel.get(), name);
    }
};

}  // namespace startup_test
