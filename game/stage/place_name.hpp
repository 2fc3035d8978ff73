#pragma once

#include <string>

#include "engine/core/math.hpp"

namespace game {

class MapCustomColliderController;

// The name of the map that holds a position, an open-world chunk's or a field map's; empty where none does.
std::string PlaceNameAt(const MapCustomColliderController& maps, engine::Vector3 position);

}  // namespace game
