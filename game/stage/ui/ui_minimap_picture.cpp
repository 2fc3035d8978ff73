/*
 * Draws the map under the local player as a small texture and slides it beneath the minimap's
 * centre. Each LateUpdate calls Refresh, which asks PictureAt for the map at the player's position
 * and then sizes and moves one UI image. A map's picture is made once and kept, so tiles changed
 * later do not show in it.
 */
#include "game/stage/ui/ui_minimap_picture.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/tilemap_renderer.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/ui/ui_minimap_controller.hpp"

namespace game {

// The pointer returned leads into mapPictures and holds only until the next picture is added, so
// it is used at once and not stored.
const UIMinimapPicture::MapPicture* UIMinimapPicture::PictureAt(engine::Vector2 position) {
    for (const MapPicture& p : mapPictures)
        if (p.bounds.Contains(position)) return &p;
    // Off every picture made so far: the maps are looked through again, at most once a second.
    const double now = engine::Time::time();
    if (now < nextSearch_) return nullptr;
    // Set before the search, so a failed one also waits: after a search at 10.0 the next comes at
    // 11.0 or later, and a new map entered in between shows no picture until then.
    nextSearch_ = now + 1.0;
    std::vector<const engine::TilemapRenderer*> layers;
    const engine::TiledMap* map = nullptr;
    engine::Rect bounds;
    for (engine::GameObject* root : scene()->GetRootGameObjects()) {
        for (engine::TilemapRenderer* layer : root->GetComponentsInChildren<engine::TilemapRenderer>(true)) {
            engine::Rect r;
            // The first layer that has a map and covers the position picks the map; after that
            // only layers of the same map join.
            if (!layer->map() || !layer->GetBounds(r) || (map && layer->map() != map) || !r.Contains(position))
                continue;
            map = layer->map();
            bounds = r;
            layers.push_back(layer);
        }
    }
    if (!map || map->width <= 0 || map->height <= 0) return nullptr;
    // One texel a tile, the later layers (walls over ground) over the earlier; row 0 is the map's top.
    engine::Image image(map->width, map->height);
    // Clamping keeps each channel within 0 to 255, so it cannot spill into its neighbour when
    // packed; 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int row = 0; row < map->height; ++row) {
        for (int column = 0; column < map->width; ++column) {
            // A cell with no tile on any layer stays transparent and lets the ground colour
            // through.
            engine::Color c(0, 0, 0, 0);
            for (const engine::TilemapRenderer* layer : layers)
                if (engine::Color tile; layer->TileColor(column, row, tile)) c = tile;
            // Red takes the highest byte and alpha the lowest: (1, 0.5, 0, 1) packs to 0xFF8000FF.
            image.SetPixel(column, row, byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a));
        }
    }
    MapPicture made;
    made.bounds = bounds;
    made.texture = std::make_unique<engine::Texture2D>("minimap " + map->path, std::move(image));
    made.sprite = std::make_unique<engine::Sprite>();
    made.sprite->name = made.texture->name();
    // The sprite holds a plain pointer to the texture. The texture lives on the heap, so the
    // pointer stays good when the MapPicture is moved into the vector or the vector grows.
    made.sprite->texture = made.texture.get();
    made.sprite->rect = engine::Rect(0, 0, static_cast<float>(map->width), static_cast<float>(map->height));
    mapPictures.push_back(std::move(made));
    return &mapPictures.back();
}

void UIMinimapPicture::Refresh() {
    Player* local = Player::localPlayer.get();
    if (!picture || !minimap) return;
    const engine::Vector2 p = local ? engine::Vector2(local->transform()->position()) : engine::Vector2();
    const MapPicture* shown = local ? PictureAt(p) : nullptr;
    if (picture->gameObject()->activeSelf() != (shown != nullptr)) picture->gameObject()->SetActive(shown != nullptr);
    if (!shown) return;
    picture->SetSprite(shown->sprite.get());
    // The minimap's scale: its dots stand where their entities are relative to the player.
    const float sx = minimap->minimapRangeX / minimap->worldRangeX, sy = minimap->minimapRangeY / minimap->worldRangeY;
    engine::ui::RectTransform* rect = picture->rectTransform();
    rect->SetSizeDelta({shown->bounds.width * sx, shown->bounds.height * sy});
    rect->SetAnchoredPosition({(shown->bounds.center().x - p.x) * sx, (shown->bounds.center().y - p.y) * sy});
}

void UIMinimapPicture::LateUpdate() { Refresh(); }

UIMinimapPicture* UIMinimapPicture::Create(engine::Transform* ground, UIMinimapController* minimap) {
    using engine::ui::Controls;
    // The picture is usually larger than the ground, so it has to be clipped to it.
    ground->gameObject()->AddComponent<engine::ui::RectMask2D>();
    engine::ui::Image* image = Controls::CreateImage(ground, "mapPicture", engine::Color(1, 1, 1, 1));
    Controls::Place(image->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0});
    image->raycastTarget = false;
    // Stays off until Refresh finds a map under the player.
    image->gameObject()->SetActive(false);
    auto* shown = ground->gameObject()->AddComponent<UIMinimapPicture>();
    shown->minimap = minimap;
    shown->picture = image;
    return shown;
}

}  // namespace game
