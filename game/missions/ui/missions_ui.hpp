#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameUIManager;

// Builds the mission window over the play screen, registers it in `MissionScreens` and sets it up listening.
void AttachMissionsUi(GameUIManager& manager, engine::Transform* uiRoot);

// Once in the field: builds the dialogue window, the mission detail and sub-mission popups it opens, the mission
// success and the auto-move notice, and registers them in `MissionScreens`.
void AttachMissionsFieldUi(GameUIManager& manager, engine::Transform* uiRoot);

}  // namespace game
