#pragma once

#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/stage/world_maps.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {

class GameUIManager;
class Player;

// Joins the character that enters play to the world: its body collider and walking agent, then the play screen's
// controls and the stage's UI over the scene. Once, on the first frame with a local player.
class PlayField final : public engine::Component {
public:
    void LateUpdate() override;

private:
    bool joined_ = false;
};

// What of the play world a caller leaves out: the game and the demos take all of it; a test or benchmark that
// brings its own screens leaves the play field off, and may build fewer maps and no tiles.
struct PlayWorldOptions {
    std::vector<std::string> mapPaths = WorldMapPaths();
    bool withTiles = true;
    // The holder that joins the first local player to the world with the play screen's controls.
    bool withPlayField = true;
};

// The world of the in-game scene, the one builder of it for the game, the demos, the tests and the benchmarks: its
// maps with their stage manager, the main camera the maps' rendering follows, the pedlar spawner, and the holder
// that joins the character to it once it enters play.
WorldMaps BuildPlayWorld(engine::Scene& scene, const PlayWorldOptions& options = {});

// The play screen's controls over the scene: the UI with its manager, the skill bar and buff icons, the player
// controller, the joystick, the top menu, the options, the idle screen with its upkeep, the exit popup and the
// sound; the follow camera on `mainCamera` and a walking agent on the local player. False (logged) when the
// controls' content cannot be read.
bool AttachPlayControls(engine::Scene& scene, engine::GameObject* mainCamera);

// Orders the play screen's layers once everything is on it: the play controls with the bars and notices over the
// field, then the panel and the windows, then the idle screen, the exit popup, the confirmation popup and the system
// messages.
void StackPlayScreen(GameUIManager& manager);

}  // namespace game
