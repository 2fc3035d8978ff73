#pragma once

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace game {

class GameUIManager;

// The main camera of the play scene: orthographic, seeing 20 world units above and below its centre, which the
// follow camera's bounds assume.
engine::GameObject* CreateMainCamera(engine::Scene& scene);

// The parts of the game UI the stage talks to, added to the UI manager under the UI root: the player controller
// (when there is none yet), the map-change effect, the prop dialogue, the stage status bar and the pick-up list.
void AttachStageUi(GameUIManager& manager, engine::Transform* uiRoot);

}  // namespace game
