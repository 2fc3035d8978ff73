/*
 * Computes what equipment gives and costs from its grade, tier and level. The static formulas read
 * coefficients shared by a whole equipment table, while the info records only pass in their own
 * grade and tier and add no arithmetic. Weapons and armor share the growth, ownership and price
 * helpers; costumes use a simpler linear formula. Values while owned are derived from the values
 * while equipped, so a change to an equipped formula moves both. The costume animation choices at
 * the end map authored indices to attack animations.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"

namespace game {
namespace {

// Growth of the attach formulas with the enchant level.
double LevelFactor(int32_t level) { return 1.0 + (static_cast<double>(level) - 1.0) * 0.005; }

// Share of the attach values that owning gives: 0.01 per started hundred levels.
double HasFactor(int32_t level, int32_t levelsPerStep, double valuePerStep) {
    // Integer division makes this a staircase: with 100 levels per step and 0.01 per step, levels
    // 0 to 99 give 0.01 and level 100 gives 0.02. levelsPerStep must not be zero.
    return static_cast<double>(level / levelsPerStep + 1) * valuePerStep;
}

int64_t EquipLevelUpPrice(int32_t grade, int32_t tier, int32_t level, float levelPriceValue) {
    // Grade weighs far more than tier: one grade adds 35, one tier adds 1. Grade 2, tier 1 gives
    // (2 * 5 + 5) * 7 + 1 = 106, so level 10 with a price value of 1 costs 1060.
    float s = static_cast<float>((grade * 5 + 5) * 7 + tier);
    float p = static_cast<float>(level) * levelPriceValue * s;
    // The floor of 1 keeps a level-up from being free, for instance at level 0 or with a very
    // small price value.
    return std::max<int64_t>(1, engine::FloorToInt64(p));
}

}  // namespace

std::string ScriptableEquip::GetGradeText(int32_t grade) {
    // Widened before adding 1, so the sum cannot overflow 32 bits; the stored grade counts from 0,
    // the shown one from 1.
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Grade_01"), static_cast<int64_t>(grade) + 1);
}

std::string ScriptableEquip::GetTierText(int32_t tier) {
    return engine::Format(GameUtil::GetLocalizedText("UIConst_Tier_01"), static_cast<int64_t>(tier) + 1);
}

engine::Color ScriptableEquip::GetGradeColor(int32_t grade) {
    switch (grade) {
        case 0:
            return engine::Color::FromRGBA32(158, 158, 158);
        case 1:
            return engine::Color::FromRGBA32(245, 245, 245);
        case 2:
            return engine::Color::FromRGBA32(74, 171, 78);
        case 3:
            return engine::Color::FromRGBA32(37, 138, 218);
        case 4:
            return engine::Color::FromRGBA32(148, 56, 189);
        case 5:
            return engine::Color::FromRGBA32(197, 62, 48);
        case 6:
            return engine::Color::FromRGBA32(235, 169, 23);
        case 7:
            return engine::Color(1.0f, 0.0f, 0.498f, 1.0f);
        default:
            return engine::Color::white();
    }
}

// Only grades 6 and up give bonus experience, and there the tier alone decides: grade 6 or 7 at
// tier 1 gives 0.15. A tier outside 0..2 gives none.
float ScriptableEquip::GetAddExpPercent(int32_t grade, int32_t tier) {
    if (grade < 6) return 0.0f;
    switch (tier) {
        case 0:
            return 0.1f;
        case 1:
            return 0.15f;
        case 2:
            return 0.25f;
        default:
            return 0.0f;
    }
}

double ScriptableWeapon::GetAttackPercent(int32_t grade, int32_t tier, int32_t level) {
    // Counting from 1 lets grade 0 and tier 0 still contribute one share of their coefficients.
    double g = static_cast<double>(grade) + 1.0, t = static_cast<double>(tier) + 1.0;
    // From grade 6 on, a second pair of coefficients applies to the whole grade and tier, not just
    // to the part above 5, so the curve can jump there.
    double base = grade < 6 ? g * attachAttackGradeValue + t * attachAttackTierValue
                            : g * attachAttackGradeValue_2 + t * attachAttackTierValue_2;
    // Level 1 leaves the base as it is and level 21 multiplies it by 1.1, since each further level
    // adds 0.005 of the base, without compounding.
    return base * LevelFactor(level);
}

StatValues ScriptableWeapon::GetAttachStat(int32_t grade, int32_t tier, int32_t level) {
    StatValues s;
    s.attackPercent = GetAttackPercent(grade, tier, level);
    s.criticalProb = static_cast<float>(grade + 1) * attachCriticalPropGradeValue;
    s.addExpPercent = GetAddExpPercent(grade, tier);
    // Matches single grades rather than a threshold, so a grade not listed here, 7 included, gives
    // no summon stones.
    switch (grade) {
        case 4:
            s.addSummonStone = 5;
            break;
        case 5:
            s.addSummonStone = 15;
            break;
        case 6:
            s.addSummonStone = 40;
            break;
        default:
            s.addSummonStone = 0;
            break;
    }
    return s;
}

StatValues ScriptableWeapon::GetHasStat(int32_t grade, int32_t tier, int32_t level) {
    StatValues s;
    // The level counts twice: through the step factor and through the growth inside
    // GetAttackPercent. With steps of 100 levels worth 0.01, level 100 gives 0.02 * 1.495 of the
    // base. The critical, experience and summon stone bonuses are not set here, so they come only
    // with equipping.
    s.attackPercent = HasFactor(level, hasWeaponLevelValue, hasWeaponValue) * GetAttackPercent(grade, tier, level);
    return s;
}

int64_t ScriptableWeapon::GetLevelUpPrice(int32_t grade, int32_t tier, int32_t level) {
    return EquipLevelUpPrice(grade, tier, level, levelPriceValue);
}

double ScriptableArmor::GetHealthPercent(int32_t grade, int32_t tier, int32_t level) {
    double g = static_cast<double>(grade) + 1.0, t = static_cast<double>(tier) + 1.0;
    // Same shape as the weapon's attack formula, with the same switch of coefficients at grade 6.
    double base = grade < 6 ? g * attachHealthGradeValue + t * attachHealthTierValue
                            : g * attachHealthGradeValue_2 + t * attachHealthTierValue_2;
    return base * LevelFactor(level);
}

double ScriptableArmor::GetRecoveryPercent(int32_t grade, int32_t tier, int32_t level) {
    double g = static_cast<double>(grade) + 1.0, t = static_cast<double>(tier) + 1.0;
    double base = grade < 6 ? g * attachRecoveryGradeValue + t * attachRecoveryTierValue
                            : g * attachRecoveryGradeValue_2 + t * attachRecoveryTierValue_2;
    return base * LevelFactor(level);
}

StatValues ScriptableArmor::GetAttachStat(int32_t grade, int32_t tier, int32_t level) {
    StatValues s;
    s.healthMaxPercent = GetHealthPercent(grade, tier, level);
    s.healthRecoveryPercent = GetRecoveryPercent(grade, tier, level);
    s.addExpPercent = GetAddExpPercent(grade, tier);
    return s;
}

StatValues ScriptableArmor::GetHasStat(int32_t grade, int32_t tier, int32_t level) {
    // One factor serves both stats, so health and recovery pass their ownership steps at the same
    // levels.
    double k = HasFactor(level, hasArmorLevelValue, hasArmorValue);
    StatValues s;
    s.healthMaxPercent = k * GetHealthPercent(grade, tier, level);
    s.healthRecoveryPercent = k * GetRecoveryPercent(grade, tier, level);
    return s;
}

int32_t ScriptableArmor::GetBonusSkillLearnLevel(int32_t grade) {
    switch (grade) {
        case 4:
            return 5;
        case 5:
            return 10;
        case 6:
            return 20;
        default:
            return 0;
    }
}

int64_t ScriptableArmor::GetLevelUpPrice(int32_t grade, int32_t tier, int32_t level) {
    return EquipLevelUpPrice(grade, tier, level, levelPriceValue);
}

StatValues ScriptableCostume::GetAttachStat(int32_t grade, int32_t level) {
    StatValues s;
    // Grade and level enter as they are, without the added 1 of weapons and armor: grade 0 adds
    // nothing, and growth is a fixed amount per level whatever the grade.
    s.attackPercent = grade * attachAttachGradeValue + level * attachAttachLevelValue;
    s.healthMaxPercent = grade * attachHealthGradeValue + level * attachHealthLevelValue;
    return s;
}

StatValues ScriptableCostume::GetHasStat(int32_t grade, int32_t level) {
    StatValues s;
    // Repeats the sums of GetAttachStat and scales them by fixed shares, with no level steps; a
    // change to one method's sums has to be made in the other too.
    s.attackPercent = (grade * attachAttachGradeValue + level * attachAttachLevelValue) * hasAttachValue;
    s.healthMaxPercent = (grade * attachHealthGradeValue + level * attachHealthLevelValue) * hasHealthValue;
    return s;
}

// Grade and tier are accepted but not used: the price rises with the level alone, times two
// table-wide coefficients, and is at least 1.
int64_t ScriptableCostume::GetLevelUpPrice(int32_t, int32_t, int32_t level) {
    float p = static_cast<float>(level) * levelPriceValue * gradePriceValue;
    return std::max<int64_t>(1, engine::FloorToInt64(p));
}

// An empty result means the kind has no formula, which differs from a StatValues whose values are
// all zero.
std::optional<StatValues> EquipInfo::GetAttachStat(int32_t) const { return std::nullopt; }
std::optional<StatValues> EquipInfo::GetHasStat(int32_t) const { return std::nullopt; }

std::optional<StatValues> WeaponInfo::GetAttachStat(int32_t level) const {
    return ScriptableWeapon::GetAttachStat(grade, tier, level);
}
std::optional<StatValues> WeaponInfo::GetHasStat(int32_t level) const {
    return ScriptableWeapon::GetHasStat(grade, tier, level);
}

std::optional<StatValues> ArmorInfo::GetAttachStat(int32_t level) const {
    return ScriptableArmor::GetAttachStat(grade, tier, level);
}
std::optional<StatValues> ArmorInfo::GetHasStat(int32_t level) const {
    return ScriptableArmor::GetHasStat(grade, tier, level);
}
int32_t ArmorInfo::GetBonusSkillLearnLevel() const { return ScriptableArmor::GetBonusSkillLearnLevel(grade); }

std::optional<StatValues> CostumeInfo::GetAttachStat(int32_t level) const {
    return ScriptableCostume::GetAttachStat(grade, level);
}
std::optional<StatValues> CostumeInfo::GetHasStat(int32_t level) const {
    return ScriptableCostume::GetHasStat(grade, level);
}

AnimationType CostumeInfo::PropAttackAnimationType() const {
    switch (propAttackAnimationIndex) {
        case 2:
            return AnimationType::attack2;
        case 3:
            return AnimationType::attack3;
        default:
            return AnimationType::attack1;
    }
}

// Unlike the prop attack, which falls back to attack1, an index outside 1..3 keeps the animation
// the caller passed in.
AnimationType CostumeInfo::SummonStoneSkillAnimationType(AnimationType skillOwn) const {
    switch (summonStoneSkillAnimationIndex) {
        case 1:
            return AnimationType::attack1;
        case 2:
            return AnimationType::attack2;
        case 3:
            return AnimationType::attack3;
        default:
            return skillOwn;
    }
}

}  // namespace game
