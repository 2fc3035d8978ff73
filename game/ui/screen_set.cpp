/*
 * Passes the header templates' calls on to the UI manager, so that the header needs only its
 * forward declaration.
 */
#include "game/ui/screen_set.hpp"

#include "game/ui/game_ui_manager.hpp"

namespace game::screen_set_detail {

ScreenSet& Find(GameUIManager& manager, std::type_index kind, std::unique_ptr<ScreenSet> (*make)()) {
    return manager.FindScreenSet(kind, make);
}

GameUIManager* Playing() { return GameUIManager::Instance(); }

}  // namespace game::screen_set_detail
