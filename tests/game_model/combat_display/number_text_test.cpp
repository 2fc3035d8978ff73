/*
 * Checks the two texts for large amounts, the Korean units that step by 10,000 and the lettered
 * units that step by 1,000. Both cut off fractions below their first unit, while larger amounts
 * are rounded at the last digit kept.
 */
#include "game/dungeons/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using game::NumberText;

TEST(NumberTextForms, KoreanAndShortFormsOfTheWorkedAmounts) {
    struct Case {
        double value;
        const char* korean;
        const char* shortForm;
    } cases[] = {
        {0.5, "0", "0"},
        {-0.99, "0", "0"},
        {1, "1", "1"},
        {-1, "-1", "-1"},
        {-1.5, "-1", "-1"},
        {999, "999", "999"},
        {999.9, "999", "999"},
        {1234, "1234", "1.234A"},
        {9999, "9999", "9.999A"},
        {10000, "1만", "10.000A"},
        {10001, "1만1", "10.001A"},
        {10500, "1만500", "10.500A"},
        {12345, "1만2345", "12.345A"},
        {15000, "1만5000", "15.000A"},
        {123456, "12만3456", "123.456A"},
        {1234567, "123만4567", "1.235B"},
        {1500000, "150만", "1.500B"},
        {123456789, "1억2346만", "123.457B"},
        {123456789012, "1234억5679만", "123.457C"},
        {1000000000000, "1조", "1.000D"},
        {-15000, "-1만5000", "-15.000A"},
    };
    // The Korean form keeps at most two units: 123456789 is 1억 and 2345.6789만, which rounds to
    // 1억2346만. The short form keeps three decimals, so 1234567 becomes 1.235B. Values between -1
    // and 1 give "0" with no minus sign.
    for (const Case& c : cases) {
        EXPECT_EQ(NumberText::FormatKorean(c.value), c.korean) << c.value;
        EXPECT_EQ(NumberText::FormatShort(c.value), c.shortForm) << c.value;
    }
}

TEST(NumberTextForms, OutOfRangeValuesHaveFixedTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both infinities share one text, so the sign is lost.
    for (double v : {inf, -inf}) {
        EXPECT_EQ(NumberText::FormatKorean(v), "Infinity");
        EXPECT_EQ(NumberText::FormatShort(v), "Infinity");
    }
    EXPECT_EQ(NumberText::FormatKorean(nan), "0");
    EXPECT_EQ(NumberText::FormatShort(nan), "0");
    // The largest double still has a unit in both tables.
    const double most = std::numeric_limits<double>::max();
    // The largest double is about 1.8e308, or 180 times 1000 to the 102nd power, so the short
    // table must reach that far. The unit is the end of the text, hence the last two characters.
    EXPECT_EQ(NumberText::FormatShort(most).substr(NumberText::FormatShort(most).size() - 2), "CX");
    EXPECT_NE(NumberText::FormatKorean(most).find("BM"), std::string::npos);
}

}  // namespace
