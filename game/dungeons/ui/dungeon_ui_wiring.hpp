#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameUIManager;

// Builds the dungeon screens of the play screen under the UI root, hands them to the UI manager and runs their
// start-up steps (the manager has woken before they exist).
void AttachDungeonUi(GameUIManager& manager, engine::Transform* uiRoot);

}  // namespace game
