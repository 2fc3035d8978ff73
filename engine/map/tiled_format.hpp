#pragma once

#include <filesystem>
#include <string>

#include "engine/map/tiled_map.hpp"

namespace engine {

struct TiledReadOptions {
    // External tilesets and images must resolve inside this folder; empty means the map's own folder.
    std::filesystem::path root;
};

// Reads a Tiled JSON map (.tmj) and the external tilesets (.tsj) it names. Throws MapLoadError naming the file and
// the layer, object or property at fault.
TiledMap ReadTiledMap(const std::filesystem::path& file, const TiledReadOptions& options = {});

// Parses map JSON text as if read from `file` (external tilesets are read relative to it).
TiledMap ParseTiledMap(const std::string& json, const std::filesystem::path& file,
                       const TiledReadOptions& options = {});

// Parses a tileset JSON document (.tsj).
TiledTileset ParseTiledTileset(const std::string& json, const std::filesystem::path& file,
                               const TiledReadOptions& options = {});

// Tiled JSON text. Tilesets with a `source` are written as references; the others are embedded.
std::string WriteTiledMapJson(const TiledMap& map);
std::string WriteTiledTilesetJson(const TiledTileset& tileset);

}  // namespace engine
