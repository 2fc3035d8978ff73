#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Keeps scene objects that come and go often and hands them out again instead of making new copies. Idle objects
// are kept per key, the name of the template they were copied from, oldest first; each is inactive and a child of
// the pool's own object. No preloading, no limit: the pool grows to the most objects out at once.
class GameObjectPool : public engine::Component {
public:
    // The live pool; without one, a new object "GameObjectPool" carrying a fresh pool is made.
    static GameObjectPool* Instance();
    static void SetInstance(GameObjectPool* pool);
    // Whether a live pool exists; never makes one.
    static bool IsInstance();

    // An idle object kept under the template's name (activated), or a new copy of the template. With a parent,
    // the object goes under it at local position (0, 0, 0); without one it stays where it is.
    engine::GameObject* Spawn(const engine::GameObject* original, engine::Transform* parent);
    // Parks the object under the key (hidden, under the pool's object), or destroys it when nothing was ever
    // spawned under that key. An object already idle in the pool is not taken a second time.
    void Despawn(const std::string& key, engine::GameObject* object);

    // Idle objects kept under a key.
    size_t IdleCount(const std::string& key) const;

    void Awake() override;

private:
    engine::Ref<engine::Transform> poolRoot;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::GameObject>>> pools;
};

}  // namespace game
