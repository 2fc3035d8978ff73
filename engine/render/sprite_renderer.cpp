/*
 * Turns a sprite component into quads for the render backend. Draw works out mirroring, size and
 * pivot in world space, converts the result to output pixels, and sends either one turned quad or,
 * for a sliced sprite with borders, up to nine cells. DrawnSize is the common source of the
 * unscaled size, so GetBounds and Draw agree on how large the sprite is. VisitFields exposes the
 * sprite by its reference string, because the pointer itself is only a borrowed one.
 */
#include "engine/render/sprite_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/font.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_draw.hpp"

namespace engine {

namespace {

// Turns counterclockwise where y points up: (1, 0) by 90 degrees becomes (0, 1). An angle of
// exactly 0 returns v untouched, which spares the trigonometry for unturned sprites.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0.0f) return v;
    float rad = degrees * Mathf::Deg2Rad;
    float cs = std::cos(rad), sn = std::sin(rad);
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

void DrawPlaceholderLabel(RenderContext& context, const Sprite& sprite, const Rect& dest) {
    std::string_view label = sprite.reference;
    // Only the part after the last slash is written, so "ui/icons/heart" is labelled "heart".
    if (size_t slash = label.rfind('/'); slash != std::string_view::npos) label = label.substr(slash + 1);
    if (label.empty() || dest.width < 8.0f || dest.height < 8.0f) return;
    Font& font = context.system.defaultFont();
    // About a fifth of the box height, kept between 8 and 24: a box 100 pixels high gets size 22,
    // one of 20 gets 8 and one of 200 gets 24.
    int size = std::clamp(static_cast<int>(dest.height * 0.22f), 8, 24);
    TextLayoutSettings settings;
    // Leaves 2 pixels free on either side. The early return above guarantees a width of at least
    // 8, so this stays positive; LayoutText would take 0 or less as "do not wrap".
    settings.maxWidth = dest.width - 4.0f;
    settings.wrap = TextWrap::Character;
    settings.alignment = TextAlignment::Center;
    TextLayout layout = LayoutText(font, label, size, FontStyle::Bold, settings);
    Vector2 origin{dest.x + (dest.width - layout.width) * 0.5f, dest.y + (dest.height - layout.height) * 0.5f};
    DrawTextLayout(context.backend, layout, origin, 1.0f, Color::white());
}

}  // namespace

Vector2 SpriteRenderer::DrawnSize() const {
    if (!sprite) return {};
    return drawMode == SpriteDrawMode::Sliced ? size : sprite->size();
}

// Without a sprite the bounds shrink to an empty rectangle at the object's position, and the call
// still succeeds. With one they are a square around the pivot that ignores the angle, so turning
// the object does not change them.
bool SpriteRenderer::GetBounds(Rect& bounds) const {
    if (!sprite) {
        bounds = Rect(transform()->position().x, transform()->position().y, 0, 0);
        return true;
    }
    Vector3 pos = transform()->position();
    Vector3 scale = transform()->lossyScale();
    Vector2 s = DrawnSize();
    float w = s.x * std::fabs(scale.x), h = s.y * std::fabs(scale.y);
    // Any turn stays inside the circle through the corners farthest from the pivot.
    float px = std::max(sprite->pivot.x, 1.0f - sprite->pivot.x) * w;
    // For a 2 by 3 sprite with pivot (0.5, 0) at scale 1, px is 1 and py is 3, so r is about 3.16
    // and the square about 6.32 wide.
    float py = std::max(sprite->pivot.y, 1.0f - sprite->pivot.y) * h;
    float r = std::sqrt(px * px + py * py);
    bounds = Rect(pos.x - r, pos.y - r, 2.0f * r, 2.0f * r);
    return true;
}

void SpriteRenderer::Draw(RenderContext& context) {
    if (!sprite || !sprite->texture || color.a <= 0.0f) return;
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 scale = t->lossyScale();
    float angle = t->eulerAngles().z;
    // A negative scale mirrors as well, so flipX together with a negative x scale cancels out.
    // From here on only the absolute scale is used, which keeps w and h from going negative.
    bool fx = flipX != (scale.x < 0.0f);
    bool fy = flipY != (scale.y < 0.0f);
    Vector2 s = DrawnSize();
    float w = s.x * std::fabs(scale.x), h = s.y * std::fabs(scale.y);
    if (w <= 0.0f || h <= 0.0f) return;
    // Vector from the pivot to the middle of the sprite. With pivot (0.5, 0) and height 2 it is
    // (0, 1): the middle lies 1 unit above the object.
    Vector2 centreOffset{(0.5f - sprite->pivot.x) * w, (0.5f - sprite->pivot.y) * h};
    // Negated before the turn, so the mirroring happens about the pivot along the sprite's own
    // axes rather than the world's.
    if (fx) centreOffset.x = -centreOffset.x;
    if (fy) centreOffset.y = -centreOffset.y;
    Vector2 centre = Vector2(pos) + Rotate(centreOffset, angle);
    Vector2 pc = context.WorldToPixel(centre);
    float pw = w * context.pixelsPerUnit, ph = h * context.pixelsPerUnit;
    Rect dest(pc.x - pw * 0.5f, pc.y - ph * 0.5f, pw, ph);

    // A sliced sprite without borders falls through to the single quad below, stretched whole to
    // `size`.
    if (drawMode == SpriteDrawMode::Sliced && sprite->border.any()) {
        const SpriteBorder& b = sprite->border;
        // Output pixels per source pixel. With 64 output pixels and 16 sprite pixels per unit this
        // is 4, so a border of 3 source pixels is drawn 12 wide at scale 1.
        float unit = context.pixelsPerUnit / sprite->pixelsPerUnit;
        float l = b.left * unit * std::fabs(scale.x), r = b.right * unit * std::fabs(scale.x);
        float top = b.top * unit * std::fabs(scale.y), bottom = b.bottom * unit * std::fabs(scale.y);
        // Borders that do not fit are shrunk in proportion so they cannot overlap: 30 and 10 in a
        // width of 20 become 15 and 5, leaving no room for the middle.
        if (l + r > pw) {
            float k = pw / (l + r);
            l *= k;
            r *= k;
        }
        if (top + bottom > ph) {
            float k = ph / (top + bottom);
            top *= k;
            bottom *= k;
        }
        const Rect& src = sprite->rect;
        float srcCols[4] = {src.x, src.x + b.left, src.x + src.width - b.right, src.x + src.width};
        float srcRows[4] = {src.y, src.y + b.top, src.y + src.height - b.bottom, src.y + src.height};
        float dstCols[4] = {dest.x, dest.x + l, dest.x + pw - r, dest.x + pw};
        float dstRows[4] = {dest.y, dest.y + top, dest.y + ph - bottom, dest.y + ph};
        if (fx) {
            // Mirrored: the right border is drawn on the left.
            dstCols[1] = dest.x + r;
            dstCols[2] = dest.x + pw - l;
        }
        if (fy) {
            dstRows[1] = dest.y + bottom;
            dstRows[2] = dest.y + ph - top;
        }
        // Cells are walked in destination order. When mirrored, the source column or row is picked
        // from the opposite end and the quad's flip turns the cell's own pixels round; both are
        // needed for a true mirror image.
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                int sc = fx ? 2 - col : col;
                int sr = fy ? 2 - row : row;
                DrawQuad quad;
                quad.texture = sprite->texture;
                quad.source =
                    Rect(srcCols[sc], srcRows[sr], srcCols[sc + 1] - srcCols[sc], srcRows[sr + 1] - srcRows[sr]);
                quad.dest =
                    Rect(dstCols[col], dstRows[row], dstCols[col + 1] - dstCols[col], dstRows[row + 1] - dstRows[row]);
                // A border of 0 or a squeezed-out middle gives cells without area, which are left
                // out.
                if (quad.source.width <= 0 || quad.source.height <= 0 || quad.dest.width <= 0 ||
                    quad.dest.height <= 0) {
                    continue;
                }
                quad.flipX = fx;
                quad.flipY = fy;
                quad.color = color;
                quad.label = sprite->name;
                context.backend.Draw(quad);
            }
        }
        return;
    }

    DrawQuad quad;
    quad.texture = sprite->texture;
    quad.source = sprite->rect;
    quad.dest = dest;
    // World angles grow counterclockwise with y up, but output y runs down, so the sign is
    // reversed.
    quad.angle = -angle;
    quad.flipX = fx;
    quad.flipY = fy;
    quad.color = color;
    quad.label = sprite->name;
    context.backend.Draw(quad);
    if (sprite->isPlaceholder) DrawPlaceholderLabel(context, *sprite, dest);
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    std::string reference = sprite ? sprite->reference : std::string();
    std::string before = reference;
    v.Field("sprite", reference);
    // Loads again only if the visitor changed the string, so a visitor that merely reads the
    // fields leaves the current pointer alone.
    if (reference != before) sprite = LoadSprite(reference);
    v.Field("color", color);
    v.Field("flipX", flipX);
    v.Field("flipY", flipY);
    v.Field("drawMode", drawMode);
    v.Field("size", size);
}

}  // namespace engine
