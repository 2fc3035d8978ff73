#pragma once

namespace game {
class Player;
}  // namespace game

namespace tamer_app {

// The tamer's first two monsters, attached, for a tamer who owns none yet.
void SpawnFieldActors(game::Player& tamer);

}  // namespace tamer_app
