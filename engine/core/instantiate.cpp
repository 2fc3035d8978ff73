/*
 * Clones a game object and everything below it. The Instantiate functions reject null and pick the
 * scene; CopyTree then builds the new objects and components while filling a table from originals
 * to copies. Field values go through a FieldTape, which uses that table to point references within
 * the tree at the copies.
 */
#include "engine/core/instantiate.hpp"

#include <unordered_map>
#include <vector>

#include "engine/core/field_tape.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// Lists each parent before its children, so CopyTree finds the parent's copy already in the table
// when it reaches a child.
void PreOrder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) PreOrder(c->gameObject(), out);
}

}  // namespace

// Copies in three passes: objects, then components, then fields (so references anywhere in the tree can be
// remapped), and wakes the copy only when it is complete.
GameObject* CopyTree(const GameObject* original, Scene& scene, Transform* parent, const Vector3* position) {
    std::vector<GameObject*> sources;
    // The list is complete before any copy exists, so copying a tree under one of its own objects
    // does not pick up the new objects.
    PreOrder(const_cast<GameObject*>(original), sources);

    std::unordered_map<const Object*, Object*> remap;
    remap.reserve(sources.size() * 4);
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    for (GameObject* src : sources) {
        Transform* dstParent = parent;
        if (src != original)
            dstParent = static_cast<GameObject*>(remap.at(src->transform()->parent()->gameObject()))->transform();
        GameObject* dst = scene.CreateGameObject(src->name, dstParent);
        // Keeps AttachComponent from refreshing components whose fields still hold their defaults.
        dst->lifecycleSuspended_ = true;
        dst->layer = src->layer;
        dst->tag = src->tag;
        // Set directly, since SetActive would also refresh the tree; the hierarchy state is worked
        // out once near the end.
        dst->activeSelf_ = src->activeSelf_;
        remap[src] = dst;
        remap[src->transform()] = dst->transform();
        copies.push_back(dst);
    }
    copies.front()->name = original->name + "(Clone)";

    std::vector<std::pair<Component*, Component*>> pairs;
    for (size_t i = 0; i < sources.size(); ++i) {
        GameObject* src = sources[i];
        GameObject* dst = copies[i];
        pairs.emplace_back(src->transform(), dst->transform());
        // Index 0 is the Transform, which came with the new object and only needs its fields
        // copied.
        for (size_t k = 1; k < src->componentCount(); ++k) {
            Component* sc = src->GetComponentAt(k);
            if (sc->destroyedCalled_) continue;
            if (!sc->factory_) {
                // The rest of the copy goes on. The skipped component gets no table entry, so
                // copied references to it still point at the original.
                Log::Error("'{}' of '{}' cannot be copied: its type has no default constructor.", sc->TypeName(),
                           src->name);
                continue;
            }
            std::unique_ptr<Component> dc(sc->factory_());
            // The factory call bypasses AddComponent, so the pointer is handed on to let the copy
            // be copied in turn.
            dc->factory_ = sc->factory_;
            dc->enabled_ = sc->enabled_;
            Component* raw = dst->AttachComponent(std::move(dc));
            remap[sc] = raw;
            pairs.emplace_back(sc, raw);
        }
    }

    FieldTape tape;
    for (auto& [src, dst] : pairs) {
        tape.Clear();
        tape.Record(*src);
        if (!tape.Replay(*dst, remap))
            Log::Error("Fields of '{}' on '{}' were not fully copied.", src->TypeName(), src->GetName());
    }

    GameObject* root = copies.front();
    // Comes after the replay, which also writes the Transform's fields and could otherwise
    // overwrite the position.
    if (position) root->transform()->SetPosition(*position);
    root->transform()->UpdateActiveInHierarchy();
    // Suspension is lifted on all the copies before the refresh, so none is still held back when
    // the tree wakes.
    for (GameObject* go : copies) go->lifecycleSuspended_ = false;
    World::Get().RefreshTree(root);
    return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate was given no object.");
        return nullptr;
    }
    // A copy with a parent joins the parent's scene, even when that is not the active one.
    Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    return CopyTree(original, scene, parent, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, Transform* parent) {
    if (!original) {
        Log::Error("Instantiate was given no object.");
        return nullptr;
    }
    Scene& scene = parent ? *parent->gameObject()->scene() : SceneManager::GetActiveScene();
    return CopyTree(original, scene, parent, &position);
}

GameObject* InstantiateInScene(const GameObject* original, Scene& scene) {
    if (!original) {
        Log::Error("Instantiate was given no object.");
        return nullptr;
    }
    return CopyTree(original, scene, nullptr, nullptr);
}

// Walks up to the root, putting each name in front: an object "c" under "b" under the root "a"
// gives "a/b/c", with no leading slash. A root gives just its name.
std::string PathOf(const GameObject& obj) {
    std::string path = obj.name;
    for (Transform* t = obj.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name + "/" + path;
    return path;
}

}  // namespace engine
