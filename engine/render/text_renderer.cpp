/*
 * Draws a text component by way of a cached layout. GetLayout splits the text into styled runs and
 * lays them out in pixels; PixelScale converts those pixels to world units; WorldRect places the
 * result by anchor and offset; Draw hands the layout to DrawTextLayout. Size, bounds and drawing
 * all ask GetLayout, so whichever comes first after a change pays for the rebuild.
 */
#include "engine/render/text_renderer.hpp"

#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_draw.hpp"
#include "engine/text/rich_text.hpp"

namespace engine {

std::vector<TextRun> RichTextRuns(std::string_view text, Color baseColor, int baseSize, FontStyle baseStyle,
                                  bool richText) {
    std::vector<TextRun> runs;
    if (!richText) {
        runs.push_back(TextRun{std::string(text), baseColor, baseSize, baseStyle});
        return runs;
    }
    // Tags can add bold or italic to the base style but not take it away: a bold base with an
    // italic tag gives BoldAndItalic.
    bool baseBold = baseStyle == FontStyle::Bold || baseStyle == FontStyle::BoldAndItalic;
    bool baseItalic = baseStyle == FontStyle::Italic || baseStyle == FontStyle::BoldAndItalic;
    for (const RichTextRun& r : ParseRichText(text)) {
        TextRun run;
        run.text = r.text;
        run.color = r.style.color
                        ? Color::FromRGBA32(r.style.color->r, r.style.color->g, r.style.color->b, r.style.color->a)
                        : baseColor;
        // Rounded to whole pixels and kept at 1 or more, so a tag asking for 0.3 gives 1. The base
        // size is passed on as it is.
        run.size = r.style.size ? std::max(1, static_cast<int>(std::lround(*r.style.size))) : baseSize;
        bool bold = baseBold || r.style.bold;
        bool italic = baseItalic || r.style.italic;
        run.style = bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold)
                         : (italic ? FontStyle::Italic : FontStyle::Normal);
        runs.push_back(std::move(run));
    }
    return runs;
}

Font* TextRenderer::ActiveFont() const {
    if (font) return font;
    return renderSystem() ? &renderSystem()->defaultFont() : nullptr;
}

// The returned reference points at the cache, so its contents change with the next rebuild.
const TextLayout& TextRenderer::GetLayout() {
    Font* f = ActiveFont();
    if (!f) {
        // A world that draws nothing still measures its texts (labels kept apart, layout checks).
        static FixedAdvanceFont undrawn;
        f = &undrawn;
    }
    // Holds what affects the layout, including the font actually used, so a different default font
    // also causes a rebuild. characterSize, pixelsPerUnit and anchor are left out because they are
    // applied afterwards.
    Key key{text, color, fontSize, fontStyle, alignment, lineSpacing, maxWidth, richText, f};
    if (built_ && key == key_) return layout_;
    key_ = std::move(key);
    built_ = true;
    layout_ = TextLayout{};
    if (!f) return layout_;
    std::vector<TextRun> runs = RichTextRuns(text, color, fontSize, fontStyle, richText);
    TextLayoutSettings settings;
    settings.maxWidth = maxWidth;
    settings.alignment = alignment;
    settings.lineSpacing = lineSpacing;
    layout_ = LayoutText(*f, runs, settings);
    return layout_;
}

Vector2 TextRenderer::PixelScale() const {
    Vector3 scale = transform()->lossyScale();
    // With characterSize 1, 100 pixels per unit and scale 2, one layout pixel is 0.02 world units.
    // A pixelsPerUnit of 0 or less shrinks the text to nothing instead of dividing by it.
    float unit = pixelsPerUnit > 0.0f ? characterSize / pixelsPerUnit : 0.0f;
    return {unit * std::fabs(scale.x), unit * std::fabs(scale.y)};
}

Vector2 TextRenderer::GetWorldSize() {
    const TextLayout& layout = GetLayout();
    Vector2 k = PixelScale();
    return {layout.width * k.x, layout.height * k.y};
}

Rect TextRenderer::WorldRect() {
    Vector2 size = GetWorldSize();
    Vector3 pos = transform()->position();
    // Relies on the enum's order, three columns by three rows. LowerRight is 8, giving column 2
    // and row 2, so fx is 1 and fy is 0: the text extends left and up from the position.
    int a = static_cast<int>(anchor);
    float fx = (a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
    float fy = 1.0f - (a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    return Rect(pos.x + displayOffset.x - size.x * fx, pos.y + displayOffset.y - size.y * fy, size.x, size.y);
}

bool TextRenderer::GetBounds(Rect& bounds) const {
    if (!ActiveFont()) return false;
    // WorldRect may refill the layout cache, which this const method has to allow. Text without a
    // real font reports no bounds, though GetLayout could measure it.
    bounds = const_cast<TextRenderer*>(this)->WorldRect();
    return true;
}

void TextRenderer::Draw(RenderContext& context) {
    if (text.empty()) return;
    Rect world = WorldRect();
    const TextLayout& layout = GetLayout();
    if (layout.glyphs.empty()) return;
    // World y points up, so the top edge is y plus height; the layout then runs downwards from
    // there.
    Vector2 topLeft = context.WorldToPixel({world.x, world.y + world.height});
    float scale = PixelScale().y * context.pixelsPerUnit;
    DrawTextLayout(context.backend, layout, topLeft, scale);
}

// Changed values need no further step, as the next GetLayout compares them with its key.
void TextRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v.Field("text", text);
    v.Field("color", color);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("characterSize", characterSize);
    v.Field("pixelsPerUnit", pixelsPerUnit);
    v.Field("anchor", anchor);
    v.Field("alignment", alignment);
    v.Field("lineSpacing", lineSpacing);
    v.Field("maxWidth", maxWidth);
    v.Field("richText", richText);
}

}  // namespace engine
