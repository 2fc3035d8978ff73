/*
 * Builds the play screen's controls, records them in the PlayHud and registers most of them in the
 * manager's screen sets, where later requests find them. The camera is set up by a separate
 * function that needs none of these screens.
 */
#include "game/ui/play_hud.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/screen_layout.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/animation/shake_camera.hpp"
#include "game/core/sound/sound_controller.hpp"
#include "game/social/ui/social_screens.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/move_button_script.hpp"

namespace game {

bool BuildPlayHud(engine::Transform* uiRoot, engine::GameObject* mainRoot, engine::GameObject* mainCamera,
                  GameUIManager& manager, PlayHud& hud, std::string& error) {
    std::vector<BGMGroupInfo> groups;
    // Read before anything is created, so a failure returns with no half-built screen behind it.
    if (!SoundController::LoadGroups("sounds/bgm_groups.json", groups, error)) return false;
    // Without a main root the joystick and the top menu go straight under the UI root, and the
    // idle screen gets a null mainRootUI.
    engine::Transform* main = mainRoot ? mainRoot->transform() : uiRoot;
    hud.joystick = MoveButtonScript::Create(main);
    hud.topMenu = TopMenuUI::Create(main);
    hud.options = UIOption::Create(uiRoot);
    hud.cameraOff = UICameraOff::Create(uiRoot);
    hud.cameraOff->mainRootUI = mainRoot;
    hud.cameraOff->mainCamera = mainCamera;
    BuildSocialScreens(uiRoot);
    hud.exitPopup = UIGameExitPopup::Create(uiRoot);
    hud.sound = SoundController::Create(uiRoot->gameObject(), std::move(groups));
    HudScreens::Of(manager).soundController = hud.sound;
    StartupScreens::Of(manager).optionPopup = hud.options;
    StartupScreens::Of(manager).topMenu = hud.topMenu;
    CameraScreens::Of(manager).cameraOff = hud.cameraOff;
    CameraScreens::Of(manager).sleepEffect = SleepEffect::Create(uiRoot);
    // Runs after the sets above are filled, so the menu is already registered by then.
    hud.topMenu->InitializeObserver();
    return true;
}

// Each call adds another rig, so call it once per camera.
void AttachFollowCamera(engine::GameObject* mainCamera) {
    if (!mainCamera || !mainCamera->scene()) return;
    engine::Transform* parent = mainCamera->transform()->parent();
    engine::GameObject* rig = mainCamera->scene()->CreateGameObject("CameraRig", parent);
    rig->transform()->SetPosition({0, 0, 0});
    // The rig takes the camera's place under its old parent. Shake and follow sit on separate
    // objects, so each can move its own transform without overwriting the other's.
    mainCamera->transform()->SetParent(rig->transform(), true);
    rig->AddComponent<ShakeCamera>();
    if (!mainCamera->GetComponent<CameraMMO2D>()) mainCamera->AddComponent<CameraMMO2D>();
}

}  // namespace game
