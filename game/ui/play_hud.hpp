#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class GameUIManager;
class MoveButtonScript;
class SoundController;
class TopMenuUI;
class UICameraOff;
class UIGameExitPopup;
class UIOption;

// The play screen's controls and upkeep, as BuildPlayHud leaves them.
struct PlayHud {
    MoveButtonScript* joystick = nullptr;
    TopMenuUI* topMenu = nullptr;
    UIOption* options = nullptr;
    UIGameExitPopup* exitPopup = nullptr;
    UICameraOff* cameraOff = nullptr;
    SoundController* sound = nullptr;
};

// Builds the joystick, the top menu, the options screen, the idle screen with its upkeep, the exit popup, the sleep
// overlay and the sound controller under the UI root (`mainRoot` holds what the idle screen hides), and hands them
// to the UI manager. False, with the reason, when the music groups cannot be read.
bool BuildPlayHud(engine::Transform* uiRoot, engine::GameObject* mainRoot, engine::GameObject* mainCamera,
                  GameUIManager& manager, PlayHud& hud, std::string& error);

// Puts the follow camera on the main camera's object and a shake rig, resting at the origin, above it.
void AttachFollowCamera(engine::GameObject* mainCamera);

}  // namespace game
