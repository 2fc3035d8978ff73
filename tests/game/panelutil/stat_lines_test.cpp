/*
 * Checks the name and value texts that stat records turn into for display. GetStatLines is given
 * one record, perhaps the next level's record and a skill level bonus; GetLevelStatLines first
 * works out the records from a level. Expected names come from the same localized terms the code
 * uses, while the numbers are written out to pin their format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/game_util.hpp"
#include "game/data/level_based_stat_info.hpp"
#include "game/data/stat_values.hpp"
#include "game/panel/ui/util/ui_utility.hpp"

using namespace game;

namespace {

std::string Name(const char* term) { return GameUtil::GetLocalizedText(term); }
// Next("12", "15") gives "12 > <color=#FFBB00>15</color>": the value now, then the next one in
// colour.
std::string Next(const std::string& now, const std::string& next) {
    return now + " > <color=#FFBB00>" + next + "</color>";
}

class StatLinesTest : public ::testing::Test {
protected:
    // GameUtil keeps static state, so it is reset on both sides of a test.
    StatLinesTest() { GameUtil::ResetForTests(); }
    ~StatLinesTest() override { GameUtil::ResetForTests(); }
};

TEST_F(StatLinesTest, EachFieldAboveZeroGivesItsLineInItsFormat) {
    struct Case {
        const char* what;
        StatValues current;
        std::vector<StatLine> lines;
    };
    // Makes a record with a single field set, chosen by a pointer to member, so a line in the
    // result can only come from that field.
    auto With = [](auto field, auto value) {
        StatValues s;
        s.*field = value;
        return s;
    };
    // Plain stats drop needless decimals (12.0 gives "12"). Shares are multiplied by 100 and
    // mostly keep two decimals (0.05 gives "5.00%"), but move speed and cooldown drop them (0.1
    // gives "10%", 0.075 gives "7.5%"). A summon stone bonus gives three lines with the number
    // only on the first. Zero and negative values give no line.
    const std::vector<Case> cases = {
        {"attack", With(&StatValues::attack, 12.0), {{Name("UIConst_StatSlot_1"), "12"}}},
        {"fractional attack", With(&StatValues::attack, 12.5), {{Name("UIConst_StatSlot_1"), "12.5"}}},
        {"attackPercent", With(&StatValues::attackPercent, 0.05), {{Name("UIConst_StatSlot_1"), "5.00%"}}},
        {"healthMax", With(&StatValues::healthMax, 1500.0), {{Name("UIConst_StatSlot_2"), "1500"}}},
        {"healthRecovery", With(&StatValues::healthRecovery, 3.25), {{Name("UIConst_StatSlot_3"), "3.25"}}},
        {"healthMaxPercent", With(&StatValues::healthMaxPercent, 0.125), {{Name("UIConst_StatSlot_2"), "12.50%"}}},
        {"healthRecoveryPercent", With(&StatValues::healthRecoveryPercent, 0.5),
         {{Name("UIConst_StatSlot_3"), "50.00%"}}},
        {"criticalProb", With(&StatValues::criticalProb, 0.03f), {{Name("UIConst_StatSlot_8"), "3.00%"}}},
        {"moveSpeedPercent", With(&StatValues::moveSpeedPercent, 0.1f), {{Name("UIConst_StatSlot_5"), "10%"}}},
        {"cooldownPercent", With(&StatValues::cooldownPercent, 0.075f), {{Name("UIConst_StatSlot_7"), "7.5%"}}},
        {"addExpPercent", With(&StatValues::addExpPercent, 0.2), {{Name("UIConst_StatSlot_9"), "20.00%"}}},
        {"addSummonStone",
         With(&StatValues::addSummonStone, 2),
         {{Name("UIConst_StatSlot_10"), "2"}, {Name("UIConst_StatSlot_11"), ""}, {Name("UIConst_StatSlot_12"), ""}}},
        {"addElementRate", With(&StatValues::addElementRate, 0.15f), {{Name("UIConst_StatSlot_15"), "15.00%"}}},
        {"negative values", With(&StatValues::attack, -4.0), {}},
        {"nothing", StatValues{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<StatLine> lines = UIUtility::GetStatLines(c.current, nullptr, 0);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].statName, c.lines[i].statName);
            EXPECT_EQ(lines[i].statValue, c.lines[i].statValue);
        }
    }
}

TEST_F(StatLinesTest, LinesKeepTheirOrderAndTheNextValueFollowsEvenWhenEqual) {
    StatValues current;
    current.attack = 12;
    current.attackPercent = 0.05;
    current.moveSpeedPercent = 0.1f;
    current.healthMax = 100;
    // Starting from a copy leaves health and move speed equal in both records, and they must still
    // show both values.
    StatValues next = current;
    next.attack = 15;
    next.attackPercent = 0.07;
    // A stat that is 0 now stays out, whatever the next level gives.
    next.cooldownPercent = 0.2f;
    std::vector<StatLine> lines = UIUtility::GetStatLines(current, &next, 0);
    // Four lines for the four stats above zero now. Health comes before move speed although it was
    // set after it, so the order belongs to the function.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].statValue, Next("12", "15"));
    EXPECT_EQ(lines[1].statValue, Next("5.00%", "7.00%"));
    EXPECT_EQ(lines[2].statName, Name("UIConst_StatSlot_2"));
    EXPECT_EQ(lines[2].statValue, Next("100", "100"));
    EXPECT_EQ(lines[3].statValue, Next("10%", "10%"));
}

TEST_F(StatLinesTest, ASkillLevelBonusRepeatsItsNumberAndComesBeforeTheElementRate) {
    StatValues current;
    current.addSummonStone = 1;
    current.addElementRate = 0.01f;
    StatValues next = current;
    next.addSummonStone = 2;
    std::vector<StatLine> lines = UIUtility::GetStatLines(current, &next, 3);
    // Three lines for the summon stones, two for the skill level bonus and one for the element
    // rate.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].statValue, Next("1", "2"));
    EXPECT_EQ(lines[1].statValue, "");
    EXPECT_EQ(lines[2].statValue, "");
    EXPECT_EQ(lines[3].statName, Name("UIConst_StatSlot_13"));
    // The bonus is one number for both levels, so with a next record it is shown against itself.
    EXPECT_EQ(lines[3].statValue, Next("3", "3"));
    EXPECT_EQ(lines[4].statName, Name("UIConst_StatSlot_14"));
    EXPECT_EQ(lines[4].statValue, "");
    EXPECT_EQ(lines[5].statValue, Next("1.00%", "1.00%"));
    // Without a next record the bonus stands alone.
    EXPECT_EQ(UIUtility::GetStatLines(StatValues{}, nullptr, 3)[0].statValue, "3");
}

TEST_F(StatLinesTest, LevelLinesShowTheNextLevelOnlyWhenAskedAndNotAtTheMaximum) {
    LevelBasedStatInfo info;
    // A base of 10 and 2 for each level: level 3 gives 10 + 3 x 2 = 16 and level 4 gives 18.
    info.attack = {10, 2};
    struct Case {
        bool isMaxLevel;
        bool withNext;
        std::string value;
    };
    // A next value needs both withNext and a level below the maximum; the other three cases show
    // just "16".
    const Case cases[] = {
        {false, true, Next("16", "18")},
        {false, false, "16"},
        {true, true, "16"},
        {true, false, "16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.isMaxLevel) + std::to_string(c.withNext));
        std::vector<StatLine> lines = UIUtility::GetLevelStatLines(info, 3, c.isMaxLevel, c.withNext);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].statValue, c.value);
    }
}

}  // namespace
