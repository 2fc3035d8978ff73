/*
 * Gives area spawners their shape, random points, bookkeeping and clean-up. Initialize reads the
 * area from the collider once; after that the trigger callbacks track the local player's presence
 * and start spawning on entry. SpawnObject records what it creates in spawnedObjects, which is the
 * list Clear destroys. Update hands the frame time to the virtual StepFrame, so a derived kind can
 * replace the timing and still use the rest.
 */
#include "game/stage/spawners/uce_area_spawner.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/entity/entity.hpp"
#include "game/core/player/player.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

void UCE_Area_Spawner::Initialize(int32_t) {
    if (isInitialized) return;
    isInitialized = true;
    ReadAreaShape();
}

void UCE_Area_Spawner::ReadAreaShape() {
    if (auto* circle = GetComponent<engine::CircleCollider2D>()) {
        isCircleArea = true;
        areaRadius = circle->radius();
    }
    // A box wins over a circle when the object has both. With neither, the sizes keep their
    // values, zero by default, and spawn points then fall on the spawner itself.
    if (auto* box = GetComponent<engine::BoxCollider2D>()) {
        isCircleArea = false;
        areaWidth = box->size().x;
        areaHeight = box->size().y;
    }
}

// The copy is not recorded here; SpawnObject does that, and an object made by calling this
// directly is not touched by Clear.
engine::GameObject* UCE_Area_Spawner::CreateMonsterObject(bool useBossTemplate) {
    return ScriptableMonster::Instance().CopyMonsterTemplate(useBossTemplate);
}

engine::GameObject* UCE_Area_Spawner::SpawnObject(bool useBossTemplate) {
    engine::GameObject* go = CreateMonsterObject(useBossTemplate);
    if (go) spawnedObjects.emplace_back(go);
    return go;
}

engine::GameObject* UCE_Area_Spawner::SpawnObject_NPC(bool, engine::Vector2) { return nullptr; }
engine::GameObject* UCE_Area_Spawner::SpawnObject_PropItem(engine::Vector2) { return nullptr; }

engine::Vector3 UCE_Area_Spawner::getRandomSpawnVector(float radius) {
    const engine::Vector2 offset = engine::Random::insideUnitCircle() * radius;
    return transform()->position() + engine::Vector3{offset.x, offset.y, 0};
}

// Takes half sizes because the position is the centre: an area 8 wide and 4 high gives offsets up
// to 4 and 2 to either side.
engine::Vector3 UCE_Area_Spawner::getRandomSpawnVector(float halfWidth, float halfHeight) {
    const engine::Vector3 p = transform()->position();
    return {p.x + engine::Random::Range(-halfWidth, halfWidth), p.y + engine::Random::Range(-halfHeight, halfHeight),
            p.z};
}

engine::Vector3 UCE_Area_Spawner::getRandomSpawnPosition(engine::Transform*) {
    if (isCircleArea) return getRandomSpawnVector(areaRadius);
    return getRandomSpawnVector(areaWidth * 0.5f, areaHeight * 0.5f);
}

engine::Vector2 UCE_Area_Spawner::GetSpawnPos() { return engine::Vector2(getRandomSpawnPosition(nullptr)); }

// An entity goes through its own DestroyObject rather than being destroyed directly; other objects
// have no such step. Null is accepted.
void UCE_Area_Spawner::DestroySpawnedObject(engine::GameObject* object) {
    if (!object) return;
    if (auto* entity = object->GetComponent<Entity>())
        entity->DestroyObject();
    else
        engine::Object::Destroy(object);
}

void UCE_Area_Spawner::Clear() {
    isSpawning = false;
    for (size_t i = spawnedObjects.size(); i-- > 0;) DestroySpawnedObject(spawnedObjects[i].get());
    spawnedObjects.clear();
}

// Time away adds up just while spawning is on, and SetPlayerInside resets it: 90 seconds away, a
// short return and another 90 seconds do not reach the limit of 120.
void UCE_Area_Spawner::StepFrame(float deltaTime) {
    if (!isSpawning || playerInside) return;
    awayTime += deltaTime;
    if (awayTime >= AwayClearSeconds) Clear();
}

void UCE_Area_Spawner::Update() { StepFrame(engine::Time::deltaTime()); }

void UCE_Area_Spawner::OnTriggerEnter2D(engine::Collider2D& other) {
    Player* p = Player::localPlayer.get();
    // Compares with the local player's own collider, so monsters, other players and further
    // colliders do not count as presence.
    if (!UsesCollisionPresence() || !p || !p->collider || p->collider.get() != &other) return;
    SetPlayerInside(true);
    if (!isSpawning) StartSpawning();
}

void UCE_Area_Spawner::OnTriggerExit2D(engine::Collider2D& other) {
    Player* p = Player::localPlayer.get();
    if (!UsesCollisionPresence() || !p || !p->collider || p->collider.get() != &other) return;
    SetPlayerInside(false);
}

}  // namespace game
