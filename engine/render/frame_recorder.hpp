#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/render_backend.hpp"

namespace engine {

// One frame's drawing calls, kept by value so a frame can be compared with the last one or drawn again.
class RecordedFrame {
public:
    struct Command {
        enum class Kind : uint8_t { Clip, Fill, Quad, Geometry, BeginLayer, EndLayer };
        Kind kind = Kind::Quad;
        bool hasClip = false;
        bool flipX = false;
        bool flipY = false;
        BlendMode blend = BlendMode::Alpha;
        const Texture2D* texture = nullptr;  // valid while the frame is being drawn
        uint64_t textureId = 0;              // with the version: what the texture held when drawn
        uint64_t textureVersion = 0;
        PixelRect rect;  // clip, fill and layer area
        Rect source;
        Rect dest;
        float angle = 0.0f;
        Color color;
        uint32_t first = 0;  // geometry: first vertex and index in the frame's arrays
        uint32_t vertexCount = 0;
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };

    void Clear();
    void SetClip(std::optional<PixelRect> clip);
    void FillRect(const PixelRect& rect, Color color);
    void Draw(const DrawQuad& quad);
    void DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend);
    void BeginLayer(Color clearColor);
    void EndLayer(const PixelRect& area, BlendMode blend);

    // Draws the calls again into a backend, between its BeginFrame and EndFrame (the caller's).
    void Replay(RenderBackend& backend) const;
    // The same calls on the same texture contents: drawing it again would give the same pixels.
    bool SameAs(const RecordedFrame& other) const;

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

// Draws through another backend, but only frames that differ from the one last shown: a frame is recorded while
// it is drawn and, at its end, drawn into the inner backend unless it equals the last frame shown (then the window
// keeps its pixels and the rasterising is saved). A redraw is forced after `maxSkippedFrames` skipped in a row and
// whenever a capture is asked for.
class ChangedFramesBackend final : public RenderBackend {
public:
    explicit ChangedFramesBackend(std::unique_ptr<RenderBackend> inner, int maxSkippedFrames = 30);

    std::string_view name() const override { return inner_->name(); }
    bool isHeadless() const override { return inner_->isHeadless(); }
    int outputWidth() const override { return inner_->outputWidth(); }
    int outputHeight() const override { return inner_->outputHeight(); }

    void BeginFrame() override;
    void SetClip(std::optional<PixelRect> clip) override { current_.SetClip(clip); }
    void FillRect(const PixelRect& rect, Color color) override { current_.FillRect(rect, color); }
    void Draw(const DrawQuad& quad) override { current_.Draw(quad); }
    void DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend, std::string_view) override {
        current_.DrawGeometry(texture, vertices, indices, blend);
    }
    void BeginLayer(Color clearColor) override { current_.BeginLayer(clearColor); }
    void EndLayer(const PixelRect& area, BlendMode blend) override { current_.EndLayer(area, blend); }
    void EndFrame() override;
    void RequestCapture() override;
    std::optional<Image> TakeCapture() override { return inner_->TakeCapture(); }

    // The next frame is drawn whatever it holds (the window was uncovered or resized).
    void ForceRedraw() { forceRedraw_ = true; }
    RenderBackend& inner() { return *inner_; }
    // The calls of the frame the window shows now.
    const RecordedFrame& shownFrame() const { return shown_; }
    int64_t framesDrawn() const { return drawn_; }
    int64_t framesSkipped() const { return skipped_; }

private:
    std::unique_ptr<RenderBackend> inner_;
    RecordedFrame current_;
    RecordedFrame shown_;
    int maxSkippedFrames_;
    int skippedInARow_ = 0;
    bool forceRedraw_ = true;
    bool captureRequested_ = false;
    int lastWidth_ = -1;
    int lastHeight_ = -1;
    int64_t drawn_ = 0;
    int64_t skipped_ = 0;
};

}  // namespace engine
