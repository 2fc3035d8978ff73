/*
 * Fills a square with gatherable props, using one timer for a prop that is still due.
 * StartSpawning sets the timers, or places the props at once when there is no respawn time;
 * StepFrame counts them down and SpawnPropItem turns an expired one into a prop of a weighted
 * random kind. propItemGroupInfo must be filled before that, for instance by SetMapPropType,
 * because an empty list of kinds keeps spawning switched off. This StepFrame replaces the base
 * step, so a long absence does not clear the props; the inherited Clear does.
 */
#include "game/stage/spawners/uce_area_prop_spawner.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/data/game_util.hpp"
#include "game/props/prop_item.hpp"
#include "game/props/prop_looks.hpp"
#include "game/props/scriptable_prop.hpp"

namespace game {

void UCE_Area_PropSpawner::Initialize(int32_t) {
    if (isInitialized) return;
    isInitialized = true;
    playerInside = false;
    awayTime = 0;
}

// Coming back while isSpawning is still set keeps the running timers and the props; a new round
// needs Clear to have reset the flag.
void UCE_Area_PropSpawner::OnEnter() {
    SetPlayerInside(true);
    if (!isSpawning) StartSpawning();
}

void UCE_Area_PropSpawner::OnExit() { SetPlayerInside(false); }

void UCE_Area_PropSpawner::StartSpawning() {
    if (propItemGroupInfo.propInfos.empty()) return;
    isSpawning = true;
    spawnTimers.clear();
    // A placement that fails here becomes a timer of RetryDelay, so StepFrame tries it again.
    if (propItemGroupInfo.respawnTime <= 0) {
        for (int32_t i = 0; i < propItemGroupInfo.spawnCount; ++i)
            if (!SpawnPropItem(nullptr)) spawnTimers.push_back(RetryDelay);
        return;
    }
    // First appearances are spread over the respawn time: with 300 seconds and a draw of 0.25,
    // that prop is due after 75 seconds.
    for (int32_t i = 0; i < propItemGroupInfo.spawnCount; ++i)
        spawnTimers.push_back(engine::Random::Range(0.0f, 1.0f) * propItemGroupInfo.respawnTime);
}

void UCE_Area_PropSpawner::StepFrame(float deltaTime) {
    if (!isSpawning) return;
    // Running backwards lets erase remove the current timer without shifting one that is still to
    // be visited.
    for (size_t i = spawnTimers.size(); i-- > 0;) {
        spawnTimers[i] -= deltaTime;
        if (spawnTimers[i] > 0) continue;
        if (SpawnPropItem(nullptr))
            spawnTimers.erase(spawnTimers.begin() + static_cast<std::ptrdiff_t>(i));
        else
            spawnTimers[i] += RetryDelay;
    }
}

bool UCE_Area_PropSpawner::SpawnPropItem(PropItem* item) {
    const engine::Vector2 p = GetSpawnPos();
    const engine::Vector3 q = GameUtil::SnapToHalfGrid({p.x, p.y, 0});
    // A point that snaps onto the world origin counts as a failed try, like one with no walkable
    // ground within the search distance.
    if (engine::Vector3::Distance(q, {0, 0, 0}) < 0.00001f) return false;
    NavHit2D hit;
    if (!NavQuery2D::FindClosestPoint(engine::Vector2(q), hit, 0.5f, -1)) return false;
    const StagePropItemInfo* info = GetRandomSpawnPropItemInfo();
    if (!info) return false;
    const auto& props = ScriptableProp::dict();
    const auto found = props.find(info->monsterItemIntKey);
    // A key that is missing, or whose definition is no ScriptablePropItem, also fails the try.
    const auto* definition = found == props.end() ? nullptr : dynamic_cast<const ScriptablePropItem*>(found->second);
    if (!definition) return false;
    // A null item asks for a new object. A prop passed in is moved and initialised again, so it
    // gets no second entry in spawnedObjects.
    if (!item) {
        engine::GameObject* go = SpawnObject_PropItem(engine::Vector2(q));
        item = go ? go->GetComponent<PropItem>() : nullptr;
        if (!item) return false;
    } else {
        item->transform()->SetPosition(q);
    }
    item->Initialize(*definition, this, propItemGroupInfo.respawnTime);
    return true;
}

const StagePropItemInfo* UCE_Area_PropSpawner::GetRandomSpawnPropItemInfo() const {
    const auto& infos = propItemGroupInfo.propInfos;
    if (infos.empty()) return nullptr;
    int32_t r = propItemGroupInfo.totalSpawnProb > 0 ? engine::Random::Range(0, propItemGroupInfo.totalSpawnProb) : 0;
    // Each weight takes its share off the draw until it falls below zero. With weights 1000 and
    // 1000, a draw of 999 picks the first and 1000 the second; an entry of weight 0 is never
    // picked.
    for (const StagePropItemInfo& info : infos) {
        r -= info.spawnProb;
        if (r < 0) return &info;
    }
    return nullptr;
}

void UCE_Area_PropSpawner::SetMapPropType(MapPropType type) {
    mapPropType = type;
    propItemGroupInfo = {};
    propItemGroupInfo.respawnTime = 300;
    propItemGroupInfo.spawnCount = 2;
    // Herbs are definitions 4 to 7 and ore veins 8 to 11; a level adds one kind of each.
    const int32_t v = static_cast<int32_t>(type);
    // The enum's order carries the meaning: all_3 is 11, so both counts become 3, giving keys 4 to
    // 6 and 8 to 10 and a total weight of 6000. The type none leaves the list empty.
    int32_t herbs = 0, mines = 0;
    if (v >= 1 && v <= 4) herbs = v;
    if (v >= 5 && v <= 8) mines = v - 4;
    if (v >= 9 && v <= 12) herbs = mines = v - 8;
    for (int32_t i = 0; i < herbs; ++i) propItemGroupInfo.propInfos.push_back({4 + i, 1000});
    for (int32_t i = 0; i < mines; ++i) propItemGroupInfo.propInfos.push_back({8 + i, 1000});
    for (const StagePropItemInfo& info : propItemGroupInfo.propInfos)
        propItemGroupInfo.totalSpawnProb += info.spawnProb;
}

engine::GameObject* UCE_Area_PropSpawner::SpawnObject_PropItem(engine::Vector2 position) {
    engine::Scene* scene = gameObject()->scene();
    if (!scene) return nullptr;
    engine::GameObject* go = BuildPropItemObject(*scene, nullptr, position);
    if (go) spawnedObjects.emplace_back(go);
    return go;
}

engine::Vector3 UCE_Area_PropSpawner::getRandomSpawnPosition(engine::Transform*) {
    const engine::Vector3 p = transform()->position();
    return {p.x + engine::Random::Range(0.0f, 10.0f), p.y + engine::Random::Range(0.0f, 10.0f), 0};
}

engine::Vector2 UCE_Area_PropSpawner::GetSpawnPos() { return engine::Vector2(getRandomSpawnPosition(nullptr)); }

}  // namespace game
