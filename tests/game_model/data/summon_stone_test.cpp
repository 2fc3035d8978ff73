/*
 * Checks the chance that a summon stone catches a monster, and the difficulty band reported with
 * it through an output argument. A level part starts from 0.7 and a grade part may lower it;
 * custom grade and remaining health then scale the result, which is kept within 0 to 1. The tests
 * go from worked rows, through the cap on extra levels, to extreme input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/data/content_info.hpp"

namespace {

game::StoneContentItem Stone(int grade, float penalty, float benefit) {
    game::StoneContentItem s;
    s.grade = grade;
    s.levelPenaltyRate = penalty;
    s.levelBenefitRate = benefit;
    return s;
}

struct ChanceCase {
    const char* what;
    int stoneGrade;
    int characterLevel, extraLevels, monsterLevel, monsterGrade, customGrade;
    // Share of health left: 0.05 leaves the chance whole, 0.2 multiplies it by 0.8 and 0.5 by 0.3.
    float healthRate;
    float chance;
    // Bands run from 1 to 5 and rise with the chance, so 5 marks the easiest catch and 1 a chance
    // of 0.
    int difficulty;
};

// With a penalty of 0.05 and a benefit of 0.02 per level, character 10 against monster 12 gives
// 0.7 - 2 * 0.05 = 0.6. Character 50 against monster 40 gives 0.7 + 10 * 0.02 = 0.9.
TEST(SummonStoneChance, WorkedValuesAndDifficultyBands) {
    const ChanceCase cases[] = {
        {"level part only", 1, 10, 0, 12, 6, 0, 0.05f, 0.6f, 5},
        {"grade above the stone's reach", 1, 10, 0, 12, 9, 0, 0.05f, 0.3f, 4},
        {"healthy monster", 1, 10, 0, 12, 9, 0, 0.5f, 0.09f, 3},
        {"custom grade halves", 1, 10, 0, 12, 6, 1, 0.05f, 0.3f, 4},
        {"far above the thrower", 0, 10, 0, 40, 0, 0, 0.05f, 0.0f, 1},
        {"health between 0.1 and 0.4", 1, 10, 0, 12, 6, 0, 0.2f, 0.48f, 5},
        {"grade part cancels the level part", 0, 10, 0, 10, 10, 0, 0.05f, 0.0f, 1},
        {"at most 0.05", 0, 10, 0, 22, 3, 0, 0.5f, 0.03f, 2},
        {"below the thrower raises the chance", 2, 50, 0, 40, 0, 0, 0.05f, 0.9f, 5},
        {"clamped to 1", 2, 100, 0, 40, 0, 0, 0.05f, 1.0f, 5},
    };
    for (const ChanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        game::StoneContentItem stone = Stone(c.stoneGrade, 0.05f, 0.02f);
        int difficulty = -1;
        float chance = stone.GetSummonRate(c.characterLevel, c.extraLevels, c.monsterLevel, c.monsterGrade,
                                           c.customGrade, c.healthRate, difficulty);
        EXPECT_NEAR(chance, c.chance, 1e-5);
        EXPECT_EQ(difficulty, c.difficulty);
        EXPECT_GE(chance, 0.0f);
        EXPECT_LE(chance, 1.0f);
    }
}

TEST(SummonStoneChance, ExtraLevelsCountUpToLevel150) {
    game::StoneContentItem stone = Stone(10, 0.01f, 0.0f);
    // With a level benefit of 0 the chance only shows the effective level through the level penalty.
    EXPECT_FLOAT_EQ(stone.GetBaseSummonRate(150, 160, 0, 0), 0.7f - 0.01f * 10);
    int d = 0;
    // 149 + 5 stops at 150, ten levels below the monster, hence 0.6; an uncapped 154 would give
    // 0.64.
    float withExtra = stone.GetSummonRate(149, 5, 160, 0, 0, 0.0f, d);
    EXPECT_NEAR(withExtra, 0.6f, 1e-6);
    float high = stone.GetSummonRate(200, 5, 210, 0, 0, 0.0f, d);
    EXPECT_NEAR(high, 0.6f, 1e-6) << "a level of 150 or more is used as it is, without the extra levels";
    float capped = stone.GetSummonRate(100, 500, 160, 0, 0, 0.0f, d);
    EXPECT_NEAR(capped, 0.6f, 1e-6);
}

TEST(SummonStoneChance, ExtremeInputsStayInsideZeroToOne) {
    game::StoneContentItem stone = Stone(0, 0.05f, 0.02f);
    const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    int levels[] = {small, -5, 0, 150, big};
    for (int character : levels)
        for (int monster : levels) {
            // Starts outside the valid bands, so a call that left it unset would fail the checks
            // below.
            int d = 0;
            float chance = stone.GetSummonRate(character, 3, monster, 2, 0, nan, d);
            // Both comparisons are false for NaN, so a NaN health rate leaking into the result
            // fails here. The level pairs also include differences too large for an int, such as
            // the largest minus the smallest.
            EXPECT_TRUE(chance >= 0.0f && chance <= 1.0f) << character << " vs " << monster;
            EXPECT_GE(d, 1);
            EXPECT_LE(d, 5);
        }
}

}  // namespace
