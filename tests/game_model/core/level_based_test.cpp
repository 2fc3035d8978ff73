/*
 * Checks values that grow with level: the base plus one bonus per level, with levels of zero or
 * below giving the bare base. The integer forms clamp to the limits of their type, and
 * GetStatBundle applies the same rule to a whole set of stats at one level.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/data/level_based_stat_info.hpp"

namespace {

using game::LevelBasedDouble;
using game::LevelBasedFloat;
using game::LevelBasedInt;
using game::LevelBasedLong;

TEST(LevelBasedValue, BaseBelowLevelOneThenOneBonusPerLevel) {
    struct Case {
        int level;
        double expected;
    };
    const LevelBasedDouble value{2.5, 0.5};
    // Level 1 already includes one bonus, 2.5 + 0.5 = 3.0, and level 200 gives 2.5 + 100 = 102.5.
    // Level -3 must not subtract anything.
    for (const Case& c : {Case{-3, 2.5}, Case{0, 2.5}, Case{1, 3.0}, Case{10, 7.5}, Case{200, 102.5}})
        EXPECT_DOUBLE_EQ(value.GetValue(c.level), c.expected) << "level " << c.level;
}

TEST(LevelBasedValue, IntegerAndFloatForms) {
    struct Case {
        int level;
        int32_t asInt;
        float asFloat;
    };
    const LevelBasedInt i{2, 3};
    const LevelBasedFloat f{0.1f, 0.01f};
    for (const Case& c : {Case{0, 2, 0.1f}, Case{1, 5, 0.11f}, Case{10, 32, 0.1f + 0.01f * 10.0f}}) {
        EXPECT_EQ(i.GetValue(c.level), c.asInt) << "level " << c.level;
        EXPECT_FLOAT_EQ(f.GetValue(c.level), c.asFloat) << "level " << c.level;
    }
}

TEST(LevelBasedValue, IntegerFormsSaturateInsteadOfOverflowing) {
    // INT32_MAX - 1 + 5 would pass the limit by 4 and is clamped. The outer parentheses keep the
    // commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((LevelBasedInt{INT32_MAX - 1, 1}.GetValue(5)), INT32_MAX);
    EXPECT_EQ((LevelBasedInt{0, -2000000000}.GetValue(2)), INT32_MIN);
    // The product, 6442450941, does not fit in 32 bits, so it has to be computed in 64.
    EXPECT_EQ((LevelBasedLong{0, 3}.GetValue(INT32_MAX)), 3LL * INT32_MAX);
    EXPECT_EQ((LevelBasedLong{INT64_MAX - 5, 1}.GetValue(10)), INT64_MAX);
    // Here the multiplication itself leaves the 64-bit range, before the base is added, so
    // clamping only the sum would come too late.
    EXPECT_EQ((LevelBasedLong{0, INT64_MIN / 2}.GetValue(3)), INT64_MIN);
}

TEST(LevelBasedValue, StatBundleTakesEveryFieldAtTheLevel) {
    game::LevelBasedStatInfo info;
    info.attackPercent = {0.1, 0.01};
    game::StatValues at5 = info.GetStatBundle(5);
    EXPECT_DOUBLE_EQ(at5.attackPercent, 0.15);
    // A stat that was never set stays at zero at any level.
    EXPECT_EQ(at5.attack, 0);

    info.attack = {1, 2};
    info.healthMax = {3, 4};
    info.healthRecovery = {5, 6};
    info.healthMaxPercent = {7, 8};
    info.healthRecoveryPercent = {9, 10};
    info.criticalProb = {0.5f, 0.25f};
    info.moveSpeedPercent = {1.5f, 0.5f};
    info.cooldownPercent = {2.5f, 0.5f};
    info.addExpPercent = {11, 12};
    info.addSummonStone = {13, 14};
    info.addElementRate = {3.5f, 0.5f};
    // At level 2 a pair {a, b} gives a + 2b, for example 13 + 2 * 14 = 41 summon stones. The pairs
    // are chosen so that all twelve results differ, which exposes a field filled from the wrong
    // source.
    game::StatValues b = info.GetStatBundle(2);
    EXPECT_DOUBLE_EQ(b.attack, 5);
    EXPECT_DOUBLE_EQ(b.attackPercent, 0.12);
    EXPECT_DOUBLE_EQ(b.healthMax, 11);
    EXPECT_DOUBLE_EQ(b.healthRecovery, 17);
    EXPECT_DOUBLE_EQ(b.healthMaxPercent, 23);
    EXPECT_DOUBLE_EQ(b.healthRecoveryPercent, 29);
    EXPECT_FLOAT_EQ(b.criticalProb, 1.0f);
    EXPECT_FLOAT_EQ(b.moveSpeedPercent, 2.5f);
    EXPECT_FLOAT_EQ(b.cooldownPercent, 3.5f);
    EXPECT_DOUBLE_EQ(b.addExpPercent, 35);
    EXPECT_EQ(b.addSummonStone, 41);
    EXPECT_FLOAT_EQ(b.addElementRate, 4.5f);

    game::StatValues base = info.GetStatBundle(0);
    EXPECT_DOUBLE_EQ(base.attack, 1);
    EXPECT_EQ(base.addSummonStone, 13);
}

}  // namespace
