#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/map/map_world.hpp"
#include "engine/map/tiled_map.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

class GameObject;
class Texture2D;

// Draws one tile layer of a Tiled map, placed in the world as the map's frame says (MapWorldFrame). Only the
// tiles inside the camera's view are visited, so a large map costs what is on screen. Tile flips (including the
// diagonal flip) are honoured; a tileset whose image cannot be read draws its tiles as the missing-sprite box.
// The map and layer must outlive the renderer (maps loaded through Resources do).
class TilemapRenderer final : public Renderer {
public:
    TilemapRenderer();
    ~TilemapRenderer() override;

    void SetLayer(const TiledMap* map, const TiledLayer* layer);
    const TiledMap* map() const { return map_; }
    const TiledLayer* layer() const { return layer_; }
    Color color = Color::white();  // multiplied with the layer's opacity

    bool GetBounds(Rect& bounds) const override;
    void Draw(RenderContext& context) override;
    // The mean colour of the opaque texels of the layer's tile at (column, row), with the layer's opacity as its
    // alpha; false for an empty cell or a tile whose image is missing. A small overview of the map is drawn so.
    bool TileColor(int column, int row, Color& out) const;

private:
    struct TilesetTexture {
        const TiledTileset* tileset = nullptr;
        const Texture2D* texture = nullptr;
    };
    const TilesetTexture* Find(TileGid gid, int& local) const;

    const TiledMap* map_ = nullptr;
    const TiledLayer* layer_ = nullptr;
    MapWorldFrame frame_;
    std::vector<TilesetTexture> tilesets_;                    // by ascending firstgid
    std::vector<std::unique_ptr<Texture2D>> ownTextures_;     // images outside the content folder
    mutable std::unordered_map<uint32_t, Color> tileColors_;  // by tile id, once read
};

// A child object with a TilemapRenderer for every visible tile layer of the map (group layers included, in file
// order), on the given sorting layer with rising order. Returns the renderers.
std::vector<TilemapRenderer*> CreateTilemapRenderers(GameObject& parent, const TiledMap& map,
                                                     const std::string& sortingLayer = "Background");

}  // namespace engine
