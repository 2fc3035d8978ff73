/*
 * Checks text helpers that store UTF-8 but measure lengths and positions in UTF-16 units, where a
 * character beyond U+FFFF counts as two. Length, truncation and substring are tested against that
 * unit, then letter and digit classes, and last the code point iteration and encoding. Malformed
 * bytes are part of the contract: they are read as replacement characters, so the helpers accept
 * any byte string.
 */
#include "engine/text/utf.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace engine {
namespace {

const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

TEST(Utf16Text, LengthCountsUtf16Units) {
    struct Case {
        std::string text;
        size_t units;
    };
    // Every undecodable byte counts as one unit, so the cut-off sequence E2 82 counts as 2. The
    // last case holds two separate Hangul letters, U+3131 and U+1100, which are counted apart and
    // not merged.
    const Case cases[] = {
        {"", 0},     {"abc", 3},      {"한글", 2},           {kEmoji, 2}, {"a" + kEmoji + "b", 4},
        {"\xFF", 1}, {"\xE2\x82", 2}, {"ㄱ\xE1\x84\x80", 2},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}

TEST(Utf16Text, TruncationNeverSplitsAPair) {
    std::string text = "a" + kEmoji + "b";
    struct Case {
        size_t max;
        std::string expected;
    };
    // In "a", emoji, "b" the emoji takes units 1 and 2. A limit of 2 would keep half of it, so the
    // result falls back to "a"; a limit of 3 keeps it whole.
    const Case cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a" + kEmoji}, {4, text}, {100, text},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncateUtf16(text, c.max), c.expected) << c.max;
    EXPECT_EQ(TruncateUtf16("가나다라", 2), "가나");
    EXPECT_EQ(TruncateUtf16(kEmoji + kEmoji, 3), kEmoji);
}

TEST(Utf16Text, SubstringLeavesOutCutPairs) {
    std::string text = "a" + kEmoji + "b";
    struct Case {
        size_t start;
        size_t length;
        std::string expected;
    };
    // Start and length are in UTF-16 units, and a pair cut at either end is dropped whole. With
    // {2, 2} the range covers the emoji's second unit and "b", so "b" is left. The npos case needs
    // care with overflow, since 1 + npos wraps to 0, and a start at or past the end gives an empty
    // string.
    const Case cases[] = {
        {0, 1, "a"},
        {1, 2, kEmoji},
        {0, 2, "a"},  // the pair is cut by the end
        {2, 2, "b"},  // the pair is cut by the start
        {1, std::string::npos, kEmoji + "b"},
        {3, 1, "b"},
        {4, 1, ""},
        {9, 1, ""},
        {0, 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SubstringUtf16(text, c.start, c.length), c.expected) << c.start;
    EXPECT_EQ(SubstringUtf16("테이머입니다", 1, 2), "이머");
}

TEST(Utf16Text, LettersAndDigitsOfAnyScript) {
    const char32_t letters[] = {U'a',      U'Z', U'가', U'힣', U'한', U'ㄱ', U'ㅏ',    U'\u1100',
                                U'\u11A8', U'é', U'ß',  U'漢', U'あ', U'А',  U'\u0561'};
    for (char32_t c : letters) {
        EXPECT_TRUE(IsLetter(c)) << static_cast<uint32_t>(c);
        EXPECT_TRUE(IsLetterOrDigit(c)) << static_cast<uint32_t>(c);
        EXPECT_FALSE(IsDigit(c)) << static_cast<uint32_t>(c);
    }
    // Decimal digits of other scripts count too: Arabic-Indic three, fullwidth one and Thai two.
    const char32_t digits[] = {U'0', U'9', U'\u0663', U'\uFF11', U'\u0E52'};
    for (char32_t c : digits) {
        EXPECT_TRUE(IsDigit(c)) << static_cast<uint32_t>(c);
        EXPECT_FALSE(IsLetter(c)) << static_cast<uint32_t>(c);
    }
    // Superscript two and the roman numeral have numeric values but aren't decimal digits, so they
    // belong to neither class.
    const char32_t neither[] = {U' ',
                                U'_',
                                U'!',
                                U'-',
                                U'\u00B2' /* superscript two */,
                                U'\u2167' /* roman numeral */,
                                U'\u3000',
                                U'\U0001F600',
                                U'\uFFFD',
                                U'\u200B',
                                U'\u0301' /* combining accent */};
    for (char32_t c : neither) EXPECT_FALSE(IsLetterOrDigit(c)) << static_cast<uint32_t>(c);
}

TEST(Utf16Text, CodePointIteration) {
    std::string text = "a한" + kEmoji;
    std::vector<char32_t> points;
    std::vector<size_t> offsets;
    // CodePoints(text) is called afresh for begin and for each end, so iterators taken from
    // separate ranges over the same string must compare as equal.
    for (auto it = CodePoints(text).begin(); it != CodePoints(text).end(); ++it) {
        points.push_back(*it);
        offsets.push_back(it.offset());
    }
    EXPECT_EQ(points, (std::vector<char32_t>{U'a', U'한', U'\U0001F600'}));
    // Offsets are in bytes, not UTF-16 units: 'a' takes one byte and '한' three, which puts the
    // emoji at 4.
    EXPECT_EQ(offsets, (std::vector<size_t>{0, 1, 4}));

    std::string rebuilt;
    for (char32_t c : CodePoints(text)) AppendUtf8(rebuilt, c);
    EXPECT_EQ(rebuilt, text);
}

TEST(Utf16Text, MalformedBytesReadAsReplacements) {
    struct Case {
        std::string bytes;
        size_t count;
    };
    const Case cases[] = {
        {"\xC0\xAF", 2},          // overlong
        {"\xED\xA0\x80", 3},      // encoded surrogate
        {"\xE2\x82", 2},          // cut short
        {"\xF4\x90\x80\x80", 4},  // past U+10FFFF
        {"\x80", 1},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> points;
        for (char32_t p : CodePoints(c.bytes)) points.push_back(p);
        // A bad sequence yields one replacement per byte rather than one for the whole sequence.
        EXPECT_EQ(points, std::vector<char32_t>(c.count, kReplacementCharacter));
    }
    std::string out;
    // A lone surrogate can't be encoded in UTF-8, so U+FFFD is written in its place.
    AppendUtf8(out, 0xD800);
    EXPECT_EQ(out, "\xEF\xBF\xBD");
}

TEST(Utf16Text, TruncationOfArbitraryBytesIsAWholePrefix) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> byte(0, 255);
    const std::string samples[] = {"a", "한", kEmoji, "\xC3\xA9"};
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        for (int n = 0; n < 10; ++n) {
            int r = byte(random);
            // About a quarter of the pieces (r below 64 of 256) are one random byte, the rest
            // valid characters of one to four bytes, so good and broken sequences meet.
            text += r < 64 ? std::string(1, static_cast<char>(byte(random))) : samples[static_cast<size_t>(r % 4)];
        }
        size_t total = Utf16Length(text);
        // Runs one past the total to cover a limit larger than the text.
        for (size_t max = 0; max <= total + 1; ++max) {
            std::string cut = TruncateUtf16(text, max);
            ASSERT_EQ(text.compare(0, cut.size(), cut), 0);
            EXPECT_LE(Utf16Length(cut), max);
            EXPECT_GE(Utf16Length(cut) + 1, std::min(max, total));  // at most one pair's second unit left unused
            size_t offset = 0;
            while (offset < cut.size()) DecodeUtf8(cut, offset);
            EXPECT_EQ(offset, cut.size());
        }
    }
}

}  // namespace
}  // namespace engine
