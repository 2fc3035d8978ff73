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

// The scene the player plays in: the world's maps, the local player and the main camera, with the play screen's
// controls and the stage's UI over them. False (logged) when the world or the controls cannot be built.
bool BuildPlayScene(engine::Scene& scene);

// Hands a window event to the active scene's UI, when it has one.
void ForwardToUi(const void* sdlEvent);

}  // namespace tamer_app
