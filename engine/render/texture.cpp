/*
 * Numbers textures from 1 through an atomic counter, so textures created on different threads get
 * different ids.
 */
#include "engine/render/texture.hpp"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextTextureId{1};
}

Texture2D::Texture2D(std::string name, Image image, FilterMode filter)
    : filterMode(filter), name_(std::move(name)), image_(std::move(image)), id_(nextTextureId++) {}

}  // namespace engine
