/*
 * Reuses scene objects through lists of idle ones, keyed by template name. Spawn opens the list
 * for a name and Despawn accepts objects only under a name that has one, so the key handed back
 * must be the template's name. Objects in use are not tracked.
 */
#include "game/core/objects/game_object_pool.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"

namespace game {

namespace {
engine::Ref<GameObjectPool>& InstanceSlot() {
    static engine::Ref<GameObjectPool> instance;
    return instance;
}
}  // namespace

GameObjectPool* GameObjectPool::Instance() {
    if (GameObjectPool* live = InstanceSlot().get()) return live;
    engine::GameObject* holder = engine::SceneManager::GetActiveScene().CreateGameObject("GameObjectPool");
    auto* pool = holder->AddComponent<GameObjectPool>();
    pool->poolRoot = holder->transform();
    SetInstance(pool);
    return pool;
}

void GameObjectPool::SetInstance(GameObjectPool* pool) { InstanceSlot() = pool; }

bool GameObjectPool::IsInstance() { return InstanceSlot().get() != nullptr; }

// A pool that wakes later takes the slot over from an earlier one.
void GameObjectPool::Awake() {
    SetInstance(this);
    poolRoot = transform();
}

engine::GameObject* GameObjectPool::Spawn(const engine::GameObject* original, engine::Transform* parent) {
    if (!original) return nullptr;
    // Creates the list if the name is new, even though it is empty; this is what lets a later
    // Despawn keep the object.
    std::vector<engine::Ref<engine::GameObject>>& idle = pools[original->name];
    engine::GameObject* object = nullptr;
    // Objects destroyed by the scene while idle read empty and are dropped.
    while (!idle.empty() && !object) {
        object = idle.front().get();
        idle.erase(idle.begin());
    }
    if (object)
        object->SetActive(true);
    else
        object = engine::Instantiate(original);
    // Without a parent, a reused object stays under poolRoot, where Despawn put it.
    if (object && parent) {
        object->transform()->SetParent(parent, true);
        object->transform()->SetLocalPosition({0, 0, 0});
    }
    return object;
}

void GameObjectPool::Despawn(const std::string& key, engine::GameObject* object) {
    if (!object) return;
    auto it = pools.find(key);
    if (it == pools.end()) {
        engine::Object::Destroy(object);
        return;
    }
    std::vector<engine::Ref<engine::GameObject>>& idle = it->second;
    // A second entry would let two Spawn calls hand out the same object.
    if (std::any_of(idle.begin(), idle.end(), [object](const auto& kept) { return kept.get() == object; })) {
        engine::Log::Warning("GameObjectPool: {} was handed back twice", object->name);
        return;
    }
    idle.emplace_back(object);
    object->SetActive(false);
    if (!poolRoot) poolRoot = transform();
    object->transform()->SetParent(poolRoot.get(), true);
}

// Destroyed objects stay in the list until Spawn meets them, so they are left out here: live,
// destroyed, live counts as 2.
size_t GameObjectPool::IdleCount(const std::string& key) const {
    auto it = pools.find(key);
    if (it == pools.end()) return 0;
    return static_cast<size_t>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& kept) { return kept.get() != nullptr; }));
}

}  // namespace game
