#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

class Texture2D;

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// Metrics of one glyph at one size and style, in pixels.
struct CharacterInfo {
    char32_t index = 0;
    int size = 0;
    FontStyle style = FontStyle::Normal;
    float advance = 0.0f;
    // Bitmap placement from the pen position at the top of the line (y down).
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    const Texture2D* texture = nullptr;  // none: nothing to draw (a space, or a font without bitmaps)
    Rect uv;                             // texels of the bitmap inside texture
};

// Glyph metrics and bitmaps. The SDL_ttf font renders into atlas textures; the fixed-advance font answers the same
// questions without any file, so headless layouts are the same on every machine.
class Font {
public:
    virtual ~Font() = default;

    const std::string& name() const { return name_; }
    virtual bool isFixedAdvance() const = 0;
    virtual bool HasCharacter(char32_t c) const = 0;
    // Prepares the glyphs of text at the size and style (bitmaps included).
    virtual void RequestCharactersInTexture(std::string_view text, int size, FontStyle style = FontStyle::Normal) = 0;
    // False when the font has no glyph for c.
    virtual bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style = FontStyle::Normal) = 0;
    // Distance from one line's top to the next line's top.
    virtual int LineHeight(int size) const = 0;
    virtual int Ascent(int size) const = 0;

    // A glyph advance for c, or fallback when the font has none.
    float GetAdvance(char32_t c, int size, FontStyle style = FontStyle::Normal, float fallback = 0.0f);

protected:
    explicit Font(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

// Every printable code point is a glyph: half the size wide for narrow scripts, the full size for wide ones
// (Hangul, CJK, full-width forms, emoji). No bitmaps.
class FixedAdvanceFont final : public Font {
public:
    FixedAdvanceFont() : Font("fixed") {}
    bool isFixedAdvance() const override { return true; }
    bool HasCharacter(char32_t c) const override;
    void RequestCharactersInTexture(std::string_view, int, FontStyle) override {}
    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style = FontStyle::Normal) override;
    int LineHeight(int size) const override { return size * 6 / 5; }
    int Ascent(int size) const override { return size; }

    static bool IsWide(char32_t c);
};

// The path of a font family through fontconfig; empty when no installed font matches the family.
std::filesystem::path FindFontFile(std::string_view family);

// The game's font: NanumGothic through SDL_ttf, or the fixed-advance font when headless or when the file cannot be
// found or opened (logged).
std::unique_ptr<Font> CreateDefaultFont(bool headless);
// An SDL_ttf font from a file; null (logged) when it cannot be opened.
std::unique_ptr<Font> OpenTtfFont(const std::filesystem::path& path);

inline constexpr std::string_view kDefaultFontFamily = "NanumGothic";

}  // namespace engine
