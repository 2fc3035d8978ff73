/*
 * Checks the rich text functions that turn marked-up strings into styled runs, strip the markup,
 * escape foreign text and look up colour names. Expected runs are put together from small style
 * builders that nest, so Bold(Italic()) sets both flags on one style. A table pins exact results,
 * and a later test feeds random mixes of tag fragments through parse, strip and escape to check
 * general rules. Tags that are malformed or unknown are expected to come back as ordinary text,
 * not to vanish or raise an error.
 */
#include "engine/text/rich_text.hpp"

#include <gtest/gtest.h>

#include <random>

namespace engine {
namespace {

RichTextStyle Plain() { return {}; }
RichTextStyle Colored(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    RichTextStyle s;
    s.color = RichTextColor{r, g, b, a};
    return s;
}
RichTextStyle Bold(RichTextStyle s = {}) {
    s.bold = true;
    return s;
}
RichTextStyle Italic(RichTextStyle s = {}) {
    s.italic = true;
    return s;
}
RichTextStyle Sized(float size, RichTextStyle s = {}) {
    s.size = size;
    return s;
}

// Renders runs as one string so that a failed comparison can be read, for instance "[x| b s12]"
// for a bold run of size 12.5. The size is cut to a whole number here, so this text alone can't
// tell 12.5 from 12.
std::string Describe(const std::vector<RichTextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        out += "[" + r.text + "|";
        if (r.style.color) {
            // Eight hex digits and the terminator take 9 bytes, so 16 is enough.
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", r.style.color->r, r.style.color->g, r.style.color->b,
                          r.style.color->a);
            out += buf;
        }
        if (r.style.bold) out += " b";
        if (r.style.italic) out += " i";
        if (r.style.size) out += " s" + std::to_string(static_cast<int>(*r.style.size));
        out += "]";
    }
    return out;
}

TEST(RichTextParse, TableOfCases) {
    struct Case {
        std::string text;
        std::vector<RichTextRun> runs;
    };
    // A tag that opens and is never closed styles the text to the end, while a closing tag with
    // nothing open stays as text. Closing tags may come out of order: in "<b><i>x</b>y</i>" the
    // </b> ends bold alone, so y is still italic. Neighbouring runs of equal style are joined into
    // one ("ab"), and a tag pair around nothing gives no run.
    const Case cases[] = {
        {"plain", {{"plain", Plain()}}},
        {"", {}},
        {"<color=#FFBB00>gold</color> left", {{"gold", Colored(0xFF, 0xBB, 0x00)}, {" left", Plain()}}},
        {"<color=#ff000080>half</color>", {{"half", Colored(255, 0, 0, 128)}}},
        {"<color=red>x</color>", {{"x", Colored(255, 0, 0)}}},
        {"<COLOR=White>x</COLOR>", {{"x", Colored(255, 255, 255)}}},
        {"<color=#9E9E9E>a</Color>b", {{"a", Colored(0x9E, 0x9E, 0x9E)}, {"b", Plain()}}},
        {"<Color=#3DB7CC>a</color>", {{"a", Colored(0x3D, 0xB7, 0xCC)}}},
        {"<b>bold <i>both</i></b> none", {{"bold ", Bold()}, {"both", Bold(Italic())}, {" none", Plain()}}},
        {"<color=red>r<color=blue>b</color>r</color>",
         {{"r", Colored(255, 0, 0)}, {"b", Colored(0, 0, 255)}, {"r", Colored(255, 0, 0)}}},
        {"<size=30>big</size>", {{"big", Sized(30)}}},
        {"<size=12.5><b>x</b></size>", {{"x", Bold(Sized(12.5f))}}},
        {"<b>open to the end", {{"open to the end", Bold()}}},
        {"<color=red>never closed", {{"never closed", Colored(255, 0, 0)}}},
        {"</b>stray close", {{"</b>stray close", Plain()}}},
        {"a</color>b", {{"a</color>b", Plain()}}},
        {"<u>under</u>", {{"<u>under</u>", Plain()}}},
        {"<sprite=3>", {{"<sprite=3>", Plain()}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", Plain()}}},
        {"<color=#FFF>x", {{"<color=#FFF>x", Plain()}}},
        {"<color=notacolor>x", {{"<color=notacolor>x", Plain()}}},
        {"<color>x", {{"<color>x", Plain()}}},
        {"<size=-4>x", {{"<size=-4>x", Plain()}}},
        {"<size=big>x", {{"<size=big>x", Plain()}}},
        {"<b=1>x", {{"<b=1>x", Plain()}}},
        {"< b>x", {{"< b>x", Plain()}}},
        {"</.b>x", {{"</.b>x", Plain()}}},
        {"a < b > c", {{"a < b > c", Plain()}}},
        {"<<b>x</b>", {{"<", Plain()}, {"x", Bold()}}},
        {"<b", {{"<b", Plain()}}},
        {"<>", {{"<>", Plain()}}},
        {"<b></b>", {}},
        {"<b>a</b><b>b</b>", {{"ab", Bold()}}},
        {"<b><i>x</b>y</i>", {{"x", Bold(Italic())}, {"y", Italic()}}},
        {"{0}Lv. {1}</color> {2}", {{"{0}Lv. {1}</color> {2}", Plain()}}},
        {"<color=#FFBB00>한글</color>", {{"한글", Colored(0xFF, 0xBB, 0x00)}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Describe(ParseRichText(c.text)), Describe(c.runs)) << c.text;
        // Compares the runs themselves, which also covers what Describe rounds away, such as a
        // fractional size.
        EXPECT_EQ(ParseRichText(c.text), c.runs) << c.text;
    }
}

TEST(RichTextParse, StripKeepsOnlyVisibleText) {
    EXPECT_EQ(StripRichText("<color=#FFBB00>12</color> : <b>34</b> <u>x</u>"), "12 : 34 <u>x</u>");
}

TEST(RichTextParse, EscapedPlayerTextParsesLiterally) {
    const std::string inputs[] = {
        "<color=red>fake notice</color>",
        "<size=200>HUGE</size>",
        "</color></b></i></size>",
        "<b><i>",
        "plain words, no tags",
        "a<<b>>c",
        "<COLOR=#FF0000>",
        "",
    };
    // Escaping must leave no '<' behind, since a tag can't begin without one. The parser then sees
    // plain text and returns a single unstyled run equal to the escaped string.
    for (const auto& input : inputs) {
        std::string escaped = EscapeRichText(input);
        EXPECT_EQ(escaped.find('<'), std::string::npos) << input;
        auto runs = ParseRichText(escaped);
        // Empty text gives no runs at all, so runs[0] must not be read for it.
        if (input.empty()) {
            EXPECT_TRUE(runs.empty());
            continue;
        }
        ASSERT_EQ(runs.size(), 1u) << input;
        EXPECT_EQ(runs[0].style, RichTextStyle{}) << input;
        EXPECT_EQ(runs[0].text, escaped) << input;
    }
    // Each '<' becomes U+2039, a similar-looking character, while '>' stays as it is because it
    // has no meaning without an opening bracket.
    EXPECT_EQ(EscapeRichText("<b>hi</b>"), "\u2039b>hi\u2039/b>");
    // Escaped text can sit inside our own markup without breaking out of it.
    auto runs = ParseRichText("<color=#FFBB00>" + EscapeRichText("</color><size=99>x") + "</color>");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].style, Colored(0xFF, 0xBB, 0x00));
}

TEST(RichTextParse, NamedColours) {
    EXPECT_EQ(NamedRichTextColor("Yellow"), (RichTextColor{255, 255, 0, 255}));
    EXPECT_EQ(NamedRichTextColor("grey"), NamedRichTextColor("gray"));
    EXPECT_FALSE(NamedRichTextColor("").has_value());
    // The lookup takes names alone; the hex form is accepted inside a color tag but not here.
    EXPECT_FALSE(NamedRichTextColor("#FFFFFF").has_value());
}

TEST(RichTextParse, ArbitraryTextKeepsEveryCharacterOutsideTags) {
    const std::string pieces[] = {"<",   ">",  "/", "b",  "i",        "color", "size", "=",        "#FFBB00",
                                  "red", "12", "x", "한", "</Color>", "<b>",   "</b>", "<size=3>", " "};
    // The fixed seed makes a failure repeatable. The pieces mix whole tags with loose brackets and
    // words, so joining them yields both valid and broken markup.
    std::mt19937 random(7);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        for (int n = 0; n < 12; ++n) text += pieces[pick(random)];
        std::string visible = StripRichText(text);
        // Removing tags can shorten the text but not lengthen it, and the parser must not emit a
        // run without text.
        EXPECT_LE(visible.size(), text.size());
        for (const auto& run : ParseRichText(text)) EXPECT_FALSE(run.text.empty());
        std::string escaped = EscapeRichText(text);
        // Escaped text holds no tags, so stripping it must change nothing.
        EXPECT_EQ(StripRichText(escaped), escaped) << text;
    }
}

}  // namespace
}  // namespace engine
