/*
 * Keeps a circular area stocked with monsters. Initialize derives a monster count and a respawn
 * time from the area's size and the group's rates; StartSpawning makes the first monster and
 * leaves the rest to spawnTimers, which StepFrame counts down. Every attempt goes through
 * SpawnMonster, which picks a place and a weighted random kind and reports failure so the caller
 * can try again after RetryDelay.
 */
#include "game/stage/spawners/uce_area_mob_spawner.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider_2d.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/stage/map_custom_collider_controller.hpp"

namespace game {

float UCE_Area_MobSpawner::AreaRadius() const { return collider ? collider->radius() : areaRadius; }

// Never below one, however small the rate.
float UCE_Area_MobSpawner::GetMonsterSpawnTime(float rate) { return std::max(1.0f, rate * RespawnTimeFactor); }

int32_t UCE_Area_MobSpawner::GetMonsterSpawnCount(float size, float countRate) {
    // nearbyint rounds halves to the even number in the default rounding mode: 2.5 gives 2 and 3.5
    // gives 4. A product of 0.3 rounds to 0 and is lifted to 1, so an area has at least one
    // monster.
    return std::max(1, static_cast<int32_t>(std::nearbyint(size * countRate)));
}

void UCE_Area_MobSpawner::Initialize(int32_t mapIndex) {
    // Remembered before the base call, which may set isInitialized. The collider is looked up
    // first too, because the spawn count depends on its radius. Later calls only repeat the base
    // step.
    const bool was = isInitialized;
    if (!collider) collider = GetComponent<engine::CircleCollider2D>();
    UCE_Area_Spawner::Initialize(mapIndex);
    if (!was) {
        SetPlayerInside(false);
        RefreshMonsterSpawnInfo();
    }
}

void UCE_Area_MobSpawner::RefreshMonsterSpawnInfo() {
    if (!monsterGroupInfo) return;
    monsterRespawnTime = GetMonsterSpawnTime(monsterGroupInfo->respawnTimeRate);
    monsterSpawnCount =
        GetMonsterSpawnCount(AreaRadius() * monsterGroupInfo->spawnSizeRate, monsterGroupInfo->spawnCountRate);
}

void UCE_Area_MobSpawner::ChangeSpawnerInfo(const std::vector<StageMonsterInfo>& monsterInfos, int32_t,
                                            int32_t mapIndex, bool noRespawn_, bool useBossTemplate_) {
    // Monsters of the old list go before the new settings arrive. An existing group keeps its
    // rates; only its monster list is replaced.
    Clear();
    Initialize(mapIndex);
    useBossTemplate = useBossTemplate_;
    noRespawn = noRespawn_;
    if (!monsterGroupInfo) monsterGroupInfo = StageMonsterGroupInfo{};
    monsterGroupInfo->monsterInfos = monsterInfos;
}

void UCE_Area_MobSpawner::StartSpawning() {
    if (!monsterGroupInfo || monsterGroupInfo->monsterInfos.empty()) return;
    UCE_Area_Spawner::StartSpawning();
    spawnTimers.clear();
    if (monsterSpawnCount < 1) return;
    // GetMonsterSpawnTime returns at least 1, so this branch serves a time that was not set
    // through it: all monsters are tried at once.
    if (monsterRespawnTime <= 0) {
        for (int32_t i = 0; i < monsterSpawnCount; ++i)
            if (!SpawnMonster(nullptr)) spawnTimers.push_back(RetryDelay);
        return;
    }
    // One monster is tried immediately and the others are spread over the respawn time. With a
    // count of 4 and a time of 30, three timers get random shares of 30 seconds, so the area
    // doesn't fill in a single frame.
    if (!SpawnMonster(nullptr)) spawnTimers.push_back(RetryDelay);
    for (int32_t i = 1; i < monsterSpawnCount; ++i) spawnTimers.push_back(engine::Random::value() * monsterRespawnTime);
}

void UCE_Area_MobSpawner::StepFrame(float deltaTime) {
    if (!isSpawning) return;
    // Each timer stands for one monster still to be made. Going backwards lets a finished timer be
    // erased without skipping another; a failed attempt adds RetryDelay to the timer, which keeps
    // the small overshoot below zero.
    for (size_t i = spawnTimers.size(); i-- > 0;) {
        spawnTimers[i] -= deltaTime;
        if (spawnTimers[i] > 0) continue;
        if (SpawnMonster(nullptr))
            spawnTimers.erase(spawnTimers.begin() + static_cast<long>(i));
        else
            spawnTimers[i] += RetryDelay;
    }
}

engine::Vector3 UCE_Area_MobSpawner::getRandomSpawnPosition(engine::Transform*) {
    const float rate = monsterGroupInfo ? monsterGroupInfo->spawnSizeRate : 1.0f;
    return getRandomSpawnVector(AreaRadius() * rate);
}

engine::Vector2 UCE_Area_MobSpawner::GetSpawnPos() {
    if (IsCenterSpawn) return engine::Vector2(transform()->position());
    return engine::Vector2(getRandomSpawnPosition(nullptr));
}

// A kind marked onlyOneSpawn is barred while a living reference in spawnedMonsters matches its
// key; entries whose object is gone don't count.
bool UCE_Area_MobSpawner::CanSpawnMonsterInfo(const StageMonsterInfo& info) const {
    if (!info.onlyOneSpawn) return true;
    for (const auto& m : spawnedMonsters)
        if (m && m->CompareCustomMonster(info.customMonsterIntKey)) return false;
    return true;
}

const CustomMonsterInfo* UCE_Area_MobSpawner::GetRandomSpawnMonsterInfo() {
    if (!monsterGroupInfo || monsterGroupInfo->monsterInfos.empty()) return nullptr;
    std::vector<const StageMonsterInfo*> eligible;
    int32_t sum = 0;
    for (const StageMonsterInfo& info : monsterGroupInfo->monsterInfos)
        if (CanSpawnMonsterInfo(info)) {
            eligible.push_back(&info);
            sum += info.spawnProb;
        }
    // Weighted draw: with weights 50, 30 and 20 and r = 60, the first leaves 10 and the second
    // brings it to -20, so the second is chosen. Kinds barred above are missing from the sum, so
    // the others share their chance. If all weights are 0, r never falls below 0 and the result is
    // null.
    int32_t r = sum > 0 ? engine::Random::Range(0, sum) : 0;
    for (const StageMonsterInfo* info : eligible) {
        r -= info->spawnProb;
        if (r < 0) return ScriptableCustomMonster::Instance().GetCustomMonster(info->customMonsterIntKey);
    }
    return nullptr;
}

// A null monster asks for a new object; a given one is set up again and not listed twice. Place,
// kind and definition are all settled before anything is created, so an attempt that fails on them
// leaves no object behind.
bool UCE_Area_MobSpawner::SpawnMonster(Monster* monster) {
    const engine::Vector2 p = GetSpawnPos();
    // A position at the world origin counts as no position.
    if (engine::Vector3(p.x, p.y, 0).magnitude() < 0.00001f) return false;
    NavHit2D hit;
    if (!NavQuery2D::FindClosestPoint(p, hit, 5, -1)) return false;
    const CustomMonsterInfo* info = GetRandomSpawnMonsterInfo();
    if (!info) return false;
    const MonsterInfo* definition = ScriptableMonster::Instance().GetMonster(info->monsterIntKey);
    if (!definition) return false;
    if (!monster) {
        engine::GameObject* go = SpawnObject(useBossTemplate);
        monster = go ? go->GetComponent<Monster>() : nullptr;
        if (!monster) return false;
        spawnedMonsters.emplace_back(monster);
    }
    monster->InitStatus(*definition, *info, 1.0f, monsterRespawnTime, noRespawn, StageType::stage, p);
    monster->gameObject()->name = definition->monsterName;
    return true;
}

engine::GameObject* UCE_Area_MobSpawner::SpawnObject(bool useBossTemplate_) {
    engine::GameObject* go = nullptr;
    if (useBossTemplate_) {
        go = CreateMonsterObject(true);
        // Boss objects don't pass through the base SpawnObject, so they get their own list, which
        // Clear has to empty itself.
        if (go) bossObjects.emplace_back(go);
    } else {
        go = UCE_Area_Spawner::SpawnObject(false);
    }
    if (go)
        if (auto* m = go->GetComponent<Monster>()) m->parentSpawner = this;
    return go;
}

void UCE_Area_MobSpawner::Clear() {
    UCE_Area_Spawner::Clear();
    for (size_t i = bossObjects.size(); i-- > 0;) DestroySpawnedObject(bossObjects[i].get());
    bossObjects.clear();
    spawnedMonsters.clear();
}

void UCE_Area_MobSpawner::EditRespawn() {
    // Saved because Clear may reset the flag; it is put back before spawning starts again.
    const bool spawning = isSpawning;
    Clear();
    if (isInitialized) {
        // The shape is read before the refresh, since the monster count is computed from the
        // radius. An area not yet initialized takes the full path instead, with its map index
        // found from its position.
        ReadAreaShape();
        RefreshMonsterSpawnInfo();
    } else {
        Initialize(MapCustomColliderController::Instance().GetChunkIndexToPosition(transform()->position()));
    }
    isSpawning = spawning;
    StartSpawning();
}

}  // namespace game
