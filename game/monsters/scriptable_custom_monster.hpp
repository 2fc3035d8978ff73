#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/item_info.hpp"
#include "game/monsters/scriptable_monster.hpp"

namespace game {

class ContentProblems;

// How strong one appearance of a base monster is: its level, grade, multipliers, skill use, speech and drops.
struct CustomMonsterInfo {
    int32_t intKey = 0;
    int32_t monsterIntKey = 0;
    bool overrideMonsterSpeech = false;
    int32_t level = 0;
    int32_t grade = 0;
    float attackRate = 0;
    float healthRate = 0;
    float editHealthRate = 0;
    bool isRedMob = false;
    bool useAllSkill = false;
    bool ignoreSkillLevel = false;
    // Shared between a record and its copies; null for none.
    std::shared_ptr<const std::vector<MonsterDropInfo>> dropInfos;

    // Keys up to 9999: the text of "CustomMonster_Name_<intKey>"; above, the base monster's display name.
    std::string GetName() const;
    std::string GetPortalName() const;
    static std::string GetPortalName(const std::string& nameTerm);
    // A copy of every field; the drop rows stay shared.
    CustomMonsterInfo Clone() const { return *this; }
};

// The loot of a monster-portal boss per level.
struct MonsterPortalBossDropInfo {
    int32_t itemIntKey;
    float amountPerLevel;
    int32_t baseAmount;
    int32_t maxAmount;
    int32_t GetAmount(int32_t level) const;
};

// The custom monster table: authored records below 10000, and the records of field dungeon floors (10000),
// summon dungeon stages (20000) and monster-portal bosses (30000) made from their key on first request.
class ScriptableCustomMonster {
public:
    static constexpr std::string_view DataName = "ScriptableCustomMonster";
    static constexpr int32_t startDungeonCustomMonsterIntKey = 10000;
    static constexpr int32_t startFieldDungeonCustomMonsterIntKey = 10000;
    static constexpr int32_t startSummonDungeonCustomMonsterIntKey = 20000;
    static constexpr int32_t startMonsterPortalBossCustomMonsterIntKey = 30000;
    static constexpr int32_t monsterPortalBossTemplateIntKey = 284;
    static constexpr int32_t fieldDungeonPlusLevel = 10;
    static constexpr float startAtkValue = 1.0f;
    static constexpr float levelAtkValue = 0.008f;
    static constexpr float redMobAtkRate = 0.8f;
    static constexpr float healthMinLevel = 10.0f;
    static constexpr float startHealthValue = 0.2f;
    static constexpr float levelHealthValue = 0.0009f;
    static const std::array<MonsterPortalBossDropInfo, 6> monsterPortalBossDropInfos;

    std::vector<CustomMonsterInfo> customMonsterInfos;
    std::unordered_map<int32_t, CustomMonsterInfo> dict;

    static ScriptableCustomMonster& Instance();
    const CustomMonsterInfo* GetCustomMonsterInfo(int32_t index) const;
    const CustomMonsterInfo* GetCustomMonster(int32_t key) const { return GetCustomMonsterInfo(key); }
    static std::unique_ptr<ScriptableCustomMonster> Load(ContentProblems& problems);
    void BuildDictionary();
    // The shared record of a key, made and kept on first request for generated keys; null when there is none.
    const CustomMonsterInfo* GetCustomMonsterInfo(int32_t key);
    std::unique_ptr<CustomMonsterInfo> GetCustomMonsterInfoCopy(int32_t key);
    const CustomMonsterInfo* GetCustomMonster(int32_t key) { return GetCustomMonsterInfo(key); }
    static float GetAttackRate(int32_t level, float editRate, bool isRedMob);
    static float GetHealthRate(int32_t level, float editRate);
    static int32_t GetFieldDungeonLevel(int32_t floor) { return floor * 2 + 120; }
    static int32_t GetFieldDungeonMonsterKey(int32_t floor) { return floor % 100 + 1; }
    static int32_t GetFieldDungeonCustomMonsterKey(int32_t floor) { return floor + 10000; }
    // The summon dungeon's stage monsters: the level and the template monster of a stage (four templates apart).
    static constexpr int32_t summonDungeonMonsterGap = 4;
    static int32_t GetSummonDungeonLevel(int32_t stage) { return 10 * stage + 10; }
    static int32_t GetSummonDungeonMonsterKey(int32_t stage) { return summonDungeonMonsterGap * stage + 1; }
    static bool CanEnterFieldDungeon(int32_t floor, int32_t playerLevel) {
        return playerLevel + fieldDungeonPlusLevel >= GetFieldDungeonLevel(floor);
    }
    // A new portal record per call; null when the table has no record for the index.
    std::unique_ptr<MonsterPortalItemInfo> GetMonsterPortalItemInfo(int32_t index);

    static void ResetForTests();
};

}  // namespace game
