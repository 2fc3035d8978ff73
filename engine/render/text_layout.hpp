#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/font.hpp"

namespace engine {

enum class TextAlignment { Left, Center, Right };
enum class TextWrap { None, Word, Character };

// A piece of text in one colour, size and style (what rich text turns into).
struct TextRun {
    std::string text;
    Color color = Color::white();
    int size = 16;
    FontStyle style = FontStyle::Normal;
};

struct TextLayoutSettings {
    float maxWidth = 0.0f;  // pixels; 0 or less: lines break only at line feeds
    TextWrap wrap = TextWrap::Word;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;  // multiplies the line height
};

struct LaidGlyph {
    CharacterInfo info;
    float x = 0.0f;  // pen position, pixels from the layout's top-left (y down)
    float y = 0.0f;  // top of the glyph's line box
    Color color;
    int line = 0;
};

struct TextLayout {
    std::vector<LaidGlyph> glyphs;  // drawable and blank glyphs, in text order
    std::vector<float> lineWidths;
    float width = 0.0f;   // widest line
    float height = 0.0f;  // all lines
    int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

// Lays out text with the font's metrics (the UI's texts use this too). A character the font lacks is skipped.
TextLayout LayoutText(Font& font, std::span<const TextRun> runs, const TextLayoutSettings& settings = {});
TextLayout LayoutText(Font& font, std::string_view text, int size, FontStyle style = FontStyle::Normal,
                      const TextLayoutSettings& settings = {});
// Width and height of the laid-out text, in pixels.
Vector2 MeasureText(Font& font, std::string_view text, int size, FontStyle style = FontStyle::Normal,
                    float maxWidth = 0.0f);

}  // namespace engine
