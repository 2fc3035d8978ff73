/*
 * Lays out a string, plain or with markup, and draws its glyphs as textured quads inside a
 * rectangle. Sizes are given in canvas units, but layout runs in pixels at the root canvas's
 * scale, and the results are divided back. MeasureFor answers the layout system's size questions,
 * while Place picks the font size and visible lines for drawing; both cache their result and
 * compare all inputs on each call, so setters and direct field writes need no invalidation. Draw
 * applies alignment and tint to the placed glyphs.
 */
#include "engine/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/localization.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_draw.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine::ui {

namespace {
constexpr float kFitEpsilon = 0.01f;

// Styles are combined as bit flags, so markup can add bold or italic to the base style but cannot
// remove them.
FontStyle Combine(FontStyle base, bool bold, bool italic) {
    int s = static_cast<int>(base);
    if (bold) s |= static_cast<int>(FontStyle::Bold);
    if (italic) s |= static_cast<int>(FontStyle::Italic);
    return static_cast<FontStyle>(s);
}

Font& FallbackFont() {
    static FixedAdvanceFont font;
    return font;
}

// Rounds to whole pixels with a minimum of 1: size 14 at scale 1.5 gives 21.
int PixelSize(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }
}  // namespace

// Uses the text's own font, then the UI system's, then a shared fallback, so a font is available
// even outside a scene with UI.
Font& Text::font() const {
    if (font_) return *font_;
    if (UISystem* ui = UISystem::Of(scene())) return ui->font();
    return FallbackFont();
}

float Text::CanvasScale() const {
    // The root canvas carries the scale; which canvas that is only changes with the shape of the tree.
    const uint64_t stamp = RectTransform::TreeStamp();
    if (scaleStamp_ != stamp) {
        Canvas* found = nullptr;
        for (Transform* t = transform(); t; t = t->parent()) {
            RectTransform* rt = RectTransform::Of(t->gameObject());
            // The walk goes on to the top and overwrites found each time, so the outermost canvas
            // wins.
            if (Canvas* c = rt ? rt->parts().canvas : t->gameObject()->GetComponent<Canvas>()) found = c;
        }
        scaleCanvas_ = found;
        scaleStamp_ = stamp;
    }
    Canvas* found = scaleCanvas_.get();
    // Only the canvas is cached. Its scale is read on every call, so a new scale takes effect
    // although the tree has not changed.
    float s = found ? found->scaleFactor() : 1.0f;
    // Callers divide by this result, so it must be above zero.
    return s > 0.0f ? s : 1.0f;
}

std::string Text::visibleText() const { return supportRichText ? StripRichText(text_) : text_; }

std::vector<TextRun> Text::Runs(int size) const {
    std::vector<TextRun> runs;
    if (!supportRichText) {
        runs.push_back(TextRun{text_, color, size, fontStyle});
        return runs;
    }
    // Sizes set in markup follow the size being tried. With fontSize 20 and a trial size of 10, a
    // run marked as 30 is laid out at 15.
    float k = fontSize > 0 ? static_cast<float>(size) / static_cast<float>(fontSize) : 1.0f;
    for (const RichTextRun& r : ParseRichText(text_)) {
        TextRun run;
        run.text = r.text;
        if (r.style.color) {
            const RichTextColor& rc = *r.style.color;
            run.color = Color::FromRGBA32(rc.r, rc.g, rc.b, rc.a);
            // Markup replaces the colour, but the text's own alpha still fades it.
            run.color.a *= color.a;
        } else {
            run.color = color;
        }
        run.size = r.style.size ? std::max(1, static_cast<int>(std::lround(*r.style.size * k))) : size;
        run.style = Combine(fontStyle, r.style.bold, r.style.italic);
        runs.push_back(std::move(run));
    }
    return runs;
}

// Takes size and width in canvas units and returns a layout in pixels. A width of 0 or less means
// no wrapping limit. Lines are laid out to the left because Draw aligns each one itself.
TextLayout Text::LayoutAt(int size, float widthUnits, float scale) const {
    std::vector<TextRun> runs = Runs(size);
    for (TextRun& r : runs) r.size = PixelSize(static_cast<float>(r.size), scale);
    TextLayoutSettings settings;
    settings.maxWidth = widthUnits > 0.0f ? widthUnits * scale : 0.0f;
    settings.wrap = TextWrap::Word;
    settings.alignment = TextAlignment::Left;
    settings.lineSpacing = lineSpacing;
    return LayoutText(font(), runs, settings);
}

Vector2 Text::MeasureFor(float width) const {
    float scale = CanvasScale();
    Measured key;
    key.fontSize = fontSize;
    key.style = static_cast<int>(fontStyle);
    key.rich = supportRichText;
    key.lineSpacing = lineSpacing;
    key.width = width;
    key.scale = scale;
    key.font = &font();
    // One slot serves the unlimited width and the other a limited one, so the horizontal and
    // vertical passes do not evict each other's result. Colour is left out of the key because it
    // does not affect the size.
    Measured& slot = measured_[width > 0.0f ? 1 : 0];
    if (slot.SameSettings(key) && slot.text == text_) return slot.size;
    // The text is copied into the key only after a miss, which keeps a hit free of string copies.
    key.text = text_;
    TextLayout layout = LayoutAt(fontSize, width, scale);
    key.size = Vector2(layout.width / scale, layout.height / scale);
    slot = std::move(key);
    return slot.size;
}

// Measures the string exactly as given, without reading markup and without the cache.
float Text::MeasurePlainWidth(std::string_view plain) const {
    float scale = CanvasScale();
    TextRun run{std::string(plain), color, PixelSize(static_cast<float>(fontSize), scale), fontStyle};
    TextLayoutSettings settings;
    settings.maxWidth = 0.0f;
    TextLayout layout = LayoutText(font(), std::span<const TextRun>(&run, 1), settings);
    return layout.width / scale;
}

void Text::CalculateLayoutInputHorizontal() { preferredWidth_ = MeasureFor(0.0f).x; }

// Height depends on the wrapped width, so the rectangle's width must be settled before this runs.
void Text::CalculateLayoutInputVertical() {
    float width = 0.0f;
    if (horizontalOverflow == HorizontalWrapMode::Wrap) {
        if (RectTransform* rt = rectTransform()) width = rt->rect().width;
    }
    preferredHeight_ = MeasureFor(width).y;
}

int Text::ShownLines(const TextLayout& layout, float scale, float heightUnits) const {
    int lines = layout.lineCount();
    if (lines == 0) return 0;
    // -1 marks a line without glyphs, whose bottom is estimated below from the previous line.
    std::vector<float> bottoms(static_cast<size_t>(lines), -1.0f);
    for (const LaidGlyph& g : layout.glyphs) {
        if (g.line < 0 || g.line >= lines) continue;
        float b = g.y + static_cast<float>(font().LineHeight(g.info.size));
        bottoms[static_cast<size_t>(g.line)] = std::max(bottoms[static_cast<size_t>(g.line)], b);
    }
    int shown = 0;
    float previous = 0.0f;
    float emptyLine = static_cast<float>(font().LineHeight(PixelSize(static_cast<float>(fontSize), scale)));
    for (int i = 0; i < lines; ++i) {
        float b = bottoms[static_cast<size_t>(i)];
        if (b < 0.0f) b = previous + emptyLine * (i > 0 ? lineSpacing : 1.0f);
        // Stops at the first line that does not fit. With scale 2 and a height of 45 units,
        // bottoms at 40, 80 and 120 pixels become 20, 40 and 60 units, so two lines are shown.
        if (b / scale > heightUnits + kFitEpsilon) break;
        previous = b;
        ++shown;
    }
    return shown;
}

bool Text::Fits(const TextLayout& layout, float scale, Rect r) const {
    return layout.height / scale <= r.height + kFitEpsilon && layout.width / scale <= r.width + kFitEpsilon;
}

// The returned reference points at the cached member, so its contents change with the next new
// placement.
const Text::Placed& Text::Place() {
    Rect r;
    if (RectTransform* rt = rectTransform()) r = rt->rect();
    float scale = CanvasScale();
    Key key;
    key.fontSize = fontSize;
    key.minSize = resizeTextMinSize;
    key.maxSize = resizeTextMaxSize;
    key.style = static_cast<int>(fontStyle);
    key.alignment = static_cast<int>(alignment);
    key.hWrap = static_cast<int>(horizontalOverflow);
    key.vWrap = static_cast<int>(verticalOverflow);
    key.bestFit = resizeTextForBestFit;
    key.rich = supportRichText;
    key.lineSpacing = lineSpacing;
    key.width = r.width;
    key.height = r.height;
    key.scale = scale;
    // Colour is part of the key because the laid-out glyphs carry it. The tint is not, as Draw
    // applies it, so a fade needs no new layout.
    key.color = color;
    key.font = &font();
    if (hasPlaced_ && key == placedKey_ && placedText_ == text_) return placed_;

    float wrapWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(r.width, 0.0f) : 0.0f;
    int size = fontSize;
    if (resizeTextForBestFit) {
        // The largest size that fits, searched between the limits; the smallest when none does.
        int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        int hi = std::max(lo, resizeTextMaxSize);
        size = lo;
        // A binary search, which relies on smaller sizes fitting whenever a larger one does. With
        // limits 10..40 and 22 the largest that fits, it tries 25, 17, 21, 23 and 22: five layouts
        // instead of up to 31.
        while (lo <= hi) {
            int mid = lo + (hi - lo) / 2;
            if (Fits(LayoutAt(mid, wrapWidth, scale), scale, r)) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    placed_.layout = LayoutAt(size, wrapWidth, scale);
    placed_.size = size;
    placed_.scale = scale;
    placed_.shownLines = verticalOverflow == VerticalWrapMode::Truncate ? ShownLines(placed_.layout, scale, r.height)
                                                                        : placed_.layout.lineCount();
    placedKey_ = key;
    placedText_ = text_;
    hasPlaced_ = true;
    return placed_;
}

int32_t Text::fontSizeUsed() { return Place().size; }
int32_t Text::lineCount() { return Place().layout.lineCount(); }
int32_t Text::shownLineCount() { return Place().shownLines; }

void Text::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || text_.empty()) return;
    const Placed& p = Place();
    Rect r = rt->rect();
    float scale = p.scale;
    int anchor = static_cast<int>(alignment);
    // The alignment number encodes a 3 by 3 grid: the remainder gives the column and the quotient
    // the row. A value of 5 gives fx 1 and fy 0.5, which is right and middle.
    float fx = (anchor % 3) * 0.5f;
    float fy = (anchor / 3) * 0.5f;
    float shownHeight = 0.0f;
    for (const LaidGlyph& g : p.layout.glyphs)
        if (g.line < p.shownLines)
            shownHeight = std::max(shownHeight, (g.y + static_cast<float>(font().LineHeight(g.info.size))) / scale);
    // Only shown lines count towards the height, so truncated text is still aligned by what is
    // visible. With a height of 100, 40 shown and fy 0.5, the text starts 30 below the top edge.
    float top = r.yMax() - (r.height - shownHeight) * fy;
    Color tint = tintColor();
    const Transform& t = *transform();
    // The local box of each shown glyph (left, bottom, right, top), or false for one that draws nothing.
    auto glyphBox = [&](const LaidGlyph& g, Rect& box) {
        // Glyphs without a texture or an area take up space in the line but draw nothing.
        if (!g.info.texture || g.info.width <= 0.0f || g.info.height <= 0.0f) return false;
        float lineWidth = p.layout.lineWidths[static_cast<size_t>(g.line)] / scale;
        float left = r.xMin() + (r.width - lineWidth) * fx + (g.x + g.info.offsetX) / scale;
        // Layout y grows downwards and local y upwards, hence the subtraction.
        float glyphTop = top - (g.y + g.info.offsetY) / scale;
        box = Rect(left, glyphTop - g.info.height / scale, g.info.width / scale, g.info.height / scale);
        return true;
    };
    auto corners = [&t](float x0, float y0, float x1, float y1) {
        return std::array<Vector3, 4>{t.TransformPoint(Vector3(x0, y0)), t.TransformPoint(Vector3(x0, y1)),
                                      t.TransformPoint(Vector3(x1, y1)), t.TransformPoint(Vector3(x1, y0))};
    };
    // Every glyph lies inside the box of them all: a box outside the clip (a row scrolled away) draws nothing.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The first visible glyph sets the box. Starting from the zeros would stretch it to the local
    // origin and spoil the culling.
    bool any = false;
    Rect box;
    for (const LaidGlyph& g : p.layout.glyphs) {
        // Leaving the loop here relies on glyphs being stored in line order.
        if (g.line >= p.shownLines) break;
        if (!glyphBox(g, box)) continue;
        x0 = any ? std::min(x0, box.xMin()) : box.xMin();
        x1 = any ? std::max(x1, box.xMax()) : box.xMax();
        y0 = any ? std::min(y0, box.yMin()) : box.yMin();
        y1 = any ? std::max(y1, box.yMax()) : box.yMax();
        any = true;
    }
    if (!any || ctx.Culled(corners(x0, y0, x1, y1))) return;
    for (const LaidGlyph& g : p.layout.glyphs) {
        if (g.line >= p.shownLines) break;
        if (!glyphBox(g, box)) continue;
        ctx.Quad(g.info.texture, g.info.uv, corners(box.xMin(), box.yMin(), box.xMax(), box.yMax()), g.color * tint,
                 gameObject()->name);
    }
}

void Text::SetText(std::string value) {
    if (value == text_) return;
    // The lookup needs the string intact, so it comes before the move. When no term is found, the
    // old one is cleared so that it cannot outlive its text.
    const std::string* term = Localization::TermLastGiving(value);
    term_ = term ? *term : std::string();
    text_ = std::move(value);
}

// Stores the given term as it is, with no lookup, and replaces it even when the text is the same.
void Text::SetText(std::string value, std::string term) {
    text_ = std::move(value);
    term_ = std::move(term);
}

// The cached measurements and placement are not visited. A text or setting changed through here no
// longer matches the cached key, so it is laid out again on the next use.
void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", text_);
    v.Field("term", term_);
    v.Field("fontSize", fontSize);
    v.Field("fontStyle", fontStyle);
    v.Field("alignment", alignment);
    v.Field("horizontalOverflow", horizontalOverflow);
    v.Field("verticalOverflow", verticalOverflow);
    v.Field("resizeTextForBestFit", resizeTextForBestFit);
    v.Field("resizeTextMinSize", resizeTextMinSize);
    v.Field("resizeTextMaxSize", resizeTextMaxSize);
    v.Field("lineSpacing", lineSpacing);
    v.Field("supportRichText", supportRichText);
}

}  // namespace engine::ui
