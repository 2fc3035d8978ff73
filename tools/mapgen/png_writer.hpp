#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace mapgen {

// An RGBA image, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    void Set(int x, int y, uint32_t rgb, uint8_t a = 255);
};

// PNG bytes with stored (uncompressed) deflate blocks: byte-for-byte the same for the same image.
std::string EncodePng(const Image& image);
bool WriteFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace mapgen
