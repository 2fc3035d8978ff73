/*
 * Records a frame's drawing calls by value and passes the frame on to an inner backend only when
 * needed. Between BeginFrame and EndFrame each call is appended to current_; EndFrame compares
 * that recording with shown_, then either skips it or replays it and swaps the two. The inner
 * backend therefore gets no drawing before EndFrame, and textures used in a frame must live until
 * then. Commands hold offsets into vertex and index arrays shared by the whole frame, so the three
 * lists belong together.
 */
#include "engine/render/frame_recorder.hpp"

#include <utility>

#include "engine/render/texture.hpp"

namespace engine {
namespace {

bool SameRect(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Textures are compared by the id and version noted at recording, not by pointer, so a texture
// that has since been destroyed is never touched. The offsets first and firstIndex are left out
// because they follow from the counts of the earlier commands. Floats must match exactly, and a
// NaN makes the frame count as changed.
bool SameCommand(const RecordedFrame::Command& a, const RecordedFrame::Command& b) {
    return a.kind == b.kind && a.hasClip == b.hasClip && a.flipX == b.flipX && a.flipY == b.flipY &&
           a.blend == b.blend && a.textureId == b.textureId && a.textureVersion == b.textureVersion &&
           a.rect == b.rect && SameRect(a.source, b.source) && SameRect(a.dest, b.dest) && a.angle == b.angle &&
           SameColor(a.color, b.color) && a.vertexCount == b.vertexCount && a.indexCount == b.indexCount;
}

bool SameVertex(const Vertex& a, const Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && SameColor(a.color, b.color) &&
           a.uv.x == b.uv.x && a.uv.y == b.uv.y;
}

// Id and version are copied now because the shown frame is compared in later frames, when the
// pointer may no longer be valid. No texture is noted as id 0, version 0.
void Remember(RecordedFrame::Command& c, const Texture2D* texture) {
    c.texture = texture;
    c.textureId = texture ? texture->id() : 0;
    c.textureVersion = texture ? texture->version() : 0;
}

}  // namespace

void RecordedFrame::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

// Without a clip, rect keeps its default value, so two "no clip" commands compare equal.
void RecordedFrame::SetClip(std::optional<PixelRect> clip) {
    Command& c = commands_.emplace_back();
    c.kind = Command::Kind::Clip;
    c.hasClip = clip.has_value();
    if (clip) c.rect = *clip;
}

void RecordedFrame::FillRect(const PixelRect& rect, Color color) {
    Command& c = commands_.emplace_back();
    c.kind = Command::Kind::Fill;
    c.rect = rect;
    c.color = color;
}

void RecordedFrame::Draw(const DrawQuad& quad) {
    Command& c = commands_.emplace_back();
    c.kind = Command::Kind::Quad;
    Remember(c, quad.texture);
    c.source = quad.source;
    c.dest = quad.dest;
    c.angle = quad.angle;
    c.flipX = quad.flipX;
    c.flipY = quad.flipY;
    c.color = quad.color;
    c.blend = quad.blend;
}

void RecordedFrame::DrawGeometry(const Texture2D* texture, std::span<const Vertex> vertices,
                                 std::span<const int> indices, BlendMode blend) {
    Command& c = commands_.emplace_back();
    c.kind = Command::Kind::Geometry;
    Remember(c, texture);
    c.blend = blend;
    // Both offsets must be read before the arrays grow. After a call with 4 vertices and 6
    // indices, the next one gets first 4 and firstIndex 6. Index values are stored unchanged,
    // counted from their own call's first vertex.
    c.first = static_cast<uint32_t>(vertices_.size());
    c.vertexCount = static_cast<uint32_t>(vertices.size());
    c.firstIndex = static_cast<uint32_t>(indices_.size());
    c.indexCount = static_cast<uint32_t>(indices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    indices_.insert(indices_.end(), indices.begin(), indices.end());
}

void RecordedFrame::BeginLayer(Color clearColor) {
    Command& c = commands_.emplace_back();
    c.kind = Command::Kind::BeginLayer;
    c.color = clearColor;
}

void RecordedFrame::EndLayer(const PixelRect& area, BlendMode blend) {
    Command& c = commands_.emplace_back();
    c.kind = Command::Kind::EndLayer;
    c.rect = area;
    c.blend = blend;
}

// Labels are not part of a recording, so the inner backend receives quads with the default label
// and geometry with an empty one.
void RecordedFrame::Replay(RenderBackend& backend) const {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::Clip:
                backend.SetClip(c.hasClip ? std::optional<PixelRect>(c.rect) : std::nullopt);
                break;
            case Command::Kind::Fill:
                backend.FillRect(c.rect, c.color);
                break;
            case Command::Kind::Quad: {
                DrawQuad quad;
                quad.texture = c.texture;
                quad.source = c.source;
                quad.dest = c.dest;
                quad.angle = c.angle;
                quad.flipX = c.flipX;
                quad.flipY = c.flipY;
                quad.color = c.color;
                quad.blend = c.blend;
                backend.Draw(quad);
                break;
            }
            case Command::Kind::Geometry:
                // The spans start at this call's own data, which keeps its indices valid, and
                // point into this frame's arrays, so they last only until the frame is changed.
                backend.DrawGeometry(c.texture, std::span<const Vertex>(vertices_.data() + c.first, c.vertexCount),
                                     std::span<const int>(indices_.data() + c.firstIndex, c.indexCount), c.blend, {});
                break;
            case Command::Kind::BeginLayer:
                backend.BeginLayer(c.color);
                break;
            case Command::Kind::EndLayer:
                backend.EndLayer(c.rect, c.blend);
                break;
        }
    }
}

bool RecordedFrame::SameAs(const RecordedFrame& other) const {
    // Equal sizes are settled first, so the loops below can index both frames with the same i.
    if (commands_.size() != other.commands_.size() || vertices_.size() != other.vertices_.size() ||
        indices_ != other.indices_)
        return false;
    for (size_t i = 0; i < commands_.size(); ++i)
        if (!SameCommand(commands_[i], other.commands_[i])) return false;
    for (size_t i = 0; i < vertices_.size(); ++i)
        if (!SameVertex(vertices_[i], other.vertices_[i])) return false;
    return true;
}

ChangedFramesBackend::ChangedFramesBackend(std::unique_ptr<RenderBackend> inner, int maxSkippedFrames)
    : inner_(std::move(inner)), maxSkippedFrames_(maxSkippedFrames) {}

void ChangedFramesBackend::BeginFrame() { current_.Clear(); }

// The flag makes the next EndFrame draw even an unchanged frame; otherwise the inner backend would
// have no new frame to capture.
void ChangedFramesBackend::RequestCapture() {
    captureRequested_ = true;
    inner_->RequestCapture();
}

void ChangedFramesBackend::EndFrame() {
    const int width = inner_->outputWidth(), height = inner_->outputHeight();
    // The last size starts at -1 by -1, so the first frame counts as resized.
    const bool resized = width != lastWidth_ || height != lastHeight_;
    // The full comparison comes last, so it is not run when a redraw is due anyway. With a limit
    // of 30, 30 equal frames are skipped and the 31st is drawn; a limit of 0 skips none.
    if (!forceRedraw_ && !captureRequested_ && !resized && skippedInARow_ < maxSkippedFrames_ &&
        current_.SameAs(shown_)) {
        ++skippedInARow_;
        ++skipped_;
        return;
    }
    inner_->BeginFrame();
    current_.Replay(*inner_);
    inner_->EndFrame();
    // The frame just drawn becomes the reference for the next comparison. current_ now holds the
    // older frame until BeginFrame clears it, so calls made before BeginFrame would be added to
    // old ones.
    std::swap(current_, shown_);
    forceRedraw_ = false;
    captureRequested_ = false;
    skippedInARow_ = 0;
    lastWidth_ = width;
    lastHeight_ = height;
    ++drawn_;
}

}  // namespace engine
