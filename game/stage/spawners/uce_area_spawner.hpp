#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The base of the area spawners: the object's circle or box collider is the area; what the spawner creates there
// it keeps and destroys again when the map asks, or (for the kinds that keep this step) once the local player has
// stayed away for two minutes in a row.
class UCE_Area_Spawner : public engine::Component {
public:
    static constexpr float AwayClearSeconds = 120.0f;

    std::vector<engine::Ref<engine::GameObject>> spawnedObjects;
    bool isCircleArea = false;
    float areaRadius = 0;
    float areaHeight = 0;
    float areaWidth = 0;
    bool isInitialized = false;
    float awayTime = 0;
    bool playerInside = false;
    bool isSpawning = false;

    virtual void StartSpawning() { isSpawning = true; }
    virtual void Initialize(int32_t mapIndex);
    virtual engine::GameObject* SpawnObject(bool useBossTemplate);
    virtual engine::GameObject* SpawnObject_NPC(bool isNpc, engine::Vector2 position);
    virtual engine::GameObject* SpawnObject_PropItem(engine::Vector2 position);
    virtual engine::Vector3 getRandomSpawnPosition(engine::Transform* reference);
    virtual engine::Vector2 GetSpawnPos();
    virtual void StepFrame(float deltaTime);
    virtual void Clear();

    void ReadAreaShape();
    void SetPlayerInside(bool inside) {
        playerInside = inside;
        awayTime = 0;
    }
    engine::GameObject* CreateMonsterObject(bool useBossTemplate);
    engine::Vector3 getRandomSpawnVector(float radius);
    engine::Vector3 getRandomSpawnVector(float halfWidth, float halfHeight);
    void DestroySpawnedObject(engine::GameObject* object);

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

protected:
    // Presence from the local player's collider; the item-prop kind is told by the chunk streaming instead.
    virtual bool UsesCollisionPresence() const { return true; }
};

}  // namespace game
