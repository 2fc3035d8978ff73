#pragma once

#include <string>
#include <vector>

#include "engine/render/render_backend.hpp"

namespace engine {

// One recorded call of a headless frame.
struct DrawCall {
    enum class Kind { Fill, Quad, Geometry, BeginLayer, EndLayer };
    Kind kind = Kind::Quad;
    std::string texture;  // texture name, empty for plain colour
    Rect source;
    Rect dest;  // for geometry: the bounds of the vertices
    float angle = 0.0f;
    bool flipX = false;
    bool flipY = false;
    Color color;
    BlendMode blend = BlendMode::Alpha;
    int vertexCount = 0;
    std::string label;
};

// Draws nothing; keeps the calls of the last finished frame (and of the frame being drawn) for tests and tools.
class HeadlessRenderBackend final : public RenderBackend {
public:
    HeadlessRenderBackend(int width = 720, int height = 1280);

    std::string_view name() const override { return "headless"; }
    bool isHeadless() const override { return true; }
    int outputWidth() const override { return width_; }
    int outputHeight() const override { return height_; }
    void Resize(int width, int height);

    void BeginFrame() override;
    void SetClip(std::optional<PixelRect> clip) override;
    void FillRect(const PixelRect& rect, Color color) override;
    void Draw(const DrawQuad& quad) override;
    void DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend, std::string_view label) override;
    void BeginLayer(Color clearColor) override;
    void EndLayer(const PixelRect& area, BlendMode blend) override;
    void EndFrame() override;
    void RequestCapture() override {}
    std::optional<Image> TakeCapture() override { return std::nullopt; }

    // Calls of the last finished frame.
    const std::vector<DrawCall>& lastFrame() const { return last_; }
    // Calls of the frame in progress.
    const std::vector<DrawCall>& currentFrame() const { return current_; }
    int framesDrawn() const { return frames_; }
    // Labels of the last finished frame's quad and geometry calls, in drawing order.
    std::vector<std::string> LastFrameLabels() const;
    // When false, calls are counted but not kept (long headless runs).
    void SetRecording(bool record) { recording_ = record; }
    size_t lastFrameCallCount() const { return lastCount_; }

private:
    void Add(DrawCall call);
    // Counts a call; true when it is to be kept.
    bool Count();

    int width_;
    int height_;
    bool recording_ = true;
    std::vector<DrawCall> current_;
    std::vector<DrawCall> last_;
    size_t currentCount_ = 0;
    size_t lastCount_ = 0;
    int frames_ = 0;
};

}  // namespace engine
