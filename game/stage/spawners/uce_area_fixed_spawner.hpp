#pragma once

#include <vector>

#include "game/stage/spawners/uce_area_spawner.hpp"

namespace game {

class CitizenSpawner;
class Npc;

// A named NPC of a fixed spawner and the node that marks where it stands.
struct SpawnNpcSpawnInfo {
    int32_t intKey = 0;
    engine::Ref<engine::Transform> spawnPoint;
};

// Fills a town area when the local player walks in: named NPCs at fixed points and a crowd of citizens around
// the area's citizen spawners; all of it goes after two minutes away and comes anew at the next visit.
class UCE_Area_FixedSpawner : public UCE_Area_Spawner {
public:
    std::vector<SpawnNpcSpawnInfo> SpawnNpcSpawnInfos;
    std::vector<engine::Ref<CitizenSpawner>> CitizenSpawners;

    void StartSpawning() override;
    engine::GameObject* SpawnObject_NPC(bool isNpc, engine::Vector2 position) override;
    std::vector<Npc*> GetSpawnNpcs() const;
    // The share of each citizen spawner's crowd the performance option allows.
    static float CitizenCountFactor();
};

}  // namespace game
