#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/item_info.hpp"
#include "game/data/portal_info.hpp"
#include "game/data/sprite_ref.hpp"
#include "game/data/stage_type.hpp"

namespace game {

class ContentProblems;

// One monster of a field's spawn list with its weight in the spawners' weighted draw.
struct StageMonsterInfo {
    int32_t customMonsterIntKey = 0;
    bool onlyOneSpawn = false;
    int32_t spawnProb = 0;
};

// The spawn group of a mob spawner: how wide, how many and how fast.
struct StageMonsterGroupInfo {
    float spawnSizeRate = 1.0f;
    float spawnCountRate = 1.0f;
    float respawnTimeRate = 1.0f;
    std::vector<StageMonsterInfo> monsterInfos;
};

struct StageInfo {
    int32_t mapIndex = 0;
    std::vector<StageMonsterGroupInfo> spawnGroupInfos;
};

// One field or open-world place: its map, monsters, bosses, portals and entry rules.
struct StageFieldInfo {
    int32_t intKey = 0;
    StageType stageType = StageType::stage;
    int32_t mapIndex = 0;
    engine::Vector2 stagePos;
    int32_t monsterTotalProb = 0;
    std::vector<StageMonsterInfo> monsterInfos;
    int32_t bossTotalProb = 0;
    std::vector<StageMonsterInfo> bossInfos;
    bool useBossPrefab = false;
    std::vector<PortalInfo> portalInfos;
    int32_t minLevel = 0;
    int32_t missionKey = 0;
    bool disableRespawn = false;
    bool dropSummonStone = false;
    bool useChatPlayerField = false;
    // The field's shown name, in the content languages (the map's own name term stays the map's).
    std::string nameTerm;

    StageFieldInfo Clone() const { return *this; }
};

// The fixed reward of the prop boxes opened while the count lies in [minCount, maxCount].
struct FixedPropReward {
    int32_t index = 0;
    int32_t minCount = 0;
    int32_t maxCount = 0;
    std::vector<ScriptableItemAndAmount> rewards;
};

// The authored field records and the made-up records of dungeons, field dungeons and monster portals.
class ScriptableStage {
public:
    static constexpr const char* DataName = "ScriptableStage";
    static constexpr int32_t startDungeonIndex = 10000;
    static constexpr int32_t startFieldDungeonIntKey = 11000;
    static constexpr int32_t startMonsterPortalIntKey = 20000;
    static constexpr int32_t fieldDungeonDefaultFieldIntKey = 3;
    static constexpr int32_t monsterPortalDefaultFieldIntKey = 11;

    SpriteRef levelUpIcon;
    SpriteRef experienceIcon;
    SpriteRef statIcon;
    std::vector<StageInfo> stageInfos;
    std::vector<StageFieldInfo> fieldInfos;
    std::vector<FixedPropReward> fixedPropRewards;
    int32_t fixedPropRewardMaxCount = 0;

    // Loaded from "tables/ScriptableStage.json" on first use and kept.
    static ScriptableStage& Instance();
    static void SetInstanceForTests(std::unique_ptr<ScriptableStage> stage);
    static void ResetForTests();
    // Reads a stage table; rows with problems are left out and reported.
    static std::unique_ptr<ScriptableStage> Read(const std::string& file, ContentProblems& problems);

    // The record of a field key; made-up records are new copies on every call.
    std::optional<StageFieldInfo> GetFieldInfo(int32_t key) const;
    const std::vector<ScriptableItemAndAmount>* GetFixedPropRewards(int32_t count) const;

private:
    const StageFieldInfo* FindAuthored(int32_t key) const;
};

}  // namespace game
