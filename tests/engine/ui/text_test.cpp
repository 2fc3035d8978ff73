/*
 * Checks how a text element turns markup into styled runs, and how it wraps, truncates, fits and
 * measures them. Label makes a text in a rectangle of known size, and the tests then change its
 * properties and query it again. Expected sizes are worked out by hand from fixed letter widths,
 * so a change to the test font's metrics would change them.
 */
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include "engine/text/rich_text.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class UiTextTest : public ui_test::UiFixture {
protected:
    Text* Label(const std::string& text, Vector2 size = {400, 100}, int fontSize = 20) {
        Text* t = Controls::CreateText(root(), "Label", text, fontSize, Color::white(), TextAnchor::UpperLeft);
        t->rectTransform()->SetSizeDelta(size);
        return t;
    }
};

struct RunCase {
    const char* markup;
    std::vector<TextRun> runs;  // text, colour, size, style
};

// Runs gets 20 as the base size, which untagged text keeps. The cases cover nesting, where the
// inner style adds to the outer, a closing tag that restores what went before, tag names in mixed
// case, and an unknown tag that stays in the text. In an eight-digit colour the last pair is
// alpha: 80 is 128 of 255.
TEST_F(UiTextTest, RichTextTagsBecomeRunsOfColourSizeAndStyle) {
    const Color white = Color::white();
    const Color red = Color::FromRGBA32(255, 0, 0);
    const Color gold = Color::FromRGBA32(0xFF, 0xBB, 0x00);
    const RunCase cases[] = {
        {"plain", {{"plain", white, 20, FontStyle::Normal}}},
        {"a<color=#FFBB00>b</color>c",
         {{"a", white, 20, FontStyle::Normal},
          {"b", gold, 20, FontStyle::Normal},
          {"c", white, 20, FontStyle::Normal}}},
        {"<COLOR=red>x</Color>y", {{"x", red, 20, FontStyle::Normal}, {"y", white, 20, FontStyle::Normal}}},
        {"<color=#FF000080>h</color>", {{"h", Color::FromRGBA32(255, 0, 0, 128), 20, FontStyle::Normal}}},
        {"<b>bold <i>both</i></b>",
         {{"bold ", white, 20, FontStyle::Bold}, {"both", white, 20, FontStyle::BoldAndItalic}}},
        {"<size=30>big</size>", {{"big", white, 30, FontStyle::Normal}}},
        {"<u>under</u>", {{"<u>under</u>", white, 20, FontStyle::Normal}}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.markup);
        Text* t = Label(c.markup);
        std::vector<TextRun> runs = t->Runs(20);
        // The loop below indexes both lists by the same i, so the test has to stop here when their
        // lengths differ.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_NEAR(runs[i].color.r, c.runs[i].color.r, 1e-4f);
            EXPECT_NEAR(runs[i].color.g, c.runs[i].color.g, 1e-4f);
            EXPECT_NEAR(runs[i].color.b, c.runs[i].color.b, 1e-4f);
            EXPECT_NEAR(runs[i].color.a, c.runs[i].color.a, 1e-2f);
            EXPECT_EQ(runs[i].size, c.runs[i].size);
            EXPECT_EQ(runs[i].style, c.runs[i].style);
        }
    }
}

TEST_F(UiTextTest, EscapedPlayerTextShowsAsTypedInOneRun) {
    // Unescaped, this would become a red x and a y at size 80. Escaped, it has to stay one white
    // run at size 20.
    const std::string typed = "<color=red>x</color><size=80>y";
    Text* t = Label("<color=#FFFFFF>" + EscapeRichText(typed) + "</color>");
    std::vector<TextRun> runs = t->Runs(20);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].size, 20);
    EXPECT_EQ(runs[0].color, Color::white());
    // The outer colour tag is consumed while the escaped text passes through unchanged.
    EXPECT_EQ(t->visibleText(), EscapeRichText(typed));
    // Same letters as typed, the tag openers only drawn differently.
    EXPECT_EQ(t->visibleText().find('<'), std::string::npos);
    EXPECT_NE(t->visibleText().find("color=red>x"), std::string::npos);
}

TEST_F(UiTextTest, TextColourAppliesToUntaggedRunsAndAlphaToAll) {
    Text* t = Label("a<color=#00FF00>b</color>");
    t->color = Color(1, 0, 0, 0.5f);
    std::vector<TextRun> runs = t->Runs(20);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].color, Color(1, 0, 0, 0.5f));
    EXPECT_NEAR(runs[1].color.g, 1.0f, 1e-4f);
    // The tag replaces the colour but not the element's alpha: an opaque green at 0.5 comes out
    // half transparent.
    EXPECT_NEAR(runs[1].color.a, 0.5f, 1e-4f);
}

TEST_F(UiTextTest, RichTextOffShowsTagsAsWritten) {
    Text* t = Label("<b>x</b>");
    t->supportRichText = false;
    EXPECT_EQ(t->visibleText(), "<b>x</b>");
    ASSERT_EQ(t->Runs(20).size(), 1u);
}

TEST_F(UiTextTest, WrapAndTruncateFollowTheRectangle) {
    // Fixed-advance font: 10 units per Latin letter at size 20, lines 24 high.
    Text* t = Label("aaaa bbbb cccc dddd", {50, 50});
    ui->ForceUpdateCanvases();
    // A word is 40 wide and two with their space are 90, so a width of 50 holds one word a line.
    EXPECT_EQ(t->lineCount(), 4);
    // A height of 50 holds two lines of 24; a third would need 72.
    EXPECT_EQ(t->shownLineCount(), 2);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(t->shownLineCount(), 4);
    // Without wrapping the whole text goes on one line, whatever the width. The counts follow the
    // new settings with no further canvas update.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->lineCount(), 1);
}

TEST_F(UiTextTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = Label("abcdefghij", {100, 30});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 40;
    // Keeps the letters on one line, so that the width limits the size instead of causing a break.
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    // Ten letters at half the size each must fit 100 wide: size 20.
    EXPECT_EQ(t->fontSizeUsed(), 20);
    t->rectTransform()->SetSizeDelta({400, 30});
    // Now the height limits it: 1.2 * size <= 30.
    EXPECT_EQ(t->fontSizeUsed(), 25);
    // Here the width would allow size 2 and the height size 4, but the minimum of 8 holds even
    // though the text then sticks out.
    t->rectTransform()->SetSizeDelta({10, 5});
    EXPECT_EQ(t->fontSizeUsed(), 8);
}

TEST_F(UiTextTest, KoreanTextMeasuresWide) {
    Text* t = Label("한글 ab");
    // At size 20 a Hangul syllable is 20 wide, and a Latin letter or a space is 10.
    EXPECT_NEAR(t->MeasureFor(0).x, 20 + 20 + 10 + 10 + 10, 1e-3f);
}

}  // namespace
