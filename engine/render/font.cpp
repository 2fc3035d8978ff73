/*
 * Supplies glyph metrics and pictures for text, either computed from fixed widths or rendered from
 * a font file with SDL_ttf. CreateDefaultFont chooses between the two, asking fontconfig for the
 * file. In TtfFont a glyph request goes to the glyph cache first; a miss opens the font at that
 * size and style, renders the glyph and has Place copy it into an atlas page. The results stay
 * cached, and the raw texture pointers in them point to pages owned by the font, so they are valid
 * only while the font lives.
 */
#include "engine/render/font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/render/texture.hpp"
#include "engine/text/utf.hpp"

namespace engine {

float Font::GetAdvance(char32_t c, int size, FontStyle style, float fallback) {
    CharacterInfo info;
    return GetCharacterInfo(c, info, size, style) ? info.advance : fallback;
}

bool FixedAdvanceFont::IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}

bool FixedAdvanceFont::HasCharacter(char32_t c) const {
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) return false;
    if (c >= 0xD800 && c <= 0xDFFF) return false;
    if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use
    if (c == 0xFFFE || c == 0xFFFF || c > 0x10FFFF) return false;
    return true;
}

bool FixedAdvanceFont::GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) {
    if (!HasCharacter(c)) return false;
    info = CharacterInfo{};
    info.index = c;
    info.size = size;
    info.style = style;
    // Narrow characters take half the size, rounded up: at size 15 they advance 8 and wide ones
    // 15.
    info.advance = static_cast<float>(IsWide(c) ? size : (size + 1) / 2);
    // Both the ordinary and the ideographic space advance the pen but get no box.
    if (c != U' ' && c != 0x3000) {
        info.width = info.advance;
        info.height = static_cast<float>(size);
        // Half the space left over in the line goes on one side of the box, which centres it
        // vertically.
        info.offsetY = static_cast<float>(LineHeight(size) - size) * 0.5f;
    }
    return true;
}

std::filesystem::path FindFontFile(std::string_view family) {
    if (!FcInit()) return {};
    std::filesystem::path found;
    // The view need not end in a zero byte, so a temporary string is made for the C call; it lives
    // until the call returns.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    if (pattern) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* matchedFamily = nullptr;
            // fontconfig always answers with some font; only the asked family counts. A family has a name in each
            // language and the system's language comes first ("나눔고딕" under a Korean locale), so any of its
            // names will do.
            bool named = false;
            for (int i = 0; !named && FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
                named = std::string_view(reinterpret_cast<const char*>(matchedFamily)) == family;
            // The file string belongs to the match, so it has to be copied into the path before
            // the match is destroyed.
            if (named && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
                found = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    // Looked up once per start; letting fontconfig go keeps its caches from outliving the lookup.
    FcFini();
    return found;
}

namespace {

constexpr int kAtlasSize = 1024;
// Empty pixels kept right of and below each glyph, so that bilinear filtering does not pick up its
// neighbour.
constexpr int kGlyphPadding = 1;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};

int ToTtfStyle(FontStyle style) {
    int s = TTF_STYLE_NORMAL;
    if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_BOLD;
    if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) s |= TTF_STYLE_ITALIC;
    return s;
}

class TtfFont final : public Font {
public:
    TtfFont(std::string name, std::filesystem::path path) : Font(std::move(name)), path_(std::move(path)) {}
    ~TtfFont() override {
        // Fonts must be closed before SDL_ttf shuts down. The quit is made only if Open started
        // the library, which keeps starts and quits paired.
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
        if (ttfStarted_) TTF_Quit();
    }

    bool Open() {
        if (TTF_Init() != 0) {
            Log::Error("SDL_ttf could not start: {}", TTF_GetError());
            return false;
        }
        ttfStarted_ = true;
        // Opening one size now proves the file usable, and HasCharacter reuses this same handle.
        return FontAt(16, FontStyle::Normal) != nullptr;
    }

    bool isFixedAdvance() const override { return false; }

    bool HasCharacter(char32_t c) const override {
        // The const_cast is needed because FontAt may open a font and store it; const calls on
        // this class can therefore change its caches.
        TTF_Font* font = const_cast<TtfFont*>(this)->FontAt(16, FontStyle::Normal);
        return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) != 0;
    }

    void RequestCharactersInTexture(std::string_view text, int size, FontStyle style) override {
        CharacterInfo info;
        for (size_t pos = 0; pos < text.size();) {
            char32_t c = DecodeUtf8(text, pos);
            // The info is thrown away; the call matters for filling the glyph cache and atlas
            // ahead of drawing. DecodeUtf8 moves pos forward, which is what ends the loop.
            GetCharacterInfo(c, info, size, style);
        }
    }

    bool GetCharacterInfo(char32_t c, CharacterInfo& info, int size, FontStyle style) override {
        // Clamped before the key is built, so sizes 512 and 600 share one entry and the info
        // reports 512.
        size = std::clamp(size, 1, 512);
        // Style takes the lowest two bits, size the bits from 2 up to 11, and the character starts
        // at bit 16, so the parts cannot collide. 'A' at size 16 with style value 0 gives
        // 0x410040.
        uint64_t key =
            (static_cast<uint64_t>(c) << 16) | (static_cast<uint64_t>(size) << 2) | static_cast<uint64_t>(style);
        auto it = glyphs_.find(key);
        if (it != glyphs_.end()) {
            // A null entry records that the glyph is unavailable, which spares asking the font
            // again.
            if (!it->second) return false;
            info = *it->second;
            return true;
        }
        TTF_Font* font = FontAt(size, style);
        if (!font || c == 0 || TTF_GlyphIsProvided32(font, static_cast<Uint32>(c)) == 0) {
            // This also happens when the font could not be opened, so the miss stays for the life
            // of this object.
            glyphs_.emplace(key, nullptr);
            return false;
        }
        auto glyph = std::make_unique<CharacterInfo>();
        glyph->index = c;
        glyph->size = size;
        glyph->style = style;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(font, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance);
        glyph->advance = static_cast<float>(advance);
        SDL_Color white{255, 255, 255, 255};
        std::unique_ptr<SDL_Surface, SurfaceDeleter> rendered(
            TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(c), white));
        if (rendered && rendered->w > 0 && rendered->h > 0) {
            // Place copies four bytes per pixel in R, G, B, A order, so the rendered surface is
            // converted to that layout first.
            std::unique_ptr<SDL_Surface, SurfaceDeleter> rgba(
                SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_RGBA32, 0));
            // If rendering, conversion or placing yields no picture, the glyph is still cached and
            // its advance still counts.
            if (rgba) Place(*glyph, *rgba);
        }
        // Copy out before the move below, which leaves glyph empty.
        info = *glyph;
        glyphs_.emplace(key, std::move(glyph));
        return true;
    }

    int LineHeight(int size) const override {
        TTF_Font* font = const_cast<TtfFont*>(this)->FontAt(size, FontStyle::Normal);
        // If the font cannot be opened, the requested size stands in for the metric. The normal
        // style is used so that line spacing does not depend on bold or italic.
        return font ? TTF_FontLineSkip(font) : size;
    }

    int Ascent(int size) const override {
        TTF_Font* font = const_cast<TtfFont*>(this)->FontAt(size, FontStyle::Normal);
        return font ? TTF_FontAscent(font) : size;
    }

private:
    TTF_Font* FontAt(int size, FontStyle style) {
        size = std::clamp(size, 1, 512);
        // Four consecutive keys per size, one for each style: size 16 uses 64 to 67.
        int key = size * 4 + static_cast<int>(style);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(path_.string().c_str(), size);
        // Failures are not cached, so a later call tries again, but the error is logged once per
        // font.
        if (!font) {
            if (!loggedOpenFailure_) {
                Log::Error("Font {} could not be opened: {}", path_.string(), TTF_GetError());
                loggedOpenFailure_ = true;
            }
            return nullptr;
        }
        TTF_SetFontStyle(font, ToTtfStyle(style));
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        fonts_.emplace(key, font);
        return font;
    }

    // Shelf packing into atlas pages; a glyph larger than a page is dropped (it draws nothing).
    void Place(CharacterInfo& glyph, SDL_Surface& surface) {
        int w = surface.w, h = surface.h;
        if (w + kGlyphPadding > kAtlasSize || h + kGlyphPadding > kAtlasSize) return;
        // Starts a new shelf below the tallest glyph of the current one. With shelfX_ at 1010, a
        // glyph 20 wide would need 1031 of 1024 pixels. This must precede the page check, since
        // the new shelf may fall beyond the bottom of the page.
        if (shelfX_ + w + kGlyphPadding > kAtlasSize) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        // Only the last page receives glyphs; space left on earlier pages stays unused.
        if (pages_.empty() || shelfY_ + h + kGlyphPadding > kAtlasSize) {
            pages_.push_back(std::make_unique<Texture2D>(name() + "#" + std::to_string(pages_.size()),
                                                         Image(kAtlasSize, kAtlasSize), FilterMode::Bilinear));
            shelfX_ = shelfY_ = shelfHeight_ = 0;
        }
        Texture2D& page = *pages_.back();
        Image& image = page.mutableImage();
        if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
        // Copied row by row because the surface's pitch may exceed the glyph's width in bytes.
        for (int row = 0; row < h; ++row) {
            std::memcpy(&image.pixels[(static_cast<size_t>(shelfY_ + row) * image.width + shelfX_) * 4],
                        static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(row) * surface.pitch,
                        static_cast<size_t>(w) * 4);
        }
        if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
        page.MarkChanged();
        glyph.texture = &page;
        // The rectangle is in atlas pixels, not in the 0..1 range, and leaves out the padding.
        glyph.uv = Rect(static_cast<float>(shelfX_), static_cast<float>(shelfY_), static_cast<float>(w),
                        static_cast<float>(h));
        glyph.width = static_cast<float>(w);
        glyph.height = static_cast<float>(h);
        shelfX_ += w + kGlyphPadding;
        // The tallest glyph so far, padding included, decides where the next shelf begins.
        shelfHeight_ = std::max(shelfHeight_, h + kGlyphPadding);
    }

    std::filesystem::path path_;
    std::unordered_map<int, TTF_Font*> fonts_;
    std::unordered_map<uint64_t, std::unique_ptr<CharacterInfo>> glyphs_;
    // Held by pointer so that a page keeps its address when the vector grows; cached glyphs refer
    // to it.
    std::vector<std::unique_ptr<Texture2D>> pages_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool loggedOpenFailure_ = false;
    bool ttfStarted_ = false;
};

}  // namespace

std::unique_ptr<Font> OpenTtfFont(const std::filesystem::path& path) {
    auto font = std::make_unique<TtfFont>(path.stem().string(), path);
    // A failed open has already been logged, and dropping the font here releases whatever it
    // started.
    if (!font->Open()) return nullptr;
    return font;
}

std::unique_ptr<Font> CreateDefaultFont(bool headless) {
    // Headless runs return before fontconfig or SDL_ttf is touched.
    if (headless) return std::make_unique<FixedAdvanceFont>();
    std::filesystem::path path = FindFontFile(kDefaultFontFamily);
    if (path.empty()) {
        Log::Warning("Font {} was not found; text uses fixed-width boxes", kDefaultFontFamily);
        return std::make_unique<FixedAdvanceFont>();
    }
    // A font that was found but cannot be opened also falls back to fixed widths, so the caller
    // gets a font in every case.
    if (auto font = OpenTtfFont(path)) return font;
    return std::make_unique<FixedAdvanceFont>();
}

}  // namespace engine
