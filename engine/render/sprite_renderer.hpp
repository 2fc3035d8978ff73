#pragma once

#include "engine/render/renderer.hpp"
#include "engine/render/sprite.hpp"

namespace engine {

enum class SpriteDrawMode { Simple = 0, Sliced = 1 };

// Draws a sprite at its object's position, turned and scaled with it, tinted by color (alpha included) and
// mirrored by flipX/flipY about the pivot. No sprite draws nothing. A placeholder sprite is drawn as a box
// with its reference written on it. Sliced mode stretches the middle of a bordered sprite to `size`.
class SpriteRenderer final : public Renderer {
public:
    const Sprite* sprite = nullptr;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, for Sliced

    // By reference ("sheet#frame" or an image path); a missing one becomes the placeholder.
    void SetSprite(std::string_view reference) { sprite = LoadSprite(reference); }

    // World size at scale 1 as drawn: the sprite's own, or `size` when sliced.
    Vector2 DrawnSize() const;

    bool GetBounds(Rect& bounds) const override;
    void Draw(RenderContext& context) override;
    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
