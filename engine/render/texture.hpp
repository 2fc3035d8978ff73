#pragma once

#include <cstdint>
#include <string>

#include "engine/render/image.hpp"

namespace engine {

enum class FilterMode { Point, Bilinear };

// Pixels the backends draw from. The CPU copy stays so any backend (or a new one) can upload it; a backend keeps its
// own GPU copy keyed by id() and refreshes it when version() changes.
class Texture2D {
public:
    Texture2D(std::string name, Image image, FilterMode filter = FilterMode::Point);
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    // Changes made through this reference show once MarkChanged() is called.
    Image& mutableImage() { return image_; }
    void MarkChanged() { ++version_; }

    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }

    FilterMode filterMode;

private:
    std::string name_;
    Image image_;
    uint64_t id_;
    uint64_t version_ = 1;
};

}  // namespace engine
