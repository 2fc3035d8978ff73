#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameUIManager;

// Builds the guide's screens over the play screen and hands them to the UI manager: the guide's talk, and the
// guide manager with its message, listening from the start.
void AttachGuideUi(GameUIManager& manager, engine::Transform* uiRoot);

}  // namespace game
