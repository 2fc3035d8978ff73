/*
 * Holds RGBA pixels in one tightly packed byte array and moves them to and from image files
 * through SDL surfaces. Pixel access and blitting rely on pixels holding exactly width * height *
 * 4 bytes, which the constructor sets up.
 */
#include "engine/render/image.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

namespace engine {

namespace {

// Lets every early return in Load and SavePng free its surfaces.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

// Negative sizes become 0, giving an empty image.
Image::Image(int w, int h, uint32_t fillRGBA) : width(w > 0 ? w : 0), height(h > 0 ? h : 0) {
    // The cast comes first so that the product is computed in size_t rather than int.
    pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Writing byte by byte gives r, g, b, a order on any machine: 0x11223344 is stored as 11
        // 22 33 44.
        pixels[i] = static_cast<uint8_t>(fillRGBA >> 24);
        pixels[i + 1] = static_cast<uint8_t>(fillRGBA >> 16);
        pixels[i + 2] = static_cast<uint8_t>(fillRGBA >> 8);
        pixels[i + 3] = static_cast<uint8_t>(fillRGBA);
    }
}

uint32_t Image::GetPixel(int x, int y) const {
    // The 0 returned here looks the same as a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void Image::SetPixel(int x, int y, uint32_t rgba) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = static_cast<uint8_t>(rgba >> 24);
    p[1] = static_cast<uint8_t>(rgba >> 16);
    p[2] = static_cast<uint8_t>(rgba >> 8);
    p[3] = static_cast<uint8_t>(rgba);
}

// Pixels are replaced, alpha included; nothing is blended.
void Image::Blit(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= height) continue;
        // Columns sx0 up to sx1 of the source are visible. A source 8 wide at x = -3 on an image 4
        // wide gives sx0 = 3 and sx1 = 7, so 4 pixels land in columns 0 to 3.
        int sx0 = x < 0 ? -x : 0;
        int sx1 = src.width;
        if (x + sx1 > width) sx1 = width - x;
        // Nothing overlaps sideways; going on would turn a negative width into a huge size_t.
        if (sx1 <= sx0) continue;
        std::memcpy(&pixels[(static_cast<size_t>(dy) * width + x + sx0) * 4],
                    &src.pixels[(static_cast<size_t>(sy) * src.width + sx0) * 4], static_cast<size_t>(sx1 - sx0) * 4);
    }
}

std::optional<Image> Image::Load(const std::filesystem::path& path, std::string* error) {
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 means bytes in r, g, b, a order in memory, the layout pixels uses.
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    // Rows are copied singly because the surface's pitch may be larger than width * 4.
    for (int row = 0; row < rgba->h; ++row) {
        std::memcpy(&image.pixels[static_cast<size_t>(row) * image.width * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch,
                    static_cast<size_t>(image.width) * 4);
    }
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    return image;
}

bool Image::SavePng(const std::filesystem::path& path, std::string* error) const {
    if (empty()) {
        if (error) *error = "empty image";
        return false;
    }
    // The surface borrows this image's pixels without copying, and freeing it leaves them alone.
    // The const_cast is needed only for SDL's signature, as saving just reads.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32,
                                                          width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        if (error) *error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine
