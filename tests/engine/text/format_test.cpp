/*
 * Pins down the exact text that composite format strings give, with the .NET rules for standard
 * and custom number patterns. Most tests fill a table of expected and actual strings and hand it
 * to Check. The tables matter most where two rules differ: standard patterns round the stored
 * binary value, while custom patterns first cut it to 15 digits. The last tests cover the numeric
 * rounding helpers and feed random patterns to the formatter to see that it copes with any input.
 */
#include "engine/text/format.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace engine {
namespace {

struct Case {
    std::string expected;
    std::string actual;
};

// The Format calls run while the table is being built, before the first comparison. A failure
// names the index of its row, counted from 0.
void Check(const std::vector<Case>& cases) {
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

TEST(CompositeFormat, GroupedCustomPatterns) {
    // Grouping is applied after rounding: 999.5f becomes 1000 first and then gains its comma. In
    // "#,##0" the final 0 forces a digit, so zero prints as "0".
    Check({
        {"1,234,567", Format("{0:0,0}", 1234567)},
        {"07", Format("{0:0,0}", 7)},  // "0,0" asks for at least two digits
        {"00", Format("{0:0,0}", 0)},
        {"-1,234,567", Format("{0:0,0}", -1234567)},
        {"1,234,568", Format("{0:0,0}", 1234567.5)},  // custom patterns round half away from zero
        {"1,234,567", Format("{0:#,##0}", 1234567)},
        {"0", Format("{0:#,##0}", 0)},
        {"999", Format("{0:#,##0}", 999)},
        {"1,000", Format("{0:#,##0}", 999.5f)},
        {"12,345,678,901", Format("{0:#,##0}", int64_t{12345678901})},
    });
}

TEST(CompositeFormat, FixedPointRoundsTheExactBinaryValue) {
    // A value is a tie only if its stored form is exactly halfway. 0.125 and 0.375 are stored
    // exactly and go to the even digits 0.12 and 0.38, while 1.005 is stored slightly below the
    // half and gives 1.00.
    Check({
        {"2.67", Format("{0:F2}", 2.675)},   // 2.675 is stored as 2.67499999999999982236431605997495353221893310546875
        {"2.67", Format("{0:F2}", 2.675f)},  // and as a float 2.6749999523162841796875
        {"1.00", Format("{0:F2}", 1.005)},
        {"2", Format("{0:F0}", 2.5)},  // an exact tie goes to the even digit
        {"4", Format("{0:F0}", 3.5)},
        {"0.12", Format("{0:F2}", 0.125)},
        {"0.38", Format("{0:F2}", 0.375)},
        {"12", Format("{0:F0}", 12.4)},
        {"0.5", Format("{0:F1}", 0.46)},
        {"5.00", Format("{0:F2}", 5)},
        {"-3.14", Format("{0:F2}", -3.14159)},
        {"-0.00", Format("{0:F2}", -0.001)},  // a negative value keeps its sign, as .NET Core prints it
        {"0.100", Format("{0:F3}", 0.1f)},
        {"1234567.89", Format("{0:F}", 1234567.891)},  // two decimals by default
    });
}

TEST(CompositeFormat, CustomPatternsTakeFifteenDigitsFirst) {
    // The same 0.125 that F2 prints as 0.12 becomes 0.13 here, because ties go away from zero. A
    // "#" prints nothing for a missing digit, so 0.5 loses its leading zero and 0 gives an empty
    // text. A percent sign multiplies by 100 before rounding: 0.1234 becomes 12.34, then 12.3.
    // Digits fill placeholders from the right, with literals kept in between, as in 555-1234.
    Check({
        {"2.68", Format("{0:0.00}", 2.675)},  // 15 digits give 2.67500000000000, then half away from zero
        {"3", Format("{0:0}", 2.5)},
        {"-3", Format("{0:0}", -2.5)},
        {"0.13", Format("{0:0.00}", 0.125)},
        {"08", Format("{0:00}", 8)},
        {"123", Format("{0:00}", 123)},
        {".5", Format("{0:#.##}", 0.5)},
        {"", Format("{0:#}", 0)},
        {"1", Format("{0:0.##}", 1)},
        {"1.26", Format("{0:0.##}", 1.256)},
        {"1.50", Format("{0:.00}", 1.5)},
        {"0.00", Format("{0:0.00}", -0.001)},  // rounds to zero: no sign
        {"-0.01", Format("{0:0.00}", -0.005)},
        {"12.3%", Format("{0:0.0%}", 0.1234)},
        {"1235", Format("{0:0,}", 1234567)},  // a comma before the point divides by 1000
        {"1.2", Format("{0:0,.0}", 1234)},
        {"555-1234", Format("{0:000-0000}", 5551234)},
        {"x 5 y", Format("{0:'x' 0 \\y}", 5)},
        {"Lv7.0", Format("{0:Lv.0}", 7)},  // the first "." is the point wherever it stands
        {"Lv.7", Format("{0:Lv\\.0}", 7)},
    });
}

TEST(CompositeFormat, GroupedAndPaddedIntegers) {
    // D pads the digits alone and puts the sign in front, so -5 with D2 is "-05", and longer
    // numbers are never cut. The smallest int64_t has a magnitude that int64_t itself cannot hold,
    // so its digits cannot come from simply negating it. The largest uint64_t must likewise not
    // pass through a signed type.
    Check({
        {"1,234,568", Format("{0:N0}", 1234567.89)},
        {"-1,234.50", Format("{0:N2}", -1234.5)},
        {"0", Format("{0:N0}", 0)},
        {"1,234.00", Format("{0:N}", 1234)},
        {"-1,000", Format("{0:N0}", -1000)},
        {"05", Format("{0:D2}", 5)},
        {"125", Format("{0:D2}", 125)},
        {"-05", Format("{0:D2}", -5)},
        {"0", Format("{0:D}", 0)},
        {"08 : 00", Format("{0:D2} : {1:D2}", 8, 0)},
        {"-9223372036854775808", Format("{0:D}", std::numeric_limits<int64_t>::min())},
        {"18446744073709551615", Format("{0}", std::numeric_limits<uint64_t>::max())},
    });
}

TEST(CompositeFormat, ScientificAndGeneral) {
    // Without a pattern, a number prints with the fewest digits that read back to the same value
    // of its own type, so 0.1f is "0.1" and not the longer digits of its double. Exponents start
    // at 1E+15 for double, at 1E+07 for float, and below 0.0001. E writes at least three exponent
    // digits, G at least two. NaN and the infinities ignore the pattern.
    Check({
        {"1.23E+003", Format("{0:E2}", 1234.5678)},
        {"0.000000e+000", Format("{0:e}", 0.0)},
        {"1.23450000E+004", Format("{0:E8}", 12345.0)},
        {"2.5E+001", Format("{0:E1}", 25)},
        {"3E+001", Format("{0:E0}", 25)},  // integers round half away from zero
        {"1.23E+04", Format("{0:G3}", 12345.0)},
        {"0.1", Format("{0}", 0.1)},
        {"0.30000000000000004", Format("{0}", 0.1 + 0.2)},
        {"0.1", Format("{0}", 0.1f)},
        {"123456789012345", Format("{0}", 123456789012345.0)},
        {"1E+15", Format("{0}", 1e15)},
        {"1E+07", Format("{0}", 1e7f)},
        {"1234567", Format("{0}", 1234567.0f)},
        {"0.0001", Format("{0}", 0.0001)},
        {"1E-05", Format("{0}", 0.00001)},
        {"-0", Format("{0}", -0.0)},
        {"2.5", Format("{0}", 2.5)},
        {"NaN", Format("{0:F2}", std::nan(""))},
        {"Infinity", Format("{0:N0}", INFINITY)},
        {"-Infinity", Format("{0}", -INFINITY)},
    });
}

TEST(CompositeFormat, ItemsAlignmentAndBraces) {
    // Width counts characters and not bytes: the two syllables take six bytes in UTF-8, yet get
    // three spaces to fill five places. Positive widths pad on the left, negative ones on the
    // right. An item that cannot be read or has no argument is copied through unchanged, so a
    // faulty text stays visible instead of failing.
    Check({
        {"3 / 10", Format("{0} / {1}", 3, 10)},
        {"b a b", Format("{1} {0} {1}", "a", "b")},
        {"   42|", Format("{0,5}|", 42)},
        {"42   |", Format("{0,-5}|", 42)},
        {"  3.50", Format("{0,6:F2}", 3.5)},
        {"   한글", Format("{0,5}", "한글")},
        {"{0} 7", Format("{{0}} {0}", 7)},
        {"{", Format("{{")},
        {"a}b", Format("a}b")},
        {"{2}", Format("{2}", 1)},  // missing argument: the item stays as written
        {"{0", Format("{0", 1)},
        {"{x}", Format("{x}", 1)},
        {"{-1}", Format("{-1}", 1)},
        {"True False", Format("{0} {1}", true, false)},
        {"a-z", Format("{0}-{1}", 'a', 'z')},
        {"text", Format("{0:F2}", "text")},  // texts ignore number formats
        {"문자 5개", Format("문자 {0}개", 5)},
        {"no items", Format("no items")},
        {"7", FormatValue(7)},
        {"07", FormatValue(7, "00")},
    });
}

TEST(CompositeFormat, RoundingHelpers) {
    struct Rounding {
        double value;
        int digits;
        double even;
        double away;
    };
    // The helpers scale by a power of ten, round, and scale back. 1.45 * 10 comes out as exactly
    // 14.5 in double, so the even rule gives 14 and 1.4, the other 15 and 1.5. At 1e17 a double
    // has no fraction left, and the value must return unchanged.
    const Rounding cases[] = {
        {2.5, 0, 2, 3},         {3.5, 0, 4, 4},
        {-2.5, 0, -2, -3},      {0.5, 0, 0, 1},
        {2.4, 0, 2, 2},         {2.6, 0, 3, 3},
        {-0.5, 0, -0.0, -1},    {0.125, 2, 0.12, 0.13},
        {2.675, 2, 2.68, 2.68},  // scaled, 2.675 * 100 is exactly 267.5 (F2 gives "2.67" from the stored value)
        {1.45, 1, 1.4, 1.5},    {1e17 + 0.0, 2, 1e17, 1e17},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfToEven(c.value, c.digits), c.even) << c.value << " " << c.digits;
        EXPECT_EQ(RoundHalfAwayFromZero(c.value, c.digits), c.away) << c.value << " " << c.digits;
    }
    // NaN is unequal to itself, so it needs isnan and cannot sit in the table above.
    EXPECT_TRUE(std::isnan(RoundHalfToEven(std::nan(""))));
}

TEST(CompositeFormat, ArbitraryPatternsNeverBreak) {
    // Format texts come from content files: any mix of braces, pattern characters and digits must give some text.
    const std::string alphabet = "{}{}0123456789,:.-#%'\\\"FNDEGfx; a한";
    // The fixed seed makes a failing format come up again on the next run.
    std::mt19937 random(20240601);
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    // The arguments mix types and extremes. Indices 7 to 9 have no argument, so random items also
    // reach that path.
    const FormatArg args[] = {1234567, -0.005, 2.675f, "text", std::numeric_limits<int64_t>::min(), 1e300, -0.0};
    for (int i = 0; i < 5000; ++i) {
        std::string format;
        // This picks single bytes, so a Hangul syllable from the alphabet can arrive in pieces and
        // the formatter also meets broken UTF-8.
        for (int n = length(random); n > 0; --n) format += alphabet[pick(random)];
        std::string out = FormatComposite(format, args);
        // What is checked is the length, not the wording. 1e300 in fixed form needs 301 digits by
        // itself, hence the factor of 400; the added 1000 keeps the bound above zero for an empty
        // format.
        EXPECT_LT(out.size(), format.size() * 400 + 1000) << format;
    }
}

}  // namespace
}  // namespace engine
