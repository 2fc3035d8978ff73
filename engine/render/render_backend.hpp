#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/render/image.hpp"

namespace engine {

class Texture2D;

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

// Integer pixel rectangle in output space (origin top-left, y down).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// A textured or plain rectangle in output pixels (origin top-left, y down).
struct DrawQuad {
    const Texture2D* texture = nullptr;  // none: a plain colour rectangle
    Rect source;                         // texels, origin top-left; ignored without a texture
    Rect dest;                           // output pixels
    float angle = 0.0f;                  // degrees, clockwise on screen, about the centre of dest
    bool flipX = false;
    bool flipY = false;
    Color color = Color::white();  // multiplies the texture
    BlendMode blend = BlendMode::Alpha;
    std::string_view label;  // what is drawn, kept by the headless backend for tests
};

struct Vertex {
    Vector2 position;  // output pixels
    Color color = Color::white();
    Vector2 uv;  // 0..1 over the texture
};

// What the world and the UI draw through: an SDL2 implementation and a headless one that draws nothing and keeps
// a list of the calls.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view name() const = 0;
    virtual bool isHeadless() const = 0;
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    // Starts a frame with the whole output cleared to black.
    virtual void BeginFrame() = 0;
    // Later draws are clipped to the rectangle (none: the whole output).
    virtual void SetClip(std::optional<PixelRect> clip) = 0;
    virtual void FillRect(const PixelRect& rect, Color color) = 0;
    virtual void Draw(const DrawQuad& quad) = 0;
    // Triangles (three indices each); a null texture gives vertex colours only.
    virtual void DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                              BlendMode blend, std::string_view label) = 0;
    // Draws between these two calls go to an offscreen layer cleared to clearColor; EndLayer composes the layer's
    // part inside `area` onto the output with the blend mode (the lighting pass multiplies).
    virtual void BeginLayer(Color clearColor) = 0;
    virtual void EndLayer(const PixelRect& area, BlendMode blend) = 0;
    // Shows the frame. When a capture was requested, the pixels are read just before.
    virtual void EndFrame() = 0;

    // The next EndFrame keeps a copy of the finished frame.
    virtual void RequestCapture() = 0;
    // The last captured frame, if any (the headless backend never has pixels).
    virtual std::optional<Image> TakeCapture() = 0;
};

}  // namespace engine
