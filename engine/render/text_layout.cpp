/*
 * Breaks styled text into lines and gives each glyph a position. LayoutText works in two passes:
 * the first decodes the runs and fills lines, moving words down when a line gets too wide; the
 * second, once the widest line is known, aligns the lines and places glyphs on shared baselines.
 * The plain-text overload and MeasureText both go through this same path, so measured and drawn
 * sizes match for equal settings.
 */
#include "engine/render/text_layout.hpp"

#include <algorithm>

#include "engine/text/utf.hpp"

namespace engine {

namespace {

// A glyph with its metrics but no position yet, since wrapping may still move it to the next line.
struct Pending {
    CharacterInfo info;
    Color color;
    bool isSpace = false;
};

// width is the running sum of the advances; height and ascent are the largest among the glyphs. A
// height of 0 marks a line that has not been measured, which is how blank lines are recognised.
struct Line {
    std::vector<Pending> glyphs;
    float width = 0.0f;
    int height = 0;
    int ascent = 0;
};

// Places where Word wrap may break. A no-break space is not among them and so counts as part of
// its word.
bool IsBreakSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

TextLayout LayoutText(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings) {
    std::vector<Line> lines(1);
    auto closeLine = [&](int sizeForEmpty) {
        Line& line = lines.back();
        // A line without glyphs takes its height from the run's size, so the middle line of
        // "a\n\nb" keeps its full height.
        if (line.height == 0) {
            line.height = font.LineHeight(sizeForEmpty);
            line.ascent = font.Ascent(sizeForEmpty);
        }
        lines.emplace_back();
    };
    auto widthOf = [](const std::vector<Pending>& glyphs, size_t from, size_t to) {
        float w = 0.0f;
        for (size_t i = from; i < to; ++i) w += glyphs[i].info.advance;
        return w;
    };
    // With no runs at all, the result is still one empty line, as high as a line of size 16.
    int lastSize = runs.empty() ? 16 : runs.front().size;
    for (const TextRun& run : runs) {
        lastSize = run.size;
        font.RequestCharactersInTexture(run.text, run.size, run.style);
        // DecodeUtf8 moves pos forward; the loop has no step of its own.
        for (size_t pos = 0; pos < run.text.size();) {
            char32_t c = DecodeUtf8(run.text, pos);
            // Dropped so that a carriage return with a line feed counts as one line break.
            if (c == U'\r') continue;
            if (c == U'\n') {
                closeLine(run.size);
                continue;
            }
            Pending glyph;
            glyph.color = run.color;
            if (c == U'\t') {
                if (!font.GetCharacterInfo(U' ', glyph.info, run.size, run.style)) continue;
                // A tab is a blank four spaces wide, not a jump to a tab stop: with a space of 8
                // pixels it advances 32.
                glyph.info.advance *= 4;
                glyph.info.texture = nullptr;
                glyph.info.width = 0;
            } else if (!font.GetCharacterInfo(c, glyph.info, run.size, run.style)) {
                continue;
            }
            glyph.isSpace = IsBreakSpace(c);
            Line* line = &lines.back();
            float next = line->width + glyph.info.advance;
            // The first glyph of a line is accepted even if it is wider than maxWidth, as moving
            // it down would not help. Spaces may run over the edge and are trimmed when the next
            // visible glyph forces the wrap.
            if (settings.maxWidth > 0.0f && settings.wrap != TextWrap::None && next > settings.maxWidth &&
                !line->glyphs.empty() && !glyph.isSpace) {
                std::vector<Pending> carry;
                if (settings.wrap == TextWrap::Word) {
                    // Break after the last space of the line; the word after it moves down.
                    size_t breakAt = line->glyphs.size();
                    // Take "ab cd" with advances of 10 and maxWidth 40. At "d" the width would be
                    // 50; the last space is at index 2, so breakAt is 3 and "c" is carried down,
                    // where "d" joins it. If there is no space, or it is the last glyph, nothing
                    // is carried and the new glyph starts the next line.
                    for (size_t i = line->glyphs.size(); i-- > 0;) {
                        if (line->glyphs[i].isSpace) {
                            breakAt = i + 1;
                            break;
                        }
                    }
                    if (breakAt < line->glyphs.size()) {
                        carry.assign(line->glyphs.begin() + static_cast<long>(breakAt), line->glyphs.end());
                        line->glyphs.resize(breakAt);
                    }
                }
                // Spaces at the end of a wrapped line take no room.
                while (!line->glyphs.empty() && line->glyphs.back().isSpace) line->glyphs.pop_back();
                line->width = widthOf(line->glyphs, 0, line->glyphs.size());
                // Measured afresh, because the word that moved down may have been the tallest part
                // of this line.
                int lineHeight = 0, ascent = 0;
                for (const Pending& p : line->glyphs) {
                    lineHeight = std::max(lineHeight, font.LineHeight(p.info.size));
                    ascent = std::max(ascent, font.Ascent(p.info.size));
                }
                line->height = lineHeight;
                line->ascent = ascent;
                lines.emplace_back();
                // Growing the vector can move its elements, so the old pointer must not be used
                // after emplace_back.
                line = &lines.back();
                line->glyphs = std::move(carry);
                line->width = widthOf(line->glyphs, 0, line->glyphs.size());
                for (const Pending& p : line->glyphs) {
                    line->height = std::max(line->height, font.LineHeight(p.info.size));
                    line->ascent = std::max(line->ascent, font.Ascent(p.info.size));
                }
            }
            line->glyphs.push_back(glyph);
            line->width += glyph.info.advance;
            line->height = std::max(line->height, font.LineHeight(run.size));
            line->ascent = std::max(line->ascent, font.Ascent(run.size));
        }
    }
    // Covers empty text and text ending in a line feed, where the last line has no glyph to set
    // its height.
    if (lines.back().height == 0) {
        lines.back().height = font.LineHeight(lastSize);
        lines.back().ascent = font.Ascent(lastSize);
    }

    TextLayout layout;
    float y = 0.0f;
    // The widest line must be known before any glyph is placed, because centred and right-aligned
    // lines are shifted against it and not against maxWidth. In a layout 100 wide, a centred line
    // of 60 starts at 20.
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        layout.width = std::max(layout.width, line.width);
        layout.lineWidths.push_back(line.width);
    }
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = 0.0f;
        if (settings.alignment == TextAlignment::Center) x = (layout.width - line.width) * 0.5f;
        if (settings.alignment == TextAlignment::Right) x = layout.width - line.width;
        for (const Pending& p : line.glyphs) {
            LaidGlyph g;
            g.info = p.info;
            g.color = p.color;
            g.x = x;
            // Puts different sizes on one baseline: with a line ascent of 24, a glyph whose font
            // ascent is 12 starts 12 pixels lower.
            g.y = y + static_cast<float>(line.ascent - font.Ascent(p.info.size));
            g.line = static_cast<int>(li);
            layout.glyphs.push_back(g);
            x += p.info.advance;
        }
        // Spacing applies between lines but not after the last: two lines of height 20 at spacing
        // 1.5 make 30 + 20 = 50.
        float advanceY = static_cast<float>(line.height) * settings.lineSpacing;
        y += li + 1 < lines.size() ? advanceY : static_cast<float>(line.height);
    }
    layout.height = y;
    return layout;
}

TextLayout LayoutText(Font& font, std::string_view text, int size, FontStyle style,
                      const TextLayoutSettings& settings) {
    // The run is white, so a tint given to DrawTextLayout becomes the final colour.
    TextRun run{std::string(text), Color::white(), size, style};
    return LayoutText(font, std::span<const TextRun>(&run, 1), settings);
}

// Uses the default Word wrap, so a positive maxWidth can make the text taller; with 0 only line
// feeds break it.
Vector2 MeasureText(Font& font, std::string_view text, int size, FontStyle style, float maxWidth) {
    TextLayoutSettings settings;
    settings.maxWidth = maxWidth;
    TextLayout layout = LayoutText(font, text, size, style, settings);
    return {layout.width, layout.height};
}

}  // namespace engine
