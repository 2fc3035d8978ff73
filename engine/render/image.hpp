#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// An RGBA image in memory, 8 bits per channel, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes: r, g, b, a

    Image() = default;
    Image(int w, int h, uint32_t fillRGBA = 0);

    bool empty() const { return width <= 0 || height <= 0; }
    // Packed 0xRRGGBBAA; out-of-range reads give 0.
    uint32_t GetPixel(int x, int y) const;
    void SetPixel(int x, int y, uint32_t rgba);
    // Copies src into this image with its top-left corner at (x, y), clipped to this image.
    void Blit(const Image& src, int x, int y);

    // PNG (or any format SDL_image reads). Fills error and returns nothing on failure.
    static std::optional<Image> Load(const std::filesystem::path& path, std::string* error = nullptr);
    bool SavePng(const std::filesystem::path& path, std::string* error = nullptr) const;
};

}  // namespace engine
