#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameUIManager;

// Builds the crafting, mixing and collection popups over the play screen, registers them in `CraftingScreens` and
// initialises them.
void AttachCraftingUi(GameUIManager& manager, engine::Transform* uiRoot);

}  // namespace game
