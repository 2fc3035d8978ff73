#pragma once

#include "game/dungeons/tables/scriptable_stage.hpp"
#include "game/monsters/monster_respawner.hpp"
#include "game/stage/spawners/uce_area_spawner.hpp"

namespace engine {
class CircleCollider2D;
}

namespace game {

class Monster;
struct CustomMonsterInfo;

// Keeps a group of monsters alive in a circle of a field: the field's list says which monsters and how likely,
// the spawner's group how many, how fast they return and how wide they spread. A dead monster comes back through
// its spawner as a freshly drawn variant at a freshly drawn point.
class UCE_Area_MobSpawner : public UCE_Area_Spawner, public MonsterRespawner {
public:
    static constexpr float RespawnTimeFactor = 2.5f;
    static constexpr float RetryDelay = 0.5f;

    bool isBoss = false;
    bool IsCenterSpawn = false;
    engine::Ref<engine::CircleCollider2D> collider;
    std::optional<StageMonsterGroupInfo> monsterGroupInfo;
    engine::Ref<engine::Transform> trans_editSpawner;
    std::vector<StageMonsterInfo> bossMonsterInfos;
    float bossRespawnTimeRate = 0;
    std::vector<engine::Ref<Monster>> spawnedMonsters;
    std::vector<engine::Ref<engine::GameObject>> bossObjects;
    std::vector<float> spawnTimers;
    float monsterRespawnTime = 0;
    int32_t monsterSpawnCount = 0;
    bool noRespawn = false;
    bool useBossTemplate = false;

    void Initialize(int32_t mapIndex) override;
    void ChangeSpawnerInfo(const std::vector<StageMonsterInfo>& monsterInfos, int32_t totalProb, int32_t mapIndex,
                           bool noRespawn_, bool useBossTemplate_);
    bool SpawnMonster(Monster* monster) override;
    const CustomMonsterInfo* GetRandomSpawnMonsterInfo();
    bool CanSpawnMonsterInfo(const StageMonsterInfo& info) const;
    void RefreshMonsterSpawnInfo();
    static float GetMonsterSpawnTime(float rate);
    static int32_t GetMonsterSpawnCount(float size, float countRate);
    void EditRespawn();

    void StartSpawning() override;
    engine::GameObject* SpawnObject(bool useBossTemplate_) override;
    engine::Vector3 getRandomSpawnPosition(engine::Transform* reference) override;
    engine::Vector2 GetSpawnPos() override;
    void StepFrame(float deltaTime) override;
    void Clear() override;

private:
    float AreaRadius() const;
};

}  // namespace game
