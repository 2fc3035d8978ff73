#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/item_info.hpp"
#include "game/dungeons/tables/scriptable_dungeon_base.hpp"
#include "game/monsters/scriptable_custom_monster.hpp"

namespace game {

struct CustomMonsterInfo;
struct MonsterInfo;

// One offer of the summon dungeon shop: its price in summon dungeon items and what one purchase gives.
struct DungeonShopInfo {
    int32_t price = 0;
    ScriptableItemAndAmount item;
};

// The summon dungeon: a tower of 24 floors, one boss each. Everything about a floor follows from its number.
class ScriptableDungeonSummon : public ScriptableDungeonBase {
public:
    static constexpr const char* DataName = "Dungeons/dungeon_summon";
    static constexpr int32_t monsterGap = ScriptableCustomMonster::summonDungeonMonsterGap;
    static constexpr int32_t maxFloor = 24;
    static constexpr int32_t gemBaseValue = 50;
    static constexpr int32_t gemFloorValue = 5;
    static constexpr int32_t gemMaxValue = 110;
    static constexpr int32_t dungeonItemBaseValue = 5;
    static constexpr double dungeonItemFloorValue = 0.5;
    static constexpr int32_t dungeonItemMaxValue = 17;
    static constexpr int32_t floorCustomMonsterStart = 20000;

    SpriteRef summonDungeonItemIcon;

    static const ScriptableDungeonSummon* Instance();
    static const std::vector<DungeonShopInfo>& dungeonShopInfos();

    static int32_t GetFloorLevel(int32_t floor) { return ScriptableCustomMonster::GetSummonDungeonLevel(floor); }
    static int32_t GetFloorMonsterKey(int32_t floor) {
        return ScriptableCustomMonster::GetSummonDungeonMonsterKey(floor);
    }
    static const MonsterInfo* GetFloorMonsterInfo(int32_t floor);
    static const CustomMonsterInfo* GetFloorCustomMonster(int32_t floor);
    static std::string GetFloorTitle(int32_t floor);
    static std::string GetResultText(int32_t floor, bool cleared);
    static std::vector<ScriptableItemAndAmount> GetFloorRewards(int32_t floor);
    static int32_t GetFloorDungeonItemCount(int32_t floor);
    static std::string GetDungeonItemName();
};

// One season ranking reward row: a rank row (percent 0) or a percentage row (rank 0).
struct DungeonDamageRaceRewardInfo {
    int32_t rank = 0;
    float percent = 0;
    int32_t reward = 0;
};

// The player's place in a server ranking.
struct MyRaceRankingInfo {
    float percent = 100;
    int32_t rank = -1;
    int32_t totalCount = 0;
};

// The damage race: an endless ladder of boss floors, the placement rewards of one race and the season rewards.
class ScriptableDungeonDamageRace : public ScriptableDungeonBase {
public:
    static constexpr const char* DataName = "Dungeons/dungeon_damage_race";
    static constexpr int32_t maxRankReward = 20;
    static constexpr int32_t monsterCustomKey = 246;
    static constexpr std::array<int32_t, 10> ingameReward{20, 18, 16, 15, 10, 8, 7, 5, 4, 3};

    std::vector<DungeonDamageRaceRewardInfo> rankRewardInfos;

    static const ScriptableDungeonDamageRace* Instance();

    static double GetBossHealth(int32_t floor);
    static int32_t GetIngameReward(int32_t placement);
    static std::string GetIngameRankText(int32_t placement);
    // A player without a rank, or without any ranking answer, counts as the lowest place (100 %).
    int32_t GetRankReward(const MyRaceRankingInfo* info) const;
    static std::string GetRankText(const MyRaceRankingInfo* info);
    static std::string GetResultText();
    // The position p used by the reward and the text; nullopt where the rank rows decide.
    static float GetRankPosition(const MyRaceRankingInfo* info);
};

// One trainer: the strength of its formation and the custom monster in each cell of a 3 x 3 grid.
struct DungeonTowerInfo {
    float power = 1;
    std::vector<int32_t> groupInfo;
    std::vector<ScriptableItemAndAmount> rewardInfos;
};

// The trainer ladder: beating trainer i raises the tamer's grade to i + 1.
class ScriptableDungeonTrainer : public ScriptableDungeonBase {
public:
    static constexpr const char* DataName = "Dungeons/dungeon_trainer";
    static constexpr float pivotDistanceX = 4;
    static constexpr float pivotDistanceY = 4;
    static constexpr int32_t rewardGem = 100;

    std::vector<SpriteRef> itemIcons;
    std::vector<DungeonTowerInfo> infos;

    static const ScriptableDungeonTrainer* Instance();

    const DungeonTowerInfo* GetTrainerInfo(int32_t index) const;
    static engine::Vector2 GetCellOffset(int32_t cell);
    static std::string GetTrainerName(int32_t index);
    static std::string GetTrainerItemName(int32_t index);
    static std::string GetTrainerItemDesc();
    static std::string GetResultText(int32_t index, bool beaten);
};

struct DungeonPvpRewardInfo {
    int32_t rank = 0;
    int32_t reward = 0;
};

// The PvP dungeon: the ruby of a match and the season rank rewards.
class ScriptableDungeonPvp : public ScriptableDungeonBase {
public:
    static constexpr const char* DataName = "Dungeons/dungeon_pvp";
    static constexpr int32_t winReward = 100;
    static constexpr int32_t loseReward = 50;

    std::vector<DungeonPvpRewardInfo> rankRewardInfos;

    static const ScriptableDungeonPvp* Instance();

    static std::string GetRewardText(bool won);
    static std::string GetResultText(bool won, float share);
};

}  // namespace game
