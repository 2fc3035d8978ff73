#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace tamer_app {

// The play screen's controls over the scene: the UI with its manager, the joystick, the top menu, the options,
// the idle screen with its upkeep, the exit popup and the sound; the follow camera on `mainCamera` and a walking
// agent on the local player. False (logged) when the controls' content cannot be read.
bool AttachPlayControls(engine::Scene& scene, engine::GameObject* mainCamera);

// Hands a window event to the active scene's UI, when it has one.
void ForwardToUi(const void* sdlEvent);

}  // namespace tamer_app
