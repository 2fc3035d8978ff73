/*
 * Checks how large amounts are shortened to text, with Korean units of four digits each or letter
 * suffixes of three digits each.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/dungeons/number_text.hpp"

namespace {

using game::NumberText;

TEST(NumberTextUnits, UnitStringsTable) {
    struct Case {
        double value;
        bool korean;
        const char* expected;
        const char* why;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // The power of ten fixes the unit: 1e16 is 16 / 4 = the fourth Korean unit, and 1e81 is 81 / 3
    // = the 27th letter suffix, the first after A to Z. The Korean tail is rounded, 2345.6789 to
    // 2346, whereas 9999.9 below the first unit is cut.
    const Case cases[] = {
        {0.99, true, "0", "between -1 and 1"},
        {-0.5, false, "0", "between -1 and 1"},
        {inf, true, "Infinity", "infinite"},
        {9999.9, true, "9999", "below the first Korean unit, truncated"},
        {10000, true, "1만", "exactly one unit, no tail"},
        {123456789, true, "1억2346만", "head, unit and a four-digit tail of the unit below"},
        {12345678, true, "1234만5678", "the tail counts the unit below (none at index 0)"},
        {1e16, true, "1경", "the fourth Korean unit"},
        {1e52, true, "1A", "letter suffixes follow the Korean units"},
        {999, false, "999", "below the first letter unit"},
        {1234, false, "1.234A", "three decimals and the first letter"},
        {-1234, false, "-1.234A", "negative amounts keep their sign"},
        {1.5e6, false, "1.500B", "the second letter"},
        {1e81, false, "1.000AA", "two-letter suffixes after Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.korean ? NumberText::FormatKorean(c.value) : NumberText::FormatShort(c.value), c.expected);
    }
}

TEST(NumberTextUnits, NotANumberReadsAsZero) {
    // NaN fails ordered comparisons, so a plain range test for small values can miss it; both
    // formatters must still answer 0.
    EXPECT_EQ(NumberText::FormatKorean(std::nan("")), "0");
    EXPECT_EQ(NumberText::FormatShort(std::nan("")), "0");
}

}  // namespace
