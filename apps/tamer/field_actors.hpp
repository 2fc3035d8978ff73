#pragma once

namespace engine {
class Scene;
}  // namespace engine

namespace game {
class Player;
}  // namespace game

namespace tamer_app {

// The living field around the local tamer: its two attached summons, and the views of the monsters the map's
// spawners bring out and of the summons, each drawn with the engine's renderers.
void SpawnFieldActors(engine::Scene& scene, game::Player& tamer);

}  // namespace tamer_app
