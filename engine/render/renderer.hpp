#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

class Camera;
class RenderBackend;
class RenderSystem;
class Font;

// What a renderer component gets while the render system draws one camera's view.
struct RenderContext {
    RenderBackend& backend;
    RenderSystem& system;
    const Camera& camera;
    Rect viewRect;  // visible world rectangle
    PixelRect outputRect;
    float pixelsPerUnit = 1.0f;  // output pixels per world unit

    // World x/y to output pixels (origin top-left, y down).
    Vector2 WorldToPixel(Vector2 world) const {
        return {static_cast<float>(outputRect.x) + (world.x - viewRect.x) * pixelsPerUnit,
                static_cast<float>(outputRect.y) + (viewRect.y + viewRect.height - world.y) * pixelsPerUnit};
    }
};

// Base of everything drawn in the world (sprites, world text, tilemaps, particles). While active and enabled it is
// registered with the scene's render system, which culls it against each camera by its bounds and sorts it by
// sorting layer, order in layer and (for y-sorting cameras) height.
class Renderer : public Component {
public:
    std::string sortingLayerName = "Default";
    int32_t sortingOrder = 0;
    // Left out of the drawing while set, with everything else of it kept (a world label with no room to read whole
    // waits there until it has); not stored.
    bool hidden = false;

    // World bounds for culling; false means "always draw".
    virtual bool GetBounds(Rect& bounds) const = 0;
    virtual void Draw(RenderContext& context) = 0;
    // The height used for y-sorting (the object's position by default).
    virtual float SortingY() const;

    RenderSystem* renderSystem() const { return system_; }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
};

}  // namespace engine
