#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {
class RenderBackend;
class Texture2D;
class Font;
}  // namespace engine

namespace engine::ui {

// A vertex of UI geometry in screen pixels (y up).
struct UiVertex {
    Vector2 position;
    Vector2 uv;  // 0..1 over the texture
    Color color = Color::white();
};

// What graphics draw through while a canvas is drawn: converts screen positions (y up) to output pixels (y down),
// keeps the clip of the enclosing masks and the alpha of the enclosing canvas groups, and skips what lies wholly
// outside the clip.
class UiDrawContext {
public:
    UiDrawContext(RenderBackend& backend, Font& font, float screenHeight);
    ~UiDrawContext();

    RenderBackend& backend() { return backend_; }
    Font& font() { return font_; }
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a; }
    const std::optional<Rect>& clip() const { return clip_; }

    // Narrows the clip to r (screen pixels, y up); returns the clip to restore with PopClip.
    std::optional<Rect> PushClip(const Rect& r);
    void PopClip(const std::optional<Rect>& previous);

    // A textured (or plain, without texture) quad; corners lower-left, upper-left, upper-right, lower-right in
    // screen pixels; source in texels (origin top-left).
    void Quad(const Texture2D* texture, const Rect& source, const std::array<Vector3, 4>& corners, Color color,
              std::string_view label);
    // Triangles in screen pixels.
    void Mesh(const Texture2D* texture, std::span<const UiVertex> vertices, std::span<const int> indices,
              std::string_view label);

    // True when the axis-aligned bounds of these points miss the clip.
    bool Culled(std::span<const Vector3> corners) const;

private:
    void ApplyClip();

    RenderBackend& backend_;
    Font& font_;
    float screenHeight_;
    float alpha_ = 1.0f;
    std::optional<Rect> clip_;
};

}  // namespace engine::ui
