#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

// What a navigation mesh is built from, in plane coordinates (the map's x, y). Polygons are simple (not
// self-crossing), in either winding. Walkable polygons make the ground; obstacles are cut out of it.
struct NavMeshSources {
    std::vector<std::vector<Vector2>> walkable;
    std::vector<std::vector<Vector2>> obstacles;
};

struct NavMeshBuildSettings {
    float cellSize = 0.2f;       // world units per voxel across the plane
    float agentRadius = 0.4f;    // the mesh keeps this far from obstacles and edges
    float tileSize = 24.0f;      // world units per tile side
    float minRegionArea = 1.0f;  // islands smaller than this (square units) are dropped
};

// A built navigation mesh on the horizontal plane of navigation space: plane point (x, y) is the navigation point
// (x, 0, y). Tiled, so large maps build in pieces and far-apart areas cost nothing.
class NavMeshData {
public:
    ~NavMeshData();
    NavMeshData(const NavMeshData&) = delete;
    NavMeshData& operator=(const NavMeshData&) = delete;

    // Null (with the reason in `error`) when the sources are empty or the build fails.
    static std::unique_ptr<NavMeshData> Build(const NavMeshSources& sources, const NavMeshBuildSettings& settings,
                                              std::string* error = nullptr);

    dtNavMesh* mesh() const { return mesh_; }
    dtNavMeshQuery* query() const { return query_; }
    // Plane-space box of the sources.
    Vector2 boundsMin() const { return min_; }
    Vector2 boundsMax() const { return max_; }
    int tileCount() const { return tiles_; }
    int polygonCount() const { return polygons_; }
    const NavMeshBuildSettings& settings() const { return settings_; }

private:
    NavMeshData() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    Vector2 min_, max_;
    int tiles_ = 0;
    int polygons_ = 0;
    NavMeshBuildSettings settings_;
};

// Triangles (index triples) of a simple polygon by ear clipping; empty for fewer than 3 points or a degenerate
// polygon.
std::vector<int> TriangulatePolygon(const std::vector<Vector2>& points);

}  // namespace engine
