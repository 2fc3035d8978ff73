#include "game/core/resource_cache.hpp"

#include <filesystem>
#include <memory>

#include "engine/assets/resources.hpp"
#include "engine/render/sprite.hpp"

namespace game {

namespace {
std::unique_ptr<ResourceCache>& Slot() {
    static std::unique_ptr<ResourceCache> instance;
    return instance;
}

// Asks the engine only for files that are there, so a path without an asset is not logged as a failed load.
template <typename T>
const T* LoadIfPresent(const std::string& relative, const char* extension) {
    auto file = engine::Resources::ResolvePath(relative + extension);
    if (!file || !std::filesystem::exists(*file)) return nullptr;
    return engine::Resources::Load<T>(relative);
}
}  // namespace

ResourceCache& ResourceCache::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<ResourceCache>();
    return *slot;
}

void ResourceCache::ResetForTests() { Slot().reset(); }

const CachedResource& ResourceCache::Load(std::string_view path) {
    auto [it, fresh] = cache_.try_emplace(std::string(path));
    if (!fresh) return it->second;
    CachedResource& entry = it->second;
    entry.tmpl = LoadIfPresent<engine::GameObjectTemplate>("templates/" + it->first, ".json");
    if (!entry.tmpl) {
        engine::RegisterRenderLoaders();
        entry.sprite = LoadIfPresent<engine::Sprite>("sprites/" + it->first, ".png");
    }
    return entry;
}

}  // namespace game
