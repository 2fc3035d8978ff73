#pragma once

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/map/tiled_map.hpp"
#include "engine/nav/nav_mesh_data.hpp"

namespace engine {

class GameObject;
class NavMeshData;
class Scene;

// Where a Tiled map lies in the world. World y grows upwards while Tiled's pixel y grows downwards; the map's
// lower-left corner sits at `origin`, given by the map's float properties "originX" and "originY" (world units,
// default 0). One world unit is `pixelsPerUnit` pixels: the map's property "pixelsPerUnit", else its tile width.
struct MapWorldFrame {
    Vector2 origin;
    float pixelsPerUnit = 16;
    double heightPixels = 0;

    static MapWorldFrame Of(const TiledMap& map);
    Vector2 ToWorld(double px, double py) const;
    float ToWorldLength(double pixels) const { return static_cast<float>(pixels / pixelsPerUnit); }
    // The world rectangle of tile (column, row).
    Rect TileRect(int column, int row, int tileWidth, int tileHeight) const;
    // The world rectangle covered by the map's tiles.
    Rect MapRect(const TiledMap& map) const;
};

// An object's place in the world: the centre of a rectangle, ellipse or tile object, the point itself, or the
// first point of a polygon or polyline (its anchor).
Vector2 ObjectWorldPosition(const MapWorldFrame& frame, const TiledObject& object);
// World size of a rectangle, ellipse or tile object (0, 0 for the others).
Vector2 ObjectWorldSize(const MapWorldFrame& frame, const TiledObject& object);
// The outline in world space, rotation applied: 4 corners for a rectangle or tile, 24 points round an ellipse,
// the polygon's points. Empty for points, polylines and texts.
std::vector<Vector2> ObjectWorldOutline(const MapWorldFrame& frame, const TiledObject& object);

// Collision read from the map's layers by name:
// - tile layer "walls": every non-empty tile is solid;
// - object layer "walls": rectangles, ellipses and polygons are solid;
// - object layer "walkable": rectangles, ellipses and polygons make the walkable ground (without it, the whole map).
struct MapCollision {
    std::vector<Rect> wallBoxes;  // merged wall tiles and unrotated rectangles
    struct Circle {
        Vector2 center;
        float radius;
    };
    std::vector<Circle> wallCircles;                 // round ellipses
    std::vector<std::vector<Vector2>> wallPolygons;  // everything else that is solid
    std::vector<std::vector<Vector2>> walkable;

    static MapCollision Of(const TiledMap& map);
    NavMeshSources ToNavSources() const;
};

struct MapBuildOptions {
    int wallLayer = 0;  // object layer of the wall colliders
    bool buildNavMesh = true;
    NavMeshBuildSettings navSettings;
};

// What BuildMap made in the scene.
struct MapInstance {
    GameObject* root = nullptr;
    GameObject* walls = nullptr;
    NavMeshData* navMesh = nullptr;  // owned by the scene's NavMeshWorld
    MapWorldFrame frame;
};

// Adds a root object named after the map's file with a "Walls" child holding static colliders (boxes and
// circles; other solid shapes as boxes covering them in 0.25-unit steps), and adds the navigation mesh of the
// walkable ground to the scene's NavMeshWorld. Throws MapLoadError naming the map when its ground cannot carry a
// navigation mesh.
MapInstance BuildMap(Scene& scene, const TiledMap& map, const MapBuildOptions& options = {});

// Lets Resources::Load<TiledMap>("maps/town") read .tmj files (tilesets confined to the content folder).
void RegisterMapLoader();

}  // namespace engine
