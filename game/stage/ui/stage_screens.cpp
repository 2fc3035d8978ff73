/*
 * Shuts the world map when the stage's screens are closed together.
 */
#include "game/stage/ui/stage_screens.hpp"

#include "game/stage/ui/ui_world_map.hpp"

namespace game {

void StageScreens::CloseAll() { CloseInOrder(Closing{worldMap}); }

}  // namespace game
