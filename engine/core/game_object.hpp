#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Transform;
class Scene;
struct Vector3;

// A named object in a scene with a Transform (always present) and components. Created through
// Scene::CreateGameObject or GameObject::Create; owned by its scene.
class GameObject final : public Object {
public:
    std::string name;
    int layer = 0;  // 0..31, see LayerMask
    std::string tag = "Untagged";

    ~GameObject() override;

    // Creates a root object in the active scene.
    static GameObject* Create(std::string name = "GameObject");
    // An active object of the active scene (then the scene kept across loads) by name, or by path "a/b/c"
    // (each part a child of the previous; a leading '/' anchors the first part at a root). Null when absent.
    static GameObject* Find(std::string_view path);
    // The first active object with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    const std::string& GetName() const override { return name; }
    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes components the first time (Awake), then OnEnable; deactivation calls OnDisable and stops
    // the routines and invokes of every component below.
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        if constexpr (std::is_default_constructible_v<T>) {
            raw->factory_ = []() -> Component* { return new T(); };
        }
        AttachComponent(std::move(owned));
        return raw;
    }
    // Attaches a component made elsewhere (the template loader, copies). Returns it.
    Component* AttachComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled_) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyedCalled_) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(FindInChildren(includeInactive, &Match<T>));
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<void*> found;
        CollectInChildren(includeInactive, &Match<T>, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* c : found) out.push_back(static_cast<T*>(c));
        return out;
    }
    // This object first, then its parents.
    template <typename T>
    T* GetComponentInParent() const {
        return static_cast<T*>(FindInParents(&Match<T>));
    }

    size_t componentCount() const { return components_.size(); }
    Component* GetComponentAt(size_t i) const { return i < components_.size() ? components_[i].get() : nullptr; }

    // Internals used by the scene and copies.
    using Matcher = void* (*)(Component*);
    // A matcher answers the component as the wanted type (through dynamic_cast), or null.
    void* FindInChildren(bool includeInactive, Matcher m) const;
    void CollectInChildren(bool includeInactive, Matcher m, std::vector<void*>& out) const;
    void* FindInParents(Matcher m) const;

private:
    friend class Scene;
    friend class Transform;
    friend class World;
    friend class Object;
    friend class Component;
    friend GameObject* CopyTree(const GameObject*, Scene&, Transform*, const Vector3*);

    GameObject(Scene* scene, std::string name);

    template <typename T>
    static void* Match(Component* c) {
        T* t = dynamic_cast<T*>(c);
        return t;
    }

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool everActive_ = false;
    bool activating_ = false;
    bool lifecycleSuspended_ = false;  // fields being filled by a copy or a template
    bool destroying_ = false;
    size_t sceneIndex_ = 0;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_ ? gameObject_->GetComponents<T>() : std::vector<T*>{};
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <typename T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
