#pragma once

#include <cstdint>
#include <vector>

#include "game/props/prop_item_respawner.hpp"
#include "game/stage/spawners/uce_area_spawner.hpp"

namespace game {

class PropItem;

enum class MapPropType : int32_t {
    none = 0,
    onlyHerb_1,
    onlyHerb_2,
    onlyHerb_3,
    onlyHerb_4,
    onlyMine_1,
    onlyMine_2,
    onlyMine_3,
    onlyMine_4,
    all_1,
    all_2,
    all_3,
    all_4,
};

struct StagePropItemInfo {
    int32_t monsterItemIntKey = 0;
    int32_t spawnProb = 0;
};

struct StagePropItemGroupInfo {
    int32_t spawnCount = 0;
    float respawnTime = 0;
    int32_t totalSpawnProb = 0;
    std::vector<StagePropItemInfo> propInfos;
};

// Scatters gatherable item props over a 10 by 10 square whose lower-left corner is the spawner's position. The
// map switches it on and off (no collider); a gathered prop comes back through it as a freshly drawn kind.
class UCE_Area_PropSpawner : public UCE_Area_Spawner, public PropItemRespawner {
public:
    MapPropType mapPropType = MapPropType::none;
    StagePropItemGroupInfo propItemGroupInfo;
    std::vector<float> spawnTimers;

    void Initialize(int32_t mapIndex) override;
    void OnEnter();
    void OnExit();
    void StartSpawning() override;
    bool SpawnPropItem(PropItem* item) override;
    const StagePropItemInfo* GetRandomSpawnPropItemInfo() const;
    void SetMapPropType(MapPropType type);
    engine::GameObject* SpawnObject_PropItem(engine::Vector2 position) override;
    engine::Vector3 getRandomSpawnPosition(engine::Transform* reference) override;
    engine::Vector2 GetSpawnPos() override;
    void StepFrame(float deltaTime) override;

protected:
    bool UsesCollisionPresence() const override { return false; }
};

}  // namespace game
