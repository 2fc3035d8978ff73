/*
 * Sends UI quads and triangles to the render backend, turning y-up screen positions into y-down
 * output pixels. Quad uses the backend's plain quad where the edges are upright and otherwise
 * passes two triangles to Mesh. Both multiply in the context's alpha and drop what misses the
 * clip. PushClip and PopClip change that clip and hand it to the backend at once, so each push
 * should be undone with the value it returned, innermost first.
 */
#include "engine/ui/ui_draw.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/render_backend.hpp"
#include "engine/render/texture.hpp"

namespace engine::ui {

namespace {
constexpr float kAxisEpsilon = 1e-3f;

// Rectangles that don't overlap give a width or height of 0, never a negative one; Culled then
// rejects everything under that clip.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin());
    float y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax());
    float y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}
}  // namespace

UiDrawContext::UiDrawContext(RenderBackend& backend, Font& font, float screenHeight)
    : backend_(backend), font_(font), screenHeight_(screenHeight) {}

UiDrawContext::~UiDrawContext() {
    // Leaves the backend unclipped for whatever draws next, even if a push was not undone.
    if (clip_) backend_.SetClip(std::nullopt);
}

std::optional<Rect> UiDrawContext::PushClip(const Rect& r) {
    std::optional<Rect> previous = clip_;
    clip_ = clip_ ? Intersect(*clip_, r) : r;
    ApplyClip();
    return previous;
}

void UiDrawContext::PopClip(const std::optional<Rect>& previous) {
    clip_ = previous;
    ApplyClip();
}

void UiDrawContext::ApplyClip() {
    if (!clip_) {
        backend_.SetClip(std::nullopt);
        return;
    }
    // Output pixels are y down; round outwards by no more than the fractions.
    int x0 = static_cast<int>(std::floor(clip_->xMin()));
    int x1 = static_cast<int>(std::ceil(clip_->xMax()));
    // The upper edge in y-up terms becomes the top row. With a height of 720 and a clip from y
    // 100.25 to 200.5, top is floor(519.5) = 519 and bottom is ceil(619.75) = 620, so 101 rows
    // stay open.
    int top = static_cast<int>(std::floor(screenHeight_ - clip_->yMax()));
    int bottom = static_cast<int>(std::ceil(screenHeight_ - clip_->yMin()));
    backend_.SetClip(PixelRect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)});
}

// Touching is not overlapping: with a clip ending at x 100, bounds that start at 100 are culled.
// Without a clip only an empty list is.
bool UiDrawContext::Culled(std::span<const Vector3> corners) const {
    if (corners.empty()) return true;
    if (!clip_) return false;
    Rect b = Rect::Around(corners);
    return !(b.xMax() > clip_->xMin() && b.xMin() < clip_->xMax() && b.yMax() > clip_->yMin() &&
             b.yMin() < clip_->yMax()) ||
           clip_->width <= 0.0f || clip_->height <= 0.0f;
}

void UiDrawContext::Quad(const Texture2D* texture, const Rect& source, const std::array<Vector3, 4>& c, Color color,
                         std::string_view label) {
    color.a *= alpha_;
    if (color.a <= 0.0f || Culled(c)) return;
    const Vector3& bl = c[0];
    const Vector3& tl = c[1];
    const Vector3& br = c[3];
    bool axisAligned = std::fabs(bl.x - tl.x) < kAxisEpsilon && std::fabs(bl.y - br.y) < kAxisEpsilon;
    if (axisAligned) {
        Rect b = Rect::Around(c);
        DrawQuad q;
        q.texture = texture;
        q.source = source;
        q.dest = Rect(b.x, screenHeight_ - b.yMax(), b.width, b.height);
        // The bounds lose the order of the corners, so mirroring is read back from them: a quad
        // turned by 180 degrees has both flips set.
        q.flipX = br.x < bl.x;
        q.flipY = tl.y < bl.y;
        q.color = color;
        q.label = label;
        backend_.Draw(q);
        return;
    }
    // Rotated or sheared: two triangles with the texture coordinates of the source.
    float tw = texture ? static_cast<float>(std::max(1, texture->width())) : 1.0f;
    float th = texture ? static_cast<float>(std::max(1, texture->height())) : 1.0f;
    float u0 = texture ? source.xMin() / tw : 0.0f;
    float u1 = texture ? source.xMax() / tw : 1.0f;
    // Texels count from the top, so v0 belongs to the upper corners and v1 to the lower ones.
    float v0 = texture ? source.yMin() / th : 0.0f;  // top
    float v1 = texture ? source.yMax() / th : 1.0f;  // bottom
    UiVertex verts[4] = {
        {Vector2(c[0]), {u0, v1}, color},
        {Vector2(c[1]), {u0, v0}, color},
        {Vector2(c[2]), {u1, v0}, color},
        {Vector2(c[3]), {u1, v1}, color},
    };
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    // Alpha has already been applied above.
    float saved = alpha_;
    // Mesh multiplies by alpha_ as well; left at 0.5, it would draw the quad at 0.25.
    alpha_ = 1.0f;
    Mesh(texture, verts, kIndices, label);
    alpha_ = saved;
}

void UiDrawContext::Mesh(const Texture2D* texture, std::span<const UiVertex> vertices, std::span<const int> indices,
                         std::string_view label) {
    if (vertices.empty() || indices.empty()) return;
    std::vector<Vertex> out;
    out.reserve(vertices.size());
    std::vector<Vector3> pts;
    pts.reserve(vertices.size());
    for (const UiVertex& v : vertices) {
        Vertex o;
        o.position = Vector2(v.position.x, screenHeight_ - v.position.y);
        o.color = v.color;
        o.color.a *= alpha_;
        o.uv = v.uv;
        out.push_back(o);
        // The clip is y up, so culling needs the positions before the flip.
        pts.emplace_back(v.position);
    }
    if (Culled(pts)) return;
    backend_.DrawGeometry(texture, out, indices, BlendMode::Alpha, label);
}

}  // namespace engine::ui
