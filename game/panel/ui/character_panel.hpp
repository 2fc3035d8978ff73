#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameUIManager;

// Builds the character panel over the play screen (the bottom panel with its tab bar, pages and lock strip, and
// the popups its pages open), hands them to the UI manager and initialises and subscribes them, as the manager
// does for the windows it holds when it wakes.
void BuildCharacterPanel(engine::Transform* uiRoot, GameUIManager& manager);

}  // namespace game
