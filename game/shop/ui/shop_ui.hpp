#pragma once

namespace engine {
class Transform;
}

namespace game {

class GameUIManager;

// Builds the shop's screens under the UI root, registers them in `ShopScreens` and sets them up: the shop popup
// with its pages, the package detail, the gacha result, the NPC shop, the purchase confirmation, the season pass,
// the daily, offline and save rewards, the package restore and the common reward popup.
void AttachShopUi(GameUIManager& manager, engine::Transform* uiRoot);

}  // namespace game
