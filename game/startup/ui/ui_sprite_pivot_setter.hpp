#pragma once

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
struct Sprite;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

// Sits on a portrait image: each time a screen has put a new sprite on it, the element is sized in proportion to
// the sprite's pixel size and shifted by the sprite's pivot, always from the size and place it had at first use.
class UISpritePivotSetter : public engine::Component {
public:
    // Sprite size in pixels at which the element keeps its own size.
    float defaultSize = 96;
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    const engine::Sprite* currentSprite = nullptr;
    engine::Vector3 originPosition;
    engine::Vector2 originSize;
    bool isInitialized = false;

    // Lays the element out for the image's current sprite; nothing when the sprite is the one laid out last.
    void ResetSpritePivot();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void InitializeOrigin();
};

}  // namespace game
