#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameUIManager;

// Builds the mission window over the play screen, hands it to the UI manager and sets it up listening.
void AttachMissionsUi(GameUIManager& manager, engine::Transform* uiRoot);

}  // namespace game
