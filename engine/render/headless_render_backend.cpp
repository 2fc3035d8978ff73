/*
 * Stands in for a real renderer by turning each drawing call into a DrawCall record instead of
 * pixels. Calls gather in current_ from BeginFrame on, and EndFrame moves them to last_, where
 * they can be read until the next EndFrame. Each drawing method asks Count first, which counts the
 * call and tells whether to build a record at all.
 */
#include "engine/render/headless_render_backend.hpp"

#include <algorithm>

#include "engine/render/texture.hpp"

namespace engine {

HeadlessRenderBackend::HeadlessRenderBackend(int width, int height) : width_(width), height_(height) {}

// Changes only the reported output size; calls already recorded keep their coordinates.
void HeadlessRenderBackend::Resize(int width, int height) {
    width_ = width;
    height_ = height;
}

// Also drops the calls of a frame that was begun but never ended.
void HeadlessRenderBackend::BeginFrame() {
    current_.clear();
    currentCount_ = 0;
}

// Clips are neither counted nor kept, so recorded areas are unclipped.
void HeadlessRenderBackend::SetClip(std::optional<PixelRect>) {}

void HeadlessRenderBackend::Add(DrawCall call) { current_.push_back(std::move(call)); }

// Counting goes on with recording off, so lastFrameCallCount stays right while lastFrame is empty.
bool HeadlessRenderBackend::Count() {
    ++currentCount_;
    return recording_;
}

void HeadlessRenderBackend::FillRect(const PixelRect& rect, Color color) {
    if (!Count()) return;
    DrawCall call;
    call.kind = DrawCall::Kind::Fill;
    call.dest = Rect(static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width),
                     static_cast<float>(rect.height));
    call.color = color;
    call.blend = BlendMode::Opaque;
    Add(std::move(call));
}

void HeadlessRenderBackend::Draw(const DrawQuad& quad) {
    if (!Count()) return;
    DrawCall call;
    call.kind = DrawCall::Kind::Quad;
    // The name is stored instead of the pointer, so a record can outlive its texture.
    if (quad.texture) call.texture = quad.texture->name();
    call.source = quad.source;
    call.dest = quad.dest;
    call.angle = quad.angle;
    call.flipX = quad.flipX;
    call.flipY = quad.flipY;
    call.color = quad.color;
    call.blend = quad.blend;
    call.label = std::string(quad.label);
    Add(std::move(call));
}

void HeadlessRenderBackend::DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices,
                                         std::span<const int>, BlendMode blend, std::string_view label) {
    if (!Count()) return;
    DrawCall call;
    call.kind = DrawCall::Kind::Geometry;
    if (texture) call.texture = texture->name();
    // The bounds start from the first vertex, hence the check for an empty span. Vertices (10,20),
    // (30,20) and (30,50) give dest x 10, y 20, width 20, height 30. Only the first vertex's
    // colour is kept.
    if (!vertices.empty()) {
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (const Vertex& v : vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        call.dest = Rect(x0, y0, x1 - x0, y1 - y0);
        call.color = vertices[0].color;
    }
    call.blend = blend;
    call.vertexCount = static_cast<int>(vertices.size());
    call.label = std::string(label);
    Add(std::move(call));
}

void HeadlessRenderBackend::BeginLayer(Color clearColor) {
    if (!Count()) return;
    DrawCall call;
    call.kind = DrawCall::Kind::BeginLayer;
    call.color = clearColor;
    Add(std::move(call));
}

void HeadlessRenderBackend::EndLayer(const PixelRect& area, BlendMode blend) {
    if (!Count()) return;
    DrawCall call;
    call.kind = DrawCall::Kind::EndLayer;
    call.dest = Rect(static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.width),
                     static_cast<float>(area.height));
    call.blend = blend;
    Add(std::move(call));
}

void HeadlessRenderBackend::EndFrame() {
    // Swapping hands over the finished frame without copying, and clearing the older list lets its
    // storage serve the next frame.
    std::swap(last_, current_);
    current_.clear();
    lastCount_ = currentCount_;
    currentCount_ = 0;
    ++frames_;
}

std::vector<std::string> HeadlessRenderBackend::LastFrameLabels() const {
    std::vector<std::string> labels;
    for (const DrawCall& call : last_) {
        // Calls without a label still add an empty string, so positions match the order of quad
        // and geometry calls.
        if (call.kind == DrawCall::Kind::Quad || call.kind == DrawCall::Kind::Geometry) labels.push_back(call.label);
    }
    return labels;
}

}  // namespace engine
