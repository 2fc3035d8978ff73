#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/sprite.hpp"

namespace engine::ui {
class Image;
}

namespace game {

class UIMinimapController;

// The ground under the minimap's dots: the map the local player stands on as its tiles colour it (the town's
// streets, houses and harbour), one texel a tile, moved under the fixed marker of the player at the minimap's
// scale. Hidden where no map with tiles lies under the player.
class UIMinimapPicture : public engine::Component {
public:
    engine::Ref<UIMinimapController> minimap;
    engine::Ref<engine::ui::Image> picture;

    struct MapPicture {
        engine::Rect bounds;  // world rectangle of the map
        std::unique_ptr<engine::Texture2D> texture;
        std::unique_ptr<engine::Sprite> sprite;
    };
    std::vector<MapPicture> mapPictures;  // made so far, one a map

    void Refresh();
    void LateUpdate() override;

    // The picture inside `ground`, clipped to it, for the minimap.
    static UIMinimapPicture* Create(engine::Transform* ground, UIMinimapController* minimap);

private:
    // The picture of the map under the position, made from its tile layers on first need; null where none lies.
    const MapPicture* PictureAt(engine::Vector2 position);
    double nextSearch_ = 0;
};

}  // namespace game
