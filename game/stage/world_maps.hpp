#pragma once

#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace game {

class MapCustomColliderController;
class MapCustomRenderController;
class StageManager;

// What the world's maps made: the map controller and the stage manager that hold them.
struct WorldMaps {
    MapCustomColliderController* maps = nullptr;
    StageManager* stage = nullptr;
    // Switches each map's tile layers off while they are far from the camera; it is given the camera once made.
    MapCustomRenderController* render = nullptr;
    int mapsBuilt = 0;
};

// The open world's town and the field and dungeon maps of the game, in content order.
const std::vector<std::string>& WorldMapPaths();

// Builds the world from its Tiled maps: each map's ground, walls and navigation mesh, its map event (index, start
// point, colours, bounds) and its object layers (spawners, portals, gates, NPC places). The town is the open
// world and stays on; the others are field maps, switched on when entered. Adds the map controller and the stage
// manager. A map that does not load is logged and left out.
WorldMaps BuildWorldMaps(engine::Scene& scene, const std::vector<std::string>& paths = WorldMapPaths(),
                         bool withTiles = true);

}  // namespace game
