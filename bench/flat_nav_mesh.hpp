/*
 * Turns a rectangle into a one-polygon navigation mesh and registers it with the scene's
 * NavMeshWorld, throwing if the build gives no mesh.
 */
#pragma once

// A walkable square of navigation mesh for the benchmarks' fields, so their actors can walk.

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/math.hpp"
#include "engine/core/scene.hpp"
#include "engine/nav/nav_mesh_data.hpp"
#include "engine/nav/nav_mesh_world.hpp"

namespace bench {

inline void AddFlatNavMesh(engine::Scene& scene, engine::Rect area) {
    engine::NavMeshSources sources;
    // The corners run counter-clockwise with y up, starting at the minimum corner.
    sources.walkable.push_back({{area.xMin(), area.yMin()},
                                {area.xMax(), area.yMin()},
                                {area.xMax(), area.yMax()},
                                {area.xMin(), area.yMax()}});
    engine::NavMeshBuildSettings settings;
    // At 0.25 a 120-unit side spans 480 cells; halving the size would quadruple the cells of a
    // square area.
    settings.cellSize = 0.25f;
    settings.agentRadius = 0.2f;
    std::string error;
    auto mesh = engine::NavMeshData::Build(sources, settings, &error);
    if (!mesh) throw std::runtime_error("flat navigation mesh: " + error);
    engine::NavMeshWorld::Get(scene)->AddNavMesh(std::move(mesh));
}

}  // namespace bench
