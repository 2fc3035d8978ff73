/*
 * Checks the small helpers that the panels share: filling a list with copies of a row, choosing
 * the skill rows to show, splitting text into lines and wording a time span. They are static
 * functions, and only the list test needs a world to hold its objects.
 */
#include "game/panel/ui/util/ui_utility.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "game/data/game_util.hpp"
#include "tests/support/headless_world.hpp"

using namespace game;

namespace {

TEST(PanelUtilityTest, SetChildCountAddsCopiesOrRemovesTheTail) {
    tamer_test::HeadlessWorld world;
    engine::GameObject* row = world.Create("row");
    engine::GameObject* list = world.Create("list");
    struct Case {
        int count;
        int children;
    };
    // The cases run in turn on one list, so each starts from the count the last one left: 3 stays
    // 3, grows to 5, then shrinks to 2 and 0.
    const Case cases[] = {{3, 3}, {3, 3}, {5, 5}, {2, 2}, {0, 0}};
    engine::Transform* first = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        UIUtility::SetChildCount(row, c.count, list->transform());
        // Checked before the world steps, so removed rows have to leave the list at once and not
        // at the end of the frame.
        EXPECT_EQ(list->transform()->childCount(), c.children);
        if (c.count == 3 && !first) first = list->transform()->GetChild(0);
        // The first row must stay the same object while the list grows and shrinks, which shows
        // that rows are added and removed at the tail. An empty list has no child to compare.
        if (c.count >= 1 && first) {
            EXPECT_EQ(list->transform()->GetChild(0), first);
        }
        world.Step();
    }
}

TEST(PanelUtilityTest, SkillRowsFollowUpgradeChainsFromTheirFirstRow) {
    auto Row = [](int minLevel, int maxLevel, int prev, int next) {
        SkillTableInfo r;
        r.minLevel = minLevel;
        r.maxLevel = maxLevel;
        r.prevUpgradeSkillIndex = prev;
        r.upgradeSkillIndex = next;
        // A key that differs for each row here: levels 5 to 10 give 510, levels 1 to 0 give 100.
        r.skillIntKey = minLevel * 100 + maxLevel;
        return r;
    };
    // A -> B -> C, and a lone row D.
    const std::vector<SkillTableInfo> table{Row(5, 10, -1, 1), Row(11, 20, 0, 2), Row(21, 0, 1, -1), Row(1, 0, -1, -1)};
    struct Case {
        int level;
        int bonus;
        int key;
    };
    const Case cases[] = {{10, 5, table[2].skillIntKey}, {10, 0, table[0].skillIntKey}, {3, 0, table[0].skillIntKey}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level + c.bonus);
        auto rows = UIUtility::GetSkillRows(table, c.level, c.bonus);
        // One row for each chain: A, B and C share one, and D, with no previous row, starts its
        // own.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0].skillIntKey, c.key);
        EXPECT_EQ(rows[1].skillIntKey, table[3].skillIntKey);
    }
    // A chain that points outside the table stops inside it.
    const std::vector<SkillTableInfo> broken{Row(1, 2, -1, 9)};
    EXPECT_EQ(UIUtility::GetSkillRows(broken, 5, 0).size(), 1u);
}

TEST(PanelUtilityTest, SplitLinesDropsEmptyPiecesAndLoneCarriageReturns) {
    // Only "\n" splits. The piece "\r" between the breaks is dropped as empty, but the "\r" that
    // ends "a" is kept.
    EXPECT_EQ(UIUtility::SplitLines("a\r\n\r\nb"), (std::vector<std::string>{"a\r", "b"}));
    EXPECT_EQ(UIUtility::SplitLines("\n\nx\n"), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(UIUtility::SplitLines("").empty());
}

TEST(PanelUtilityTest, TimeSpanTextPicksTheLargestWholeUnit) {
    using namespace std::chrono;
    GameUtil::ResetForTests();
    // Any start would do, as only the distance counts. In the last check moving the start back 9
    // hours turns 15 hours into 24.
    const system_clock::time_point t0{};
    struct Case {
        system_clock::duration span;
        const char* term;
        std::string number;
    };
    const Case cases[] = {
        {hours(25), "UIConst_Time_01", "1"},    {hours(3), "UIConst_Time_02", "3"},
        {minutes(59), "UIConst_Time_03", "59"}, {seconds(90), "UIConst_Time_04", "60"},
        {-hours(2), "UIConst_Time_04", "60"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        std::string expected = GameUtil::GetLocalizedText(c.term);
        std::string text = UIUtility::GetTimeSpanText(t0, t0 + c.span, true);
        // The loaded text may have no place for a number; then the whole text is compared instead.
        if (expected.find("{0}") != std::string::npos)
            EXPECT_NE(text.find(c.number), std::string::npos);
        else
            EXPECT_EQ(text, expected);
    }
    // Server times are moved 9 hours back first.
    EXPECT_EQ(UIUtility::GetTimeSpanText(t0, t0 + hours(15), false),
              UIUtility::GetTimeSpanText(t0, t0 + hours(24), true));
}

}  // namespace
