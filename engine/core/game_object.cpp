/*
 * Builds game objects with their components and implements the searches over scenes and
 * hierarchies. The constructor puts the Transform at index 0 and AttachComponent refuses a second
 * one. Name and tag searches cover active objects, first in the active scene and then in the
 * persistent one, while component searches follow the Transform tree and skip components whose
 * destroyedCalled_ is set.
 */
#include "engine/core/game_object.hpp"

#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {

GameObject::GameObject(Scene* scene, std::string n) : name(std::move(n)), scene_(scene) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    // This Transform does not come through AddComponent, which sets the factory for other
    // default-constructible components, so it is set here.
    transform_->factory_ = []() -> Component* { return new Transform(); };
    transform_->gameObject_ = this;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go in reverse order so that the Transform is the last one gone.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string n) { return SceneManager::GetActiveScene().CreateGameObject(std::move(n)); }

namespace {

bool NameMatches(const GameObject* go, std::string_view part) { return go->name == part; }

// Splits the path at its first slash and leaves the rest to Transform::Find. For "/a/b/c" only
// roots named "a" are tried, each with "b/c"; without the leading slash an "a" at any depth will
// do. An empty path or a lone "/" finds nothing.
GameObject* FindInScene(const Scene& scene, std::string_view path) {
    bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // A name match without an active object at the rest of the path is passed over, and the search
    // goes on to the next object of that name.
    auto tryFrom = [&](GameObject* go) -> GameObject* {
        if (!go->activeInHierarchy() || !NameMatches(go, first)) return nullptr;
        if (rest.empty()) return go;
        Transform* t = go->transform()->Find(rest);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        return nullptr;
    };
    if (anchored) {
        for (GameObject* root : scene.GetRootGameObjects())
            if (GameObject* found = tryFrom(root)) return found;
        return nullptr;
    }
    for (size_t i = 0; i < scene.objectCount(); ++i) {
        GameObject* go = scene.ObjectAt(i);
        if (go && !go->IsDestroyed())
            if (GameObject* found = tryFrom(go)) return found;
    }
    return nullptr;
}

// The callback returns false to stop, which ends the walk over both scenes, not just the current
// one.
template <typename F>
void ForEachLoadedObject(F&& f) {
    for (Scene* scene : {&SceneManager::GetActiveScene(), &SceneManager::GetPersistentScene()}) {
        for (size_t i = 0; i < scene->objectCount(); ++i) {
            GameObject* go = scene->ObjectAt(i);
            if (go && !go->IsDestroyed() && go->activeInHierarchy())
                if (!f(go)) return;
        }
    }
}

}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    if (GameObject* go = FindInScene(SceneManager::GetActiveScene(), path)) return go;
    return FindInScene(SceneManager::GetPersistentScene(), path);
}

GameObject* GameObject::FindWithTag(std::string_view t) {
    GameObject* found = nullptr;
    ForEachLoadedObject([&](GameObject* go) {
        if (go->tag == t) {
            found = go;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    ForEachLoadedObject([&](GameObject* go) {
        if (go->tag == t) out.push_back(go);
        return true;
    });
    return out;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    // The flags are brought up to date before the refresh, so code run by it already sees the new
    // state.
    transform_->UpdateActiveInHierarchy();
    World::Get().RefreshTree(this);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("A second Transform cannot be added to '{}'.", name);
        return nullptr;
    }
    // The raw pointer is taken first because the move below empties the unique_ptr.
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_ && scene_->isLive()) World::Get().Register(c);
    // While CopyTree has the object suspended the refresh is held back, since the component's
    // fields are not filled yet; CopyTree refreshes the whole tree at the end.
    if (!lifecycleSuspended_) World::Get().Refresh(c);
    return c;
}

// Searches depth first, and an inactive object hides its whole subtree unless includeInactive is
// set. The result must be cast back to exactly the type the matcher cast to, because with multiple
// inheritance a T* may differ in address from its Component*.
void* GameObject::FindInChildren(bool includeInactive, Matcher m) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_)
        if (!c->destroyedCalled_)
            if (void* p = m(c.get())) return p;
    for (Transform* child : transform_->children())
        if (void* p = child->gameObject()->FindInChildren(includeInactive, m)) return p;
    return nullptr;
}

// Visits in the same order as FindInChildren and appends to out without clearing it.
void GameObject::CollectInChildren(bool includeInactive, Matcher m, std::vector<void*>& out) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (!c->destroyedCalled_)
            if (void* p = m(c.get())) out.push_back(p);
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren(includeInactive, m, out);
}

// Activity is not checked, so components on inactive parents are found too.
void* GameObject::FindInParents(Matcher m) const {
    for (const Transform* t = transform_; t; t = t->parent())
        for (const auto& c : t->gameObject()->components_)
            if (!c->destroyedCalled_)
                if (void* p = m(c.get())) return p;
    return nullptr;
}

}  // namespace engine
