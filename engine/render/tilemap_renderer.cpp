/*
 * Draws one tile layer of a Tiled map and can tell the average colour of a tile. SetLayer must
 * come first: it resolves the tileset images and sorts the tilesets, which Find depends on to turn
 * a tile's gid into a tileset and a local index. Draw then visits only the cells that can reach
 * the view, and TileColor caches its averages until the next SetLayer. CreateTilemapRenderers
 * builds one such renderer for each visible tile layer of a map.
 */
#include "engine/render/tilemap_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"

namespace engine {

namespace {

// An image path of a tileset as a content path, when it lies inside the content folder.
std::optional<std::string> ContentRelative(const std::string& file) {
    std::filesystem::path root = Resources::contentRoot().lexically_normal();
    std::filesystem::path rel = std::filesystem::path(file).lexically_normal().lexically_relative(root);
    // The paths are compared as text, without touching the disk. With the root /game/content,
    // /game/content/maps/../tiles/a.png becomes tiles/a.png, while /game/other/a.png would begin
    // with ".." and is refused. An empty result means the two paths cannot be related.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return rel.generic_string();
}

}  // namespace

TilemapRenderer::TilemapRenderer() { sortingLayerName = "Background"; }
TilemapRenderer::~TilemapRenderer() = default;

// Keeps pointers to the map, the layer and the map's tilesets, so the map must outlive this
// renderer and its tileset list must not be reallocated meanwhile. A null map leaves the renderer
// empty.
void TilemapRenderer::SetLayer(const TiledMap* map, const TiledLayer* layer) {
    map_ = map;
    layer_ = layer;
    // These go together: the entries may point into ownTextures_, and the cached colours are keyed
    // by gids that mean something else in another map.
    tilesets_.clear();
    ownTextures_.clear();
    tileColors_.clear();
    if (!map_) return;
    frame_ = MapWorldFrame::Of(*map_);
    RegisterRenderLoaders();
    for (const TiledTileset& ts : map_->tilesets) {
        TilesetTexture entry;
        entry.tileset = &ts;
        if (!ts.imagePath.empty()) {
            if (std::optional<std::string> rel = ContentRelative(ts.imagePath)) {
                entry.texture = Resources::Load<Texture2D>(*rel);
            } else {
                std::string why;
                if (std::optional<Image> image = Image::Load(ts.imagePath, &why)) {
                    ownTextures_.push_back(std::make_unique<Texture2D>(ts.imagePath, std::move(*image)));
                    // The texture lives on the heap behind a unique_ptr, so this raw pointer stays
                    // valid while the vector grows.
                    entry.texture = ownTextures_.back().get();
                } else {
                    Log::Error("Tileset image {} could not be read: {}", ts.imagePath, why);
                }
            }
        }
        // Added even when no image was loaded, so that its gids are still recognised and Draw can
        // show a placeholder for them.
        tilesets_.push_back(entry);
    }
    std::sort(tilesets_.begin(), tilesets_.end(), [](const TilesetTexture& a, const TilesetTexture& b) {
        return a.tileset->firstgid < b.tileset->firstgid;
    });
}

const TilemapRenderer::TilesetTexture* TilemapRenderer::Find(TileGid gid, int& local) const {
    uint32_t id = gid.id();
    // Searches from the highest firstgid down, and the first one not above the id owns it. With
    // tilesets starting at 1 and 101, id 130 is tile 29 of the second and id 50 is tile 49 of the
    // first.
    for (size_t i = tilesets_.size(); i-- > 0;) {
        const TiledTileset& ts = *tilesets_[i].tileset;
        if (static_cast<uint32_t>(ts.firstgid) <= id) {
            local = static_cast<int>(id) - ts.firstgid;
            // An id past the end of its tileset belongs to none; going on to an earlier tileset
            // would give a wrong tile. A tilecount of 0 or less skips this check.
            if (ts.tilecount > 0 && local >= ts.tilecount) return nullptr;
            return &tilesets_[i];
        }
    }
    return nullptr;
}

// Returns false for an empty cell and also for a tile without a usable colour; in the second case
// `out` is still written, with alpha 0.
bool TilemapRenderer::TileColor(int column, int row, Color& out) const {
    if (!layer_ || layer_->kind != TiledLayerType::Tile) return false;
    const TileGid gid = layer_->TileAt(column, row);
    if (gid.empty()) return false;
    if (auto it = tileColors_.find(gid.id()); it != tileColors_.end()) {
        out = it->second;
        return out.a > 0.0f;
    }
    int local = 0;
    const TilesetTexture* ts = Find(gid, local);
    // Alpha 0 stands for "no colour" and is cached like the rest, so a tile without a texture or
    // without opaque pixels is not examined again.
    Color mean(0, 0, 0, 0);
    if (ts && ts->texture && ts->tileset->columns > 0) {
        const TiledTileset& set = *ts->tileset;
        const Image& image = ts->texture->image();
        // With margin 1, spacing 2, 16-pixel tiles and 8 columns, local tile 10 is in column 2,
        // row 1 and starts at x = 1 + 2 * 18 = 37, y = 1 + 18 = 19.
        const int x0 = set.margin + (local % set.columns) * (set.tilewidth + set.spacing);
        const int y0 = set.margin + (local / set.columns) * (set.tileheight + set.spacing);
        double r = 0, g = 0, b = 0;
        int opaque = 0;
        for (int y = y0; y < y0 + set.tileheight; ++y) {
            for (int x = x0; x < x0 + set.tilewidth; ++x) {
                const uint32_t p = image.GetPixel(x, y);
                // Alpha is the lowest byte and red the highest. Pixels less than about half opaque
                // are left out, so the see-through surroundings of a tile do not affect its mean.
                if ((p & 0xFF) < 128) continue;
                r += (p >> 24) & 0xFF;
                g += (p >> 16) & 0xFF;
                b += (p >> 8) & 0xFF;
                ++opaque;
            }
        }
        // The colour is the mean of the counted pixels, scaled to 0..1; the alpha is the layer's
        // opacity and not the pixels' own.
        if (opaque > 0)
            mean = Color(static_cast<float>(r / opaque / 255.0), static_cast<float>(g / opaque / 255.0),
                         static_cast<float>(b / opaque / 255.0), static_cast<float>(layer_->opacity));
    }
    tileColors_.emplace(gid.id(), mean);
    out = mean;
    return out.a > 0.0f;
}

bool TilemapRenderer::GetBounds(Rect& bounds) const {
    if (!map_ || !layer_) return false;
    Rect r = frame_.MapRect(*map_);
    // Only the object's position moves the map; rotation and scale are not applied here or in
    // Draw.
    Vector3 offset = transform()->position();
    bounds = Rect(r.x + offset.x, r.y + offset.y, r.width, r.height);
    if (!layer_->chunks.empty()) return false;  // infinite maps grow past their nominal size
    return true;
}

void TilemapRenderer::Draw(RenderContext& context) {
    if (!map_ || !layer_ || layer_->kind != TiledLayerType::Tile || map_->tilewidth <= 0 || map_->tileheight <= 0) {
        return;
    }
    Color tint = color;
    tint.a *= static_cast<float>(layer_->opacity);
    if (tint.a <= 0.0f) return;
    Vector3 offset = transform()->position();
    const float ppu = frame_.pixelsPerUnit;
    const double tw = map_->tilewidth, th = map_->tileheight;
    const double ox = frame_.origin.x + offset.x + layer_->offsetx / ppu;
    // Subtracted because a layer's vertical offset counts downwards in the map, while world y
    // points up.
    const double oy = frame_.origin.y + offset.y - layer_->offsety / ppu;
    const double top = oy + frame_.heightPixels / ppu;  // world y of row 0's top edge

    // Tiles taller or wider than the grid reach up and right from their cell: widen the search by the largest.
    double extraX = 0, extraY = 0;
    // Starting from 0 keeps small tiles from narrowing the search. With a 16-pixel grid and tiles
    // 48 high, extraY is 32, so two more rows below the view are visited.
    for (const TilesetTexture& t : tilesets_) {
        extraX = std::max(extraX, double(t.tileset->tilewidth) - tw);
        extraY = std::max(extraY, double(t.tileset->tileheight) - th);
    }
    const Rect& view = context.viewRect;
    // floor rather than a plain cast, which would round -0.5 to 0 and miss the cell at -1. Rows
    // count down from the top: with top 10, 16 pixels per unit, 16-pixel cells and a view from y 2
    // to 6, row0 is 4 and row1 is 8 before any extra.
    int col0 = static_cast<int>(std::floor(((view.x - ox) * ppu - extraX) / tw));
    int col1 = static_cast<int>(std::floor((view.xMax() - ox) * ppu / tw));
    int row0 = static_cast<int>(std::floor((top - view.yMax()) * ppu / th));
    int row1 = static_cast<int>(std::floor(((top - view.y) * ppu + extraY) / th));
    // A layer of fixed size is clamped to its own cells. One stored in chunks can have cells at
    // negative positions, so its range is left as the view gives it.
    if (layer_->chunks.empty()) {
        col0 = std::max(col0, 0);
        row0 = std::max(row0, 0);
        col1 = std::min(col1, layer_->width - 1);
        row1 = std::min(row1, layer_->height - 1);
    }
    const float scale = context.pixelsPerUnit / ppu;  // output pixels per map pixel
    const Sprite* missing = nullptr;
    int drawn = 0;
    for (int row = row0; row <= row1; ++row) {
        for (int col = col0; col <= col1; ++col) {
            TileGid gid = layer_->TileAt(col, row);
            if (gid.empty()) continue;
            int local = 0;
            const TilesetTexture* ts = Find(gid, local);
            if (!ts) continue;
            const TiledTileset& set = *ts->tileset;
            // The cell's bottom-left corner in output pixels; the tile stands on it.
            Vector2 bottomLeft = context.WorldToPixel(
                {static_cast<float>(ox + col * tw / ppu), static_cast<float>(top - (row + 1) * th / ppu)});
            // Whole output pixels, so neighbouring tiles share their edges and never sample past their cell.
            float x0 = std::round(bottomLeft.x), x1 = std::round(bottomLeft.x + set.tilewidth * scale);
            float y1 = std::round(bottomLeft.y), y0 = std::round(bottomLeft.y - set.tileheight * scale);
            DrawQuad quad;
            quad.dest = Rect(x0, y0, x1 - x0, y1 - y0);
            quad.color = tint;
            if (gid.flipDiagonal()) {
                // Tiled flips the diagonal first, then x, then y: the same as a quarter turn of the source flipped
                // as below.
                quad.angle = 90.0f;
                // A tile with the diagonal and x flags ends up with neither flip, a plain quarter
                // turn; with the diagonal flag alone it is flipped in y and then turned, which
                // swaps its two axes.
                quad.flipX = gid.flipY();
                quad.flipY = !gid.flipX();
            } else {
                quad.flipX = gid.flipX();
                quad.flipY = gid.flipY();
            }
            // The check on columns also protects the division and remainder below from 0.
            if (ts->texture && set.columns > 0) {
                int cx = local % set.columns, cy = local / set.columns;
                quad.texture = ts->texture;
                quad.source = Rect(static_cast<float>(set.margin + cx * (set.tilewidth + set.spacing)),
                                   static_cast<float>(set.margin + cy * (set.tileheight + set.spacing)),
                                   static_cast<float>(set.tilewidth), static_cast<float>(set.tileheight));
                quad.label = set.name;
            } else {
                if (!missing) missing = PlaceholderSprite(set.imagePath.empty() ? set.name : set.imagePath);
                quad.texture = missing->texture;
                quad.source = missing->rect;
                quad.label = missing->name;
            }
            context.backend.Draw(quad);
            ++drawn;
        }
    }
    // Added once after the loops; the early returns above leave the count as it was.
    context.system.mutableStats().tilesDrawn += drawn;
}

namespace {

// Walks the layers depth first, so a group's tile layers take the group's place in the order. A
// hidden group hides everything inside it. The collected pointers refer into the map.
void CollectTileLayers(const std::vector<TiledLayer>& layers, std::vector<const TiledLayer*>& out) {
    for (const TiledLayer& l : layers) {
        if (!l.visible) continue;
        if (l.kind == TiledLayerType::Tile) out.push_back(&l);
        if (l.kind == TiledLayerType::Group) CollectTileLayers(l.layers, out);
    }
}

}  // namespace

std::vector<TilemapRenderer*> CreateTilemapRenderers(GameObject& parent, const TiledMap& map,
                                                     const std::string& sortingLayer) {
    std::vector<const TiledLayer*> layers;
    CollectTileLayers(map.layers, layers);
    std::vector<TilemapRenderer*> out;
    Scene* scene = parent.scene();
    // An object outside a scene has nowhere to create children, so the result is empty.
    if (!scene) return out;
    int order = 0;
    for (const TiledLayer* layer : layers) {
        GameObject* go = scene->CreateGameObject("Tiles " + layer->name, parent.transform());
        // Places the layer exactly on the parent, so moving the parent moves all its layers
        // together.
        go->transform()->SetLocalPosition(Vector3::zero());
        TilemapRenderer* r = go->AddComponent<TilemapRenderer>();
        r->sortingLayerName = sortingLayer;
        // Counts up in map order, so each later layer gets a higher sortingOrder; skipped layers
        // use up no number.
        r->sortingOrder = order++;
        r->SetLayer(&map, layer);
        out.push_back(r);
    }
    return out;
}

}  // namespace engine
