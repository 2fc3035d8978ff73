#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

class RenderSystem;

// An orthographic view of the world. Screen coordinates are pixels with the origin at the bottom-left of the
// screen (y up), like touch positions; viewport coordinates are 0..1 over the camera's rectangle. The camera's
// rotation is not applied.
class Camera final : public Component {
public:
    float orthographicSize = 5.0f;  // half the visible height, world units
    Rect rect{0, 0, 1, 1};          // normalised viewport rectangle on the screen
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;           // cameras draw in rising depth
    uint32_t cullingMask = ~0u;   // object layers drawn
    bool ySort = true;            // within a sorting layer and order, lower objects draw in front
    bool clearBackground = true;  // fill the viewport with backgroundColor before drawing

    // The first enabled camera tagged "MainCamera" of the active scene, or null.
    static Camera* main();

    // Viewport in screen pixels (origin bottom-left).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Visible world rectangle (x, y at its lower-left corner).
    Rect worldViewRect() const;
    float pixelsPerUnit() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // z of the result is the camera's z plus the input's z.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;

    // The screen size the camera measures against (the render system's output, else Screen).
    Vector2 screenSize() const;
    // The viewport in output pixels (origin top-left), as the backends clip.
    PixelRect outputRect() const;

    ~Camera() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    friend class RenderSystem;
    RenderSystem* system_ = nullptr;
    bool listed_ = false;  // among the enabled cameras main() looks through where no render system keeps them
};

}  // namespace engine
