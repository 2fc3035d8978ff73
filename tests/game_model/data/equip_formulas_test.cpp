/*
 * Checks the static stat and price formulas for weapons, armor and costumes against hand-worked
 * tables, then the grade and tier helpers they share. For weapons and armor, a grade, tier and
 * level go in, an attach bonus comes out, and the has bonus is a small fraction of that attach
 * bonus, set by level. Costumes follow their own numbers. The formula tests need no loaded
 * content, while the text test at the end uses a fixture because it reads localized strings.
 */
#include <gtest/gtest.h>

#include "game/data/scriptable_costume.hpp"
#include "game/data/scriptable_equip.hpp"
#include "tests/game/data/data_fixture.hpp"

namespace {
using game::ScriptableArmor;
using game::ScriptableCostume;
using game::ScriptableEquip;
using game::ScriptableWeapon;
using game::StatValues;

// Grade and tier count from 0, so grade 6 is the seventh. Attack values are fractions added to a
// stat, and hasAttack is worked from attachAttack in the same row.
struct WeaponCase {
    int grade, tier, level;
    double attachAttack;
    float critical;
    double exp;
    int summonStones;
    double hasAttack;
};

// The attack rows fit a base times 1 + (level - 1) * 0.005. Up to grade 5 the base is (grade + 1)
// * 0.75 + (tier + 1) * 0.05, and from grade 6 it is (grade + 1) * 0.6 + (tier + 1). Grade 6, tier
// 2, level 200 gives (4.2 + 3) * 1.995 = 14.364. Summon stones do not grow steadily with grade:
// they climb to 40 at grade 6 and are 0 at grade 7.
TEST(EquipFormulas, WeaponAttachAndHasEffectsByGradeTierAndLevel) {
    const WeaponCase cases[] = {
        {0, 0, 1, 0.8, 0.01f, 0.0, 0, 0.008},
        {6, 2, 200, 14.364, 0.07f, 0.25, 40, 0.43092},
        {4, 1, 1, 3.85, 0.05f, 0.0, 5, 0.0385},
        {5, 0, 100, (6 * 0.75 + 0.05) * 1.495, 0.06f, 0.0, 15, 0.02 * (6 * 0.75 + 0.05) * 1.495},
        {6, 0, 1, 5.2, 0.07f, 0.1, 40, 0.052},
        {6, 1, 99, (7 * 0.6 + 2.0) * 1.49, 0.07f, 0.15, 40, 0.01 * (7 * 0.6 + 2.0) * 1.49},
        {7, 2, 1, 7.8, 0.08f, 0.25, 0, 0.078},
    };
    for (const WeaponCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << " tier " << c.tier << " level " << c.level);
        StatValues attach = ScriptableWeapon::GetAttachStat(c.grade, c.tier, c.level);
        EXPECT_NEAR(attach.attackPercent, c.attachAttack, 1e-9);
        EXPECT_FLOAT_EQ(attach.criticalProb, c.critical);
        // Looser than the attack check because the bonus is a float: 0.15f lies about 6e-9 from
        // the double 0.15, which a 1e-9 tolerance would reject.
        EXPECT_NEAR(attach.addExpPercent, c.exp, 1e-7);
        EXPECT_EQ(attach.addSummonStone, c.summonStones);
        EXPECT_EQ(attach.attack, 0);
        EXPECT_EQ(attach.healthMaxPercent, 0);
        StatValues has = ScriptableWeapon::GetHasStat(c.grade, c.tier, c.level);
        EXPECT_NEAR(has.attackPercent, c.hasAttack, 1e-9);
        EXPECT_EQ(has.criticalProb, 0);
        EXPECT_EQ(has.addSummonStone, 0);
    }
}

// The factor is (level / 100 + 1) * 0.01 in whole-number division, so it jumps at 100 and 200
// rather than rising smoothly. Levels 99 and 199 pin the last value before each jump.
TEST(EquipFormulas, HasFactorStepsEveryHundredLevels) {
    const struct {
        int level;
        double factor;
    } cases[] = {{1, 0.01}, {99, 0.01}, {100, 0.02}, {199, 0.02}, {200, 0.03}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Taking the attach value at the same level leaves only the factor under test, whatever
        // the attach formula itself yields.
        double attach = ScriptableWeapon::GetAttackPercent(2, 1, c.level);
        EXPECT_NEAR(ScriptableWeapon::GetHasStat(2, 1, c.level).attackPercent, c.factor * attach, 1e-12);
        double health = ScriptableArmor::GetHealthPercent(2, 1, c.level);
        EXPECT_NEAR(ScriptableArmor::GetHasStat(2, 1, c.level).healthMaxPercent, c.factor * health, 1e-12);
    }
}

struct ArmorCase {
    int grade, tier, level;
    double health, recovery, exp;
    int bonusSkillLevel;
};

// Up to grade 5, health is (grade + 1) + (tier + 1) * 0.05 and recovery is a fifth of it: grade 3,
// tier 2 gives 4.15 and 0.83. From grade 6 the two part ways, with grade 6, tier 0 giving 7.3 and
// 1.32. The skill bonus depends on grade alone and drops back to 0 at grade 7.
TEST(EquipFormulas, ArmorHealthRecoveryAndSkillBonus) {
    const ArmorCase cases[] = {
        {0, 0, 1, 1.05, 0.21, 0.0, 0}, {6, 0, 1, 7.3, 1.32, 0.1, 20}, {3, 2, 1, 4.15, 0.83, 0.0, 0},
        {4, 0, 1, 5.05, 1.01, 0.0, 5}, {5, 1, 1, 6.1, 1.22, 0.0, 10}, {6, 2, 200, 9.3 * 1.995, 1.72 * 1.995, 0.25, 20},
        {7, 1, 1, 9.2, 1.68, 0.15, 0},
    };
    for (const ArmorCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << " tier " << c.tier << " level " << c.level);
        StatValues attach = ScriptableArmor::GetAttachStat(c.grade, c.tier, c.level);
        EXPECT_NEAR(attach.healthMaxPercent, c.health, 1e-9);
        EXPECT_NEAR(attach.healthRecoveryPercent, c.recovery, 1e-9);
        EXPECT_NEAR(attach.addExpPercent, c.exp, 1e-7);
        EXPECT_EQ(attach.attackPercent, 0);
        EXPECT_EQ(attach.addSummonStone, 0);
        EXPECT_EQ(ScriptableArmor::GetBonusSkillLearnLevel(c.grade), c.bonusSkillLevel);
        StatValues has = ScriptableArmor::GetHasStat(c.grade, c.tier, c.level);
        // The division must stay in integers: level 200 gives 2 + 1 = 3, so k is 0.03, and level 1
        // gives 0.01.
        double k = (c.level / 100 + 1) * 0.01;
        EXPECT_NEAR(has.healthMaxPercent, k * c.health, 1e-9);
        EXPECT_NEAR(has.healthRecoveryPercent, k * c.recovery, 1e-9);
        EXPECT_EQ(has.addExpPercent, 0);
    }
}

// Prices are cut down to a whole number but never below 1. At grade 0, tier 0 the rows fit level *
// 0.35: level 199 gives 69.65, hence 69, and level 1 gives 0.35, raised to 1. Weapons and armor
// must agree on each row.
TEST(EquipFormulas, WeaponAndArmorLevelUpPrice) {
    const struct {
        int grade, tier, level;
        int64_t price;
    } cases[] = {
        {0, 0, 1, 1}, {0, 0, 2, 1}, {0, 0, 3, 1}, {0, 0, 199, 69}, {6, 2, 199, 491}, {3, 1, 50, 70}, {7, 2, 199, 561},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "grade " << c.grade << " tier " << c.tier << " level " << c.level);
        EXPECT_EQ(ScriptableWeapon::GetLevelUpPrice(c.grade, c.tier, c.level), c.price);
        EXPECT_EQ(ScriptableArmor::GetLevelUpPrice(c.grade, c.tier, c.level), c.price);
    }
}

TEST(EquipFormulas, CostumeStatsUseTheUnshiftedGrade) {
    StatValues attach = ScriptableCostume::GetAttachStat(3, 10);
    EXPECT_NEAR(attach.attackPercent, 0.16, 1e-12);
    EXPECT_NEAR(attach.healthMaxPercent, 0.32, 1e-12);
    // Costumes do not use the hundred-level factor. Here the has values are 0.04 of the attach
    // attack and 0.1 of the attach health, where a weapon of level 10 would keep 0.01.
    StatValues has = ScriptableCostume::GetHasStat(3, 10);
    EXPECT_NEAR(has.attackPercent, 0.0064, 1e-12);
    EXPECT_NEAR(has.healthMaxPercent, 0.032, 1e-12);
    StatValues zero = ScriptableCostume::GetAttachStat(0, 1);
    EXPECT_NEAR(zero.attackPercent, 0.01, 1e-12);
    EXPECT_NEAR(zero.healthMaxPercent, 0.002, 1e-12);
    EXPECT_EQ(zero.criticalProb, 0);
    EXPECT_EQ(zero.addExpPercent, 0);
}

// The rows fit level * 0.8 cut down to a whole number, with a floor of 1: level 99 gives 79.2,
// hence 79.
TEST(EquipFormulas, CostumeLevelUpPriceIgnoresGradeAndTier) {
    const struct {
        int level;
        int64_t price;
    } cases[] = {{1, 1}, {2, 1}, {5, 4}, {10, 8}, {99, 79}};
    for (const auto& c : cases)
        for (int grade : {0, 3, 7})
            for (int tier : {0, 2}) EXPECT_EQ(ScriptableCostume::GetLevelUpPrice(grade, tier, c.level), c.price);
}

// Exact float comparison works because the helper hands back the literals themselves. Tiers
// outside 0 to 2 give no bonus instead of failing, even at grade 6.
TEST(EquipFormulas, ExperienceBonusOnlyFromGradeSixWithAKnownTier) {
    EXPECT_EQ(ScriptableEquip::GetAddExpPercent(5, 2), 0.0f);
    EXPECT_EQ(ScriptableEquip::GetAddExpPercent(6, 0), 0.1f);
    EXPECT_EQ(ScriptableEquip::GetAddExpPercent(6, 1), 0.15f);
    EXPECT_EQ(ScriptableEquip::GetAddExpPercent(7, 2), 0.25f);
    EXPECT_EQ(ScriptableEquip::GetAddExpPercent(6, 3), 0.0f);
    EXPECT_EQ(ScriptableEquip::GetAddExpPercent(6, -1), 0.0f);
}

// Grades run from 0 to 7; 8 and -1 are the nearest values outside, and they must yield white
// rather than read past the colours.
TEST(EquipFormulas, GradeColoursWithWhiteOutsideTheGrades) {
    EXPECT_EQ(ScriptableEquip::GetGradeColor(0), engine::Color(158 / 255.0f, 158 / 255.0f, 158 / 255.0f, 1));
    EXPECT_EQ(ScriptableEquip::GetGradeColor(2), engine::Color(74 / 255.0f, 171 / 255.0f, 78 / 255.0f, 1));
    EXPECT_EQ(ScriptableEquip::GetGradeColor(7), engine::Color(1.0f, 0.0f, 0.498f, 1));
    EXPECT_EQ(ScriptableEquip::GetGradeColor(8), engine::Color::white());
    EXPECT_EQ(ScriptableEquip::GetGradeColor(-1), engine::Color::white());
}

class EquipTexts : public data_test::ShippedContent {};

TEST_F(EquipTexts, GradeAndTierTextsShowOneMore) {
    EXPECT_EQ(ScriptableEquip::GetGradeText(0), "1등급");
    EXPECT_EQ(ScriptableEquip::GetTierText(2), "3단계");
    // The Korean checks have to come before this switch, since the text helpers answer in the
    // language set at the time of the call.
    engine::Localization::SetLanguage("en", false);
    EXPECT_EQ(ScriptableEquip::GetGradeText(6), "Grade 7");
    EXPECT_EQ(ScriptableEquip::GetTierText(0), "Tier 1");
}

}  // namespace
