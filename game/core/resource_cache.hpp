#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/assets/game_object_template.hpp"
#include "engine/core/component.hpp"

namespace engine {
struct Sprite;
}

namespace game {

// What the cache holds for one path: a scene-object template, an image, or nothing.
struct CachedResource {
    const engine::GameObjectTemplate* tmpl = nullptr;
    const engine::Sprite* sprite = nullptr;
    explicit operator bool() const { return tmpl || sprite; }
};

// The game's built-in assets by path, each looked up once for the life of the application. A path names a
// template ("Entities/DropItem" is content/templates/Entities/DropItem.json) or else an image
// (content/sprites/<path>.png). A path without an asset is remembered as such and never tried again.
class ResourceCache {
public:
    static ResourceCache& Instance();
    static void ResetForTests();

    const CachedResource& Load(std::string_view path);

    // Typed for the template kind: the template, when the path holds one. Typed for a component kind: that
    // component of the template's root, when the path holds a template whose root has one. Otherwise null.
    // The caller copies what it gets.
    template <typename T>
    auto Load(std::string_view path)
        -> std::conditional_t<std::is_same_v<std::remove_const_t<T>, engine::GameObjectTemplate>,
                              const engine::GameObjectTemplate*, T*> {
        const CachedResource& found = Load(path);
        if constexpr (std::is_same_v<std::remove_const_t<T>, engine::GameObjectTemplate>) {
            return found.tmpl;
        } else {
            static_assert(std::is_base_of_v<engine::Component, T>, "a template or a component kind");
            if (!found.tmpl || !found.tmpl->root()) return nullptr;
            return found.tmpl->root()->template GetComponent<T>();
        }
    }

private:
    std::unordered_map<std::string, CachedResource> cache_;
};

}  // namespace game
