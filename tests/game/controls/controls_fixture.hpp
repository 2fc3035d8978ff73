#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/app/application.hpp"
#include "engine/app/data_folder.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/animation/shake_camera.hpp"
#include "game/core/player/player.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/save/local_database.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/in_game_start_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/ui/uifw_fixture.hpp"
#include "tests/support/flat_nav_mesh.hpp"

namespace controls_test {

// The first object of that name in the tree under `t`, depth first.
inline engine::GameObject* FindNamed(engine::Transform* t, std::string_view name) {
    if (!t) return nullptr;
    if (t->gameObject()->name == name) return t->gameObject();
    for (engine::Transform* c : t->children())
        if (engine::GameObject* found = FindNamed(c, name)) return found;
    return nullptr;
}

inline void ResetControls() {
    game::UIOption::ResetForTests();
    game::UICameraOff::ResetForTests();
    game::Player::localPlayer = nullptr;
    game::StageManager::ResetForTests();
    game::BackEndServerManager::ResetForTests();
    game::ShakeCamera::instance() = nullptr;
    game::SoundController::instance() = nullptr;
    game::UIGameExitPopup::Instance() = nullptr;
    game::UIPlayerController::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::Application::ResetForTests();
    engine::Input::ResetForTests();
}

// The UI fixture with the play-screen controls' state reset, a scripted input device and a UI manager.
class ControlsTest : public uifw_test::UiFrameworkFixture {
protected:
    ControlsTest() {
        ResetControls();
        engine::Input::SetDevice(&device);
        // The first scene's frame-rate keeper, which the options and the idle screen set.
        world.Create("GameStartInitScript")->AddComponent<game::GameStartInitScript>();
        engine::GameObject* go = Make("GameUIManager");
        manager = go->AddComponent<game::GameUIManager>();
        game::HudScreens::Of(*manager).playerController =
            game::UIPlayerController::Create(Make("Controls")->transform());
        // Ground for the tamer to walk on.
        tamer_test::AddFlatNavMesh(world.scene(), {-50, -50, 100, 100});
    }
    ~ControlsTest() override {
        if (!saveFolder.empty()) {
            game::LocalDatabase::ResetForTests();
            engine::DataFolder::SetOverride({});
            std::filesystem::remove_all(saveFolder);
        }
        ResetControls();
    }

    // The save database open in a fresh data folder, as the play screen has it; both go at the end of the test.
    void OpenSaveDatabase() {
        static int counter = 0;
        saveFolder = std::filesystem::temp_directory_path() /
                     ("tamer-controls-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(saveFolder);
        engine::DataFolder::SetOverride(saveFolder);
        game::LocalDatabase::ResetForTests();
        engine::GameObject* t = world.Create("PlayerTemplate");
        t->AddComponent<game::Player>();
        t->SetActive(false);
        game::LocalDatabase::SetPlayerTemplatesForTests({t->GetComponent<game::Player>()});
        EXPECT_TRUE(game::LocalDatabase::Open());
    }

    game::Player* MakeLocalPlayer(engine::Vector2 at = {}) {
        engine::GameObject* go = world.Create("Tamer");
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* p = go->AddComponent<game::Player>();
        game::Player::localPlayer = p;
        return p;
    }
    // One frame with the input polled first, as the application's frame does.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame(static_cast<float>(world.frameDelta()));
            world.Step();
        }
    }
    void PressBack() {
        device.PressKey(engine::KeyCode::Escape);
        Frame();
        device.ReleaseKey(engine::KeyCode::Escape);
        Frame();
    }

    engine::ScriptedInputDevice device;
    game::GameUIManager* manager = nullptr;
    std::filesystem::path saveFolder;
};

}  // namespace controls_test
