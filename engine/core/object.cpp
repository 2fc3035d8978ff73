/*
 * Gives each Object a numbered slot in one shared table, so a weak reference can hold an index and
 * a generation instead of a raw pointer. The constructor claims a slot and the base destructor
 * gives it back with a new generation, which makes older handles resolve to null. Destruction
 * requests are filtered here for null and template objects, then passed to World. Moving an object
 * to the persistent scene changes both its owner and the root lists.
 */
#include "engine/core/object.hpp"

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

// While a slot is free, object is null and nextFree holds the index of the next free slot, with 0
// ending the list.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};

// Slot 0 stays empty so that a zero index means "no object".
struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    uint32_t freeHead = 0;
};

// Never destroyed: objects may outlive other statics at exit.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

int g_nextInstanceId = 1;

}  // namespace

Object::Object() : instanceId_(g_nextInstanceId++) {
    HandleTable& t = Table();
    uint32_t index;
    if (t.freeHead != 0) {
        index = t.freeHead;
        // The most recently freed slot is reused first, and its generation was already raised when
        // it was freed.
        t.freeHead = t.slots[index].nextFree;
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    handleIndex_ = index;
    handleGeneration_ = t.slots[index].generation;
}

Object::~Object() {
    HandleTable& t = Table();
    Slot& s = t.slots[handleIndex_];
    s.object = nullptr;
    // Raising the generation invalidates old handles even after the slot is reused. If slot 3 at
    // generation 1 is freed, the next object there gets (3, 2), and a Ref still holding (3, 1)
    // resolves to null.
    ++s.generation;
    // After wrapping around, generation 0 is skipped, so a slot's generation is never the 0 that
    // an empty Ref stores.
    if (s.generation == 0) s.generation = 1;
    s.nextFree = t.freeHead;
    t.freeHead = handleIndex_;
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    const HandleTable& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
}

namespace {
// Template prototypes live in holding scenes and are only removed with their template.
bool IsPrototype(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    // A component counts as part of its game object, so destroying a component of a template is
    // refused too.
    if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go || !go->scene() || go->scene()->isLive()) return false;
    Log::Error("'{}' belongs to a template and cannot be destroyed; destroy a copy instead.", go->name);
    return true;
}
}  // namespace

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj || IsPrototype(obj)) return;
    World::Get().QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || IsPrototype(obj)) return;
    World::Get().DestroyNow(obj);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    Transform* root = obj->transform()->root();
    if (root != obj->transform()) {
        Log::Warning("DontDestroyOnLoad keeps the whole tree of '{}' from its root '{}'.", obj->name,
                     root->gameObject()->name);
    }
    Scene& persistent = SceneManager::GetPersistentScene();
    GameObject* rootObj = root->gameObject();
    if (rootObj->scene() == &persistent) return;
    // Taken before the adoption, which rewrites the scene of each object in the tree.
    Scene& from = *rootObj->scene();
    from.RemoveRoot(root);
    persistent.AdoptObjectTree(rootObj, from);
    // Inserting at rootCount() appends the tree after the existing persistent roots.
    persistent.InsertRoot(root, persistent.rootCount());
}

}  // namespace engine
