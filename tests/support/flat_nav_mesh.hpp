#pragma once

#include "engine/core/math.hpp"

namespace engine {
class Scene;
}

namespace tamer_test {

// Adds a walkable square of navigation mesh to the scene (plane coordinates), so agents can walk there.
void AddFlatNavMesh(engine::Scene& scene, engine::Rect area);

}  // namespace tamer_test
