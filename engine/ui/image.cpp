/*
 * Draws sprites as UI geometry and keeps the registry that turns sprites into reference strings
 * and back. Draw picks one of three paths: a single quad, a nine-patch, or a partial fill, which
 * is a cut quad or a radial fan. Positions are worked out in the element's local space, y up, and
 * then pass through the transform, while sprite rectangles are in texels, y down, so the vertical
 * axis flips between them. The black-and-white copies and the registered names live in two static
 * maps shared by the free functions, and VisitFields stores a sprite by its reference.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_draw.hpp"

namespace engine::ui {

namespace {
constexpr std::string_view kGraySuffix = "@gray";

struct GrayCopy {
    std::unique_ptr<Texture2D> texture;
    std::unique_ptr<Sprite> sprite;
};

// Keyed by the address of the source sprite; the entry owns both the copied sprite and its
// texture, so the two live equally long.
std::map<const Sprite*, GrayCopy>& GrayCopies() {
    static std::map<const Sprite*, GrayCopy> copies;
    return copies;
}

// Holds bare pointers and owns none of them. The transparent comparator lets a string_view be
// looked up without building a string.
std::map<std::string, const Sprite*, std::less<>>& Registered() {
    static std::map<std::string, const Sprite*, std::less<>> sprites;
    return sprites;
}

// A sprite without a reference falls back to its name, so sprites made in code need distinct names
// to stay apart in the registry.
std::string KeyOf(const Sprite& s) { return s.reference.empty() ? s.name : s.reference; }

// The weights add up to 1, so a grey pixel keeps its value. Pure red (255, 0, 0) gives 76.245,
// stored as 76.
uint8_t Luminance(uint8_t r, uint8_t g, uint8_t b) {
    float y = 0.299f * r + 0.587f * g + 0.114f * b;
    return static_cast<uint8_t>(std::clamp(std::lround(y), 0L, 255L));
}
}  // namespace

const Sprite* GraySpriteOf(const Sprite* sprite) {
    if (!sprite) return nullptr;
    auto& copies = GrayCopies();
    if (auto it = copies.find(sprite); it != copies.end()) return it->second.sprite.get();
    GrayCopy copy;
    // Starts as a full copy, so border and pixels per unit carry over; the lines below replace the
    // name, the reference, the texture and the rectangle.
    copy.sprite = std::make_unique<Sprite>(*sprite);
    copy.sprite->name = sprite->name + std::string(kGraySuffix);
    copy.sprite->reference = KeyOf(*sprite) + std::string(kGraySuffix);
    if (const Texture2D* tex = sprite->texture) {
        // Only the sprite's own rectangle is copied, so a frame of a large sheet makes a small texture.
        int x0 = std::max(0, static_cast<int>(std::floor(sprite->rect.x)));
        int y0 = std::max(0, static_cast<int>(std::floor(sprite->rect.y)));
        // Fractional sizes round up, then the size is cut at the texture's edge: with a 256-wide
        // texture, x0 = 250 and a width of 20, w is 6. A rectangle starting beyond the edge gives
        // a negative value, which becomes 0 below.
        int w = std::min(tex->width() - x0, static_cast<int>(std::ceil(sprite->rect.width)));
        int h = std::min(tex->height() - y0, static_cast<int>(std::ceil(sprite->rect.height)));
        w = std::max(w, 0);
        h = std::max(h, 0);
        engine::Image pixels(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Pixels are packed with red in the top byte and alpha in the lowest, so the low
                // byte is carried over unchanged.
                uint32_t p = tex->image().GetPixel(x0 + x, y0 + y);
                uint8_t l = Luminance(static_cast<uint8_t>(p >> 24), static_cast<uint8_t>(p >> 16),
                                      static_cast<uint8_t>(p >> 8));
                pixels.SetPixel(x, y, (uint32_t(l) << 24) | (uint32_t(l) << 16) | (uint32_t(l) << 8) | (p & 0xFF));
            }
        }
        copy.texture =
            std::make_unique<Texture2D>(tex->name() + std::string(kGraySuffix), std::move(pixels), tex->filterMode);
        copy.sprite->texture = copy.texture.get();
        // The new texture holds nothing but the frame, so the rectangle moves to its origin; the
        // old offset would point outside it.
        copy.sprite->rect = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
    }
    // Taken before the move. Moving the unique_ptr leaves the Sprite at the same address, so the
    // pointer stays valid once the map owns it.
    const Sprite* out = copy.sprite.get();
    copies.emplace(sprite, std::move(copy));
    Registered()[out->reference] = out;
    return out;
}

// Registering a second sprite under the same key replaces the first. The map keeps the pointer as
// given, so the sprite must outlive later lookups.
void RegisterUiSprite(const Sprite* sprite) {
    if (sprite) Registered()[KeyOf(*sprite)] = sprite;
}

const Sprite* ResolveUiSprite(std::string_view reference) {
    if (reference.empty()) return nullptr;
    auto& reg = Registered();
    if (auto it = reg.find(reference); it != reg.end()) return it->second;
    // For "hero@gray" the suffix is cut, "hero" is resolved and its grey copy made, or null is
    // passed on if "hero" resolves to null. The size test sends a bare "@gray" to the loader. Once
    // made, the copy is registered and found by the lookup above.
    if (reference.size() > kGraySuffix.size() && reference.ends_with(kGraySuffix))
        return GraySpriteOf(ResolveUiSprite(reference.substr(0, reference.size() - kGraySuffix.size())));
    return LoadSprite(reference);
}

std::string UiSpriteReference(const Sprite* sprite) { return sprite ? KeyOf(*sprite) : std::string(); }

// The factor that texel sizes are divided by to get canvas units: a sprite at 200 pixels per unit
// gives 2, so 30 texels take 15 units. No sprite, or a value of zero or less, counts as 100 and
// gives 1, so callers can divide by it.
float Image::pixelsPerUnit() const {
    float ppu = sprite_ && sprite_->pixelsPerUnit > 0.0f ? sprite_->pixelsPerUnit : kReferencePixelsPerUnit;
    return ppu / kReferencePixelsPerUnit;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite_ || !rt) return;
    float ppu = pixelsPerUnit();
    Vector2 size(sprite_->rect.width / ppu, sprite_->rect.height / ppu);
    // The anchors are brought together first, so that the size delta is the size itself and not an
    // addition to a stretched span.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(size);
}

float Image::preferredWidth() const {
    if (!sprite_) return 0.0f;
    // A sliced image can shrink until its borders meet, so it asks for the borders alone and
    // leaves the middle to the layout.
    if (type == Type::Sliced) return (sprite_->border.left + sprite_->border.right) / pixelsPerUnit();
    return sprite_->rect.width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    if (!sprite_) return 0.0f;
    if (type == Type::Sliced) return (sprite_->border.top + sprite_->border.bottom) / pixelsPerUnit();
    return sprite_->rect.height / pixelsPerUnit();
}

void Image::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    // Also protects the paths below, which divide by the width and height.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    Color c = drawColor();
    // Sliced without a sprite or without a border has nothing to keep at native size and falls
    // through to the simple quad.
    if (type == Type::Sliced && sprite_ && sprite_->border.any())
        DrawSliced(ctx, r, c);
    else if (type == Type::Filled)
        DrawFilled(ctx, r, c);
    else
        DrawSimple(ctx, r, c);
}

namespace {
// Order is lower left, upper left, upper right, lower right in local space.
std::array<Vector3, 4> Corners(const Transform& t, float x0, float y0, float x1, float y1) {
    return {t.TransformPoint(Vector3(x0, y0)), t.TransformPoint(Vector3(x0, y1)), t.TransformPoint(Vector3(x1, y1)),
            t.TransformPoint(Vector3(x1, y0))};
}
}  // namespace

void Image::DrawSimple(UiDrawContext& ctx, Rect r, Color c) {
    if (preserveAspect && sprite_ && sprite_->rect.width > 0.0f && sprite_->rect.height > 0.0f) {
        float spriteRatio = sprite_->rect.width / sprite_->rect.height;
        float rectRatio = r.width / r.height;
        Vector2 pv = rectTransform()->pivot();
        // The rectangle shrinks on one axis and the pivot shares out the spare room. A 2:1 sprite
        // in a 100 by 100 rectangle becomes 50 high; with pivot y 0.5 it moves up by 25, with
        // pivot y 0 it stays at the bottom.
        if (spriteRatio > rectRatio) {
            float h = r.width / spriteRatio;
            r.y += (r.height - h) * pv.y;
            r.height = h;
        } else {
            float w = r.height * spriteRatio;
            r.x += (r.width - w) * pv.x;
            r.width = w;
        }
    }
    const Texture2D* tex = sprite_ ? sprite_->texture : nullptr;
    Rect src = sprite_ ? sprite_->rect : Rect();
    ctx.Quad(tex, src, Corners(*transform(), r.xMin(), r.yMin(), r.xMax(), r.yMax()), c, gameObject()->name);
}

void Image::DrawSliced(UiDrawContext& ctx, Rect r, Color c) {
    const SpriteBorder& b = sprite_->border;
    float ppu = pixelsPerUnit();
    float left = b.left / ppu, right = b.right / ppu, bottom = b.bottom / ppu, top = b.top / ppu;
    // Borders wider than the rectangle shrink in proportion.
    if (left + right > r.width && left + right > 0.0f) {
        // Borders of 30 and 30 in a width of 40 give k = 2/3, so both become 20 and the middle
        // column has no width. The texel columns below keep the full borders, so the corners are
        // squeezed and not cropped.
        float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const Rect& s = sprite_->rect;
    // Texel columns left to right; rows bottom to top, texels being y down.
    float us[4] = {s.xMin(), s.xMin() + b.left, s.xMax() - b.right, s.xMax()};
    // Descends as ys ascends, so vs[row + 1] is the smaller texel y and serves as the top of the
    // source rectangle.
    float vs[4] = {s.yMax(), s.yMax() - b.bottom, s.yMin() + b.top, s.yMin()};
    const Transform& t = *transform();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            // Skips patches with no area, such as the left column of a sprite without a left
            // border.
            if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            Rect src(us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]);
            ctx.Quad(sprite_->texture, src, Corners(t, xs[col], ys[row], xs[col + 1], ys[row + 1]), c,
                     gameObject()->name);
        }
    }
}

void Image::DrawFilled(UiDrawContext& ctx, Rect r, Color c) {
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0.0f) return;
    const Texture2D* tex = sprite_ ? sprite_->texture : nullptr;
    Rect s = sprite_ ? sprite_->rect : Rect(0, 0, 1, 1);
    const Transform& t = *transform();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        Rect part = r;
        Rect src = s;
        // Rectangle and source are cut by the same share, so the sprite is revealed and not
        // squashed. At 0.25 a 200-wide image draws 50 units, from the left edge or, with origin
        // Right, ending at the right edge with the sprite's last quarter.
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * amount;
            src.width = s.width * amount;
            if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) {
                part.x = r.xMax() - part.width;
                src.x = s.xMax() - src.width;
            }
        } else {
            part.height = r.height * amount;
            src.height = s.height * amount;
            if (fillOrigin == static_cast<int>(OriginVertical::Top)) {
                part.y = r.yMax() - part.height;
            } else {
                src.y = s.yMax() - src.height;  // the bottom of the sprite, texels being y down
            }
        }
        ctx.Quad(tex, src, Corners(t, part.xMin(), part.yMin(), part.xMax(), part.yMax()), c, gameObject()->name);
        return;
    }
    // At a full turn the fan would begin and end at the same boundary point, so the plain quad
    // takes over.
    if (amount >= 1.0f) {
        DrawSimple(ctx, r, c);
        return;
    }
    // Radial: a fan from the centre over the part of the rectangle swept from the origin's direction.
    static constexpr float kStartDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    // Indexes the table above, whose order matches Origin360; out-of-range origins are clamped so
    // they cannot read past it.
    int origin = std::clamp(fillOrigin, 0, 3);
    float start = kStartDegrees[origin] * Mathf::Deg2Rad;
    // Angles grow counter-clockwise with y up, so a clockwise fill has a negative sweep.
    float sweep = amount * 2.0f * Mathf::PI * (fillClockwise ? -1.0f : 1.0f);
    Vector2 centre = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Follows a ray from the centre to the rectangle's edge: the nearer of the vertical and
    // horizontal sides stops it. A ray almost parallel to a pair of sides never meets them, hence
    // infinity, which also avoids dividing by zero.
    auto boundary = [&](float angle) {
        float dx = std::cos(angle), dy = std::sin(angle);
        float kx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : Mathf::Infinity;
        float ky = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : Mathf::Infinity;
        float k = std::min(kx, ky);
        return Vector2(centre.x + dx * k, centre.y + dy * k);
    };
    std::vector<Vector2> pts;
    pts.push_back(boundary(start));
    // Corners passed on the way, in sweep order.
    float cornerAngles[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    std::vector<std::pair<float, Vector2>> passed;
    for (float ca : cornerAngles) {
        float rel = ca - start;
        if (sweep < 0.0f) rel = -rel;
        // Turns the corner's angle into the distance travelled from the start, between 0 and a
        // full turn. Filling a square clockwise from the bottom by 0.25, the lower-left corner at
        // -135 degrees is 45 along the 90-degree sweep and is kept; the lower-right one comes out
        // at 315 and is left out.
        rel = std::fmod(rel + 4.0f * Mathf::PI, 2.0f * Mathf::PI);
        if (rel > 0.0f && rel < std::fabs(sweep))
            passed.emplace_back(rel, Vector2(centre.x + hw * (std::cos(ca) > 0 ? 1.0f : -1.0f),
                                             centre.y + hh * (std::sin(ca) > 0 ? 1.0f : -1.0f)));
    }
    // Without the sort the fan's triangles would cross, since the corners are listed
    // counter-clockwise from the upper right whatever the start.
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : passed) pts.push_back(p.second);
    pts.push_back(boundary(start + sweep));

    auto vertexAt = [&](Vector2 local) {
        UiVertex v;
        Vector3 w = t.TransformPoint(Vector3(local.x, local.y));
        v.position = Vector2(w.x, w.y);
        float fx = (local.x - r.xMin()) / r.width;
        float fy = (local.y - r.yMin()) / r.height;
        // Texture coordinates are the local position as a fraction of the rectangle, mapped into
        // the sprite's texels with y flipped and divided by the texture size. Without a texture
        // they keep their default.
        if (tex) {
            v.uv = Vector2((s.xMin() + fx * s.width) / tex->width(), (s.yMax() - fy * s.height) / tex->height());
        }
        v.color = c;
        return v;
    };
    std::vector<UiVertex> verts;
    std::vector<int> indices;
    verts.push_back(vertexAt(centre));
    for (const Vector2& p : pts) verts.push_back(vertexAt(p));
    // Vertex 0 is the centre and joins neighbouring boundary points: four vertices give triangles
    // 0-1-2 and 0-2-3.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    ctx.Mesh(tex, verts, indices, gameObject()->name);
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    std::string reference = UiSpriteReference(sprite_);
    std::string before = reference;
    v.Field("sprite", reference);
    // A visitor that leaves the string alone, as one that just reads would, leaves the sprite
    // pointer alone too; resolving happens when the reference really changed.
    if (reference != before) sprite_ = ResolveUiSprite(reference);
    v.Field("type", type);
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("fillCenter", fillCenter);
    v.Field("preserveAspect", preserveAspect);
}

}  // namespace engine::ui
