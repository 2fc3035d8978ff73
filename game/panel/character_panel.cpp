/*
 * Builds the bottom panel and hands it to the manager before its pages are initialised and
 * subscribed to messages.
 */
#include "game/panel/character_panel.hpp"

#include "game/panel/bottom/ui_bottom.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void BuildCharacterPanel(engine::Transform* uiRoot, GameUIManager& manager) {
    UIBottom* bottom = UIBottom::Create(uiRoot);
    manager.bottom = bottom;
    bottom->Initialize();
    bottom->InitializeObserver();
}

}  // namespace game
