/*
 * Declares the weapon and armour tables and the base they share. Each table keeps its entries
 * twice: a vector in progression order, and a dict by index that shares ownership of the same
 * objects. Changing the vector does not touch the dict, so BuildDictionary has to run after such a
 * change and before a lookup by index. Instance gives the one loaded table. The stat and price
 * functions are static and take grade, tier and level as numbers, so a caller needs no entry to
 * ask for them.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "game/data/equip_info.hpp"
#include "game/data/item_info.hpp"
#include "game/data/stat_values.hpp"

namespace game {

class ContentProblems;

// Base of the weapon, armour and costume tables: presentation and the formulas shared by grade and tier.
class ScriptableEquip : public ScriptableObjectNonAlloc {
public:
    static constexpr int32_t mixAmount = 5;

    // The table's entries in progression order; empty for a value other than the three kinds.
    static std::vector<const EquipInfo*> GetEquipInfos(EquipType equipType);

    // "UIConst_Grade_01" formatted with grade + 1.
    static std::string GetGradeText(int32_t grade);
    // "UIConst_Tier_01" formatted with tier + 1.
    static std::string GetTierText(int32_t tier);
    // The grade's colour; white outside 0..7.
    static engine::Color GetGradeColor(int32_t grade);
    // 0.1, 0.15 or 0.25 for tiers 0..2 from grade 6 up; 0 otherwise.
    static float GetAddExpPercent(int32_t grade, int32_t tier);
};

class ScriptableWeapon : public ScriptableEquip {
public:
    static constexpr std::string_view DataName = "ScriptableWeapon";

    static constexpr int32_t maxLevel = 200;
    static constexpr int32_t needResetRuby = 100;
    static constexpr double attachAttackGradeValue = 0.75;
    static constexpr double attachAttackTierValue = 0.05;
    static constexpr double attachAttackGradeValue_2 = 0.6;
    static constexpr double attachAttackTierValue_2 = 1.0;
    static constexpr double attachAttackLevelValue = 0.005;
    static constexpr float attachCriticalPropGradeValue = 0.01f;
    static constexpr int32_t hasWeaponLevelValue = 100;
    static constexpr double hasWeaponValue = 0.01;
    static constexpr float levelPriceValue = 0.01f;

    // GetEquipInfos hands out raw pointers to these entries in this order; they stay valid only
    // while the table or another shared owner keeps the entry.
    std::vector<std::shared_ptr<const WeaponInfo>> weaponInfos;
    // Keyed by intKey. If two weapons carry the same key, the earlier one in weaponInfos is found
    // here, though the vector still lists both.
    std::unordered_map<int32_t, std::shared_ptr<const WeaponInfo>> dict;

    // The first call loads the table. References taken from it dangle after ResetForTests.
    static ScriptableWeapon& Instance();
    // Null (logged once per index) when no weapon has the index.
    const WeaponInfo* GetWeaponInfo(int32_t index) const;
    // Same lookup as GetWeaponInfo, but the caller becomes a co-owner, so the entry survives a
    // ResetForTests.
    std::shared_ptr<const WeaponInfo> GetWeaponInfoShared(int32_t index) const;
    // Starts from an empty dict, so it may be run again; each pointer in weaponInfos must be
    // non-null, because its key is read.
    void BuildDictionary();

    static double GetAttackPercent(int32_t grade, int32_t tier, int32_t level);
    static StatValues GetAttachStat(int32_t grade, int32_t tier, int32_t level);
    static StatValues GetHasStat(int32_t grade, int32_t tier, int32_t level);
    // Enchant stones from level to level + 1.
    static int64_t GetLevelUpPrice(int32_t grade, int32_t tier, int32_t level);

    // May return null; Instance then keeps an empty table in its place.
    static std::unique_ptr<ScriptableWeapon> Load(ContentProblems& problems);
    static void ResetForTests();
};

class ScriptableArmor : public ScriptableEquip {
public:
    static constexpr std::string_view DataName = "ScriptableArmor";

    static constexpr int32_t maxLevel = 200;
    static constexpr double attachHealthGradeValue = 1.0;
    static constexpr double attachHealthTierValue = 0.05;
    static constexpr double attachHealthGradeValue_2 = 0.9;
    static constexpr double attachHealthTierValue_2 = 1.0;
    static constexpr double attachHealthLevelValue = 0.005;
    static constexpr double attachRecoveryGradeValue = 0.2;
    static constexpr double attachRecoveryTierValue = 0.01;
    static constexpr double attachRecoveryGradeValue_2 = 0.16;
    static constexpr double attachRecoveryTierValue_2 = 0.2;
    static constexpr double attachRecoveryLevelValue = 0.005;
    static constexpr int32_t hasArmorLevelValue = 100;
    static constexpr double hasArmorValue = 0.01;
    static constexpr float levelPriceValue = 0.01f;

    std::vector<std::shared_ptr<const ArmorInfo>> armorInfos;
    // Follows the same rule as the weapon dict: the first entry with a key wins.
    std::unordered_map<int32_t, std::shared_ptr<const ArmorInfo>> dict;

    static ScriptableArmor& Instance();
    // Null when no armour has the index; the first miss of each index is logged.
    const ArmorInfo* GetArmorInfo(int32_t index) const;
    std::shared_ptr<const ArmorInfo> GetArmorInfoShared(int32_t index) const;
    void BuildDictionary();

    static double GetHealthPercent(int32_t grade, int32_t tier, int32_t level);
    static double GetRecoveryPercent(int32_t grade, int32_t tier, int32_t level);
    static StatValues GetAttachStat(int32_t grade, int32_t tier, int32_t level);
    static StatValues GetHasStat(int32_t grade, int32_t tier, int32_t level);
    static int32_t GetBonusSkillLearnLevel(int32_t grade);
    static int64_t GetLevelUpPrice(int32_t grade, int32_t tier, int32_t level);

    static std::unique_ptr<ScriptableArmor> Load(ContentProblems& problems);
    static void ResetForTests();
};

}  // namespace game
