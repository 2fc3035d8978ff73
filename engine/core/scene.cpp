/*
 * Owns the game objects of one scene and keeps its root, service and system lists. Each object
 * sits in a slot of objects_ whose position it remembers in sceneIndex_; deleting or moving it out
 * leaves a null hole, and CompactObjects later closes the holes and renumbers the rest. Ownership
 * and the root list are separate, so code that moves a tree between scenes must update both.
 */
#include "engine/core/scene.hpp"

#include <algorithm>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}

Scene::~Scene() {
    // Objects go first, while services and systems are still registered; the lists of raw pointers
    // are then cleared before what they point at is freed.
    DestroyAllObjects();
    systems_.clear();
    services_.clear();
    // Owned services and systems go after the objects that may use them in OnDestroy, newest first.
    while (!owned_.empty()) owned_.pop_back();
}

std::unique_ptr<Scene> Scene::CreateHolding(std::string name) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<Scene>(new Scene(std::move(name), false));
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    // The parent's scene wins over the one the call was made on, so a child never lives in a
    // different scene from its parent.
    if (parent && parent->gameObject()->scene() != this)
        return parent->gameObject()->scene()->CreateGameObject(std::move(name), parent);
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    // The size before the push is the index the new object will occupy.
    go->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    Transform* t = go->transform();
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
    } else {
        roots_.push_back(t);
    }
    t->UpdateActiveInHierarchy();
    World::Get().Refresh(t);
    return go;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (Transform* t : roots_) out.push_back(t->gameObject());
    return out;
}

void Scene::SetServiceRaw(std::type_index type, void* service) {
    // Replaces an existing entry, so there is one per type. Registering null makes the lookup
    // treat the service as absent.
    for (auto& [t, s] : services_)
        if (t == type) {
            s = service;
            return;
        }
    services_.emplace_back(type, service);
}

void* Scene::GetServiceRaw(std::type_index type) const {
    for (const auto& [t, s] : services_)
        if (t == type && s) return s;
    Scene& persistent = SceneManager::GetPersistentScene();
    // Only the persistent scene falls back, and the active scene's own lookup does not fall back
    // again, so the recursion is one level deep.
    if (this == &persistent) {
        Scene& active = SceneManager::GetActiveScene();
        if (&active != this) return active.GetServiceRaw(type);
    }
    return nullptr;
}

void Scene::AddSystem(FrameSystem* system) {
    if (!system || std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
}

void Scene::RemoveSystem(FrameSystem* system) {
    auto it = std::find(systems_.begin(), systems_.end(), system);
    if (it != systems_.end()) systems_.erase(it);
}

// Moves ownership only: parent links stay as they are, and the caller updates both root lists. The
// stack visits a root A with children B and C as A, C, B, which becomes their slot order here.
void Scene::AdoptObjectTree(GameObject* root, Scene& from) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (Transform* c : go->transform()->children()) stack.push_back(c->gameObject());
        std::unique_ptr<GameObject> owned = std::move(from.objects_[go->sceneIndex_]);
        ++from.holes_;
        go->scene_ = this;
        go->sceneIndex_ = objects_.size();
        objects_.push_back(std::move(owned));
    }
    // One pass at the end closes all the holes the subtree left behind.
    from.CompactObjects();
}

void Scene::RemoveRoot(Transform* t) {
    auto it = std::find(roots_.begin(), roots_.end(), t);
    if (it != roots_.end()) roots_.erase(it);
}

void Scene::InsertRoot(Transform* t, size_t index) {
    index = std::min(index, roots_.size());
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), t);
}

void Scene::DeleteObject(GameObject* go) {
    Transform* t = go->transform();
    ++Transform::hierarchyVersion_;
    // Children still attached (a tree torn down root first) are left without a parent: make them roots so that
    // nothing points at the deleted transform.
    for (Transform* c : t->children_) {
        c->parent_ = nullptr;
        roots_.push_back(c);
    }
    t->children_.clear();
    if (t->parent_) {
        auto& siblings = t->parent_->children_;
        // Relies on a parented transform being listed among its parent's children; the find result
        // is erased unchecked.
        siblings.erase(std::find(siblings.begin(), siblings.end(), t));
        t->parent_ = nullptr;
    } else {
        RemoveRoot(t);
    }
    // The pointer leaves its slot before the object is deleted, so ObjectAt already returns null
    // for it while its destructor runs.
    std::unique_ptr<GameObject> owned = std::move(objects_[go->sceneIndex_]);
    ++holes_;
    owned.reset();
    // Compacts only when holes are both numerous and the majority, which spreads the cost. With 65
    // holes, 100 slots are compacted but 200 are not.
    if (holes_ > 64 && holes_ * 2 > objects_.size()) CompactObjects();
}

// Keeps the order of the survivors: slots A, null, B become A, B, and B's sceneIndex_ changes from
// 2 to 1. A slot index held elsewhere is therefore not stable across this call.
void Scene::CompactObjects() {
    if (holes_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->sceneIndex_ = w;
        ++w;
    }
    objects_.resize(w);
    holes_ = 0;
}

// Works from the last root and rereads the list each time, so roots added by destruction callbacks
// are destroyed too. It ends only because DestroyNow takes the object out of roots_. A second call
// on an emptied scene does nothing.
void Scene::DestroyAllObjects() {
    World& world = World::Get();
    while (!roots_.empty()) world.DestroyNow(roots_.back()->gameObject());
    CompactObjects();
}

}  // namespace engine
