/*
 * Checks text measuring, line layout, rich text parsing and world text drawing against a font
 * whose advances can be worked out by hand. In the layout tests a Hangul syllable takes the full
 * font size and a Latin character half of it, so expected widths are plain sums. The tests climb
 * from single strings through wrapped and aligned lines to styled runs. The last one puts a text
 * component in a headless world and reads back its bounds and the glyph draw calls of one frame.
 */
#include <gtest/gtest.h>

#include "engine/render/font.hpp"
#include "engine/render/text_layout.hpp"
#include "engine/render/text_renderer.hpp"
#include "tests/engine/render/render_fixture.hpp"

using namespace engine;
using render_test::HeadlessRenderWorld;

TEST(HeadlessTextMetrics, FixedAdvancesAreTheSameEverywhere) {
    FixedAdvanceFont font;
    struct Case {
        const char* text;
        int size;
        float width;
    };
    const Case cases[] = {
        {"abc", 20, 30},     // narrow: half the size each
        {"안녕", 20, 40},    // Hangul: the full size each
        {"HP 100", 32, 96},  // space included
        {"레벨 5", 24, 24 * 2 + 12 + 12},
        {"", 16, 0},
        {"A\u00A0B", 10, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Vector2 size = MeasureText(font, c.text, c.size);
        EXPECT_FLOAT_EQ(size.x, c.width);
        EXPECT_FLOAT_EQ(size.y, static_cast<float>(font.LineHeight(c.size)));
    }
}

TEST(HeadlessTextMetrics, MissingGlyphsAreReported) {
    FixedAdvanceFont font;
    CharacterInfo info;
    EXPECT_TRUE(font.GetCharacterInfo(U'가', info, 20));
    EXPECT_FLOAT_EQ(info.advance, 20.0f);
    EXPECT_FALSE(font.GetCharacterInfo(U'\u0007', info, 20));
    EXPECT_FALSE(font.GetCharacterInfo(U'\uE000', info, 20));
    // For a glyph the font lacks, GetAdvance answers the fallback passed last, here 10, and not
    // the full size of 20 that a Hangul syllable would get.
    EXPECT_FLOAT_EQ(font.GetAdvance(U'\uE000', 20, FontStyle::Normal, 10.0f), 10.0f);
}

TEST(HeadlessTextMetrics, LinesBreakAtLineFeedsWordsAndOverflow) {
    FixedAdvanceFont font;  // size 20: 10 px per Latin character, line height 24
    TextLayoutSettings words;
    words.maxWidth = 60;
    // "ab cd" is 50 px and adding " efgh" would make 100, past the limit of 60, so the break falls
    // at the second space.
    TextLayout layout = LayoutText(font, "ab cd efgh", 20, FontStyle::Normal, words);
    ASSERT_EQ(layout.lineCount(), 2);
    EXPECT_FLOAT_EQ(layout.lineWidths[0], 50);  // "ab cd", the space before the break takes no room
    EXPECT_FLOAT_EQ(layout.lineWidths[1], 40);  // "efgh"
    EXPECT_FLOAT_EQ(layout.height, 48);

    TextLayoutSettings chars;
    chars.maxWidth = 30;
    chars.wrap = TextWrap::Character;
    // Three characters of 10 px fill the 30 px line, so seven split as 3 + 3 + 1.
    EXPECT_EQ(LayoutText(font, "abcdefg", 20, FontStyle::Normal, chars).lineCount(), 3);

    // The lines are "a", an empty one, "b" and another empty one after the last feed. The carriage
    // return adds no line, and empty lines keep their height: 4 * 24 = 96.
    TextLayout feeds = LayoutText(font, "a\n\nb\r\n", 20);
    EXPECT_EQ(feeds.lineCount(), 4);
    EXPECT_FLOAT_EQ(feeds.height, 96);

    // A word longer than the line is cut where it overflows.
    EXPECT_EQ(LayoutText(font, "abcdefgh", 20, FontStyle::Normal, words).lineCount(), 2);
}

TEST(HeadlessTextMetrics, AlignmentPlacesShorterLines) {
    FixedAdvanceFont font;
    TextLayoutSettings settings;
    settings.alignment = TextAlignment::Center;
    TextLayout layout = LayoutText(font, "abcd\nab", 20, FontStyle::Normal, settings);
    // The line feed makes no glyph, so index 4 is the "a" that starts the second line. With no
    // maxWidth set, the widest line is the reference: centred (40 - 20) / 2 = 10, right-aligned 40
    // - 20 = 20.
    ASSERT_EQ(layout.glyphs.size(), 6u);
    EXPECT_FLOAT_EQ(layout.glyphs[4].x, 10.0f);  // "ab" centred under "abcd"
    settings.alignment = TextAlignment::Right;
    layout = LayoutText(font, "abcd\nab", 20, FontStyle::Normal, settings);
    EXPECT_FLOAT_EQ(layout.glyphs[4].x, 20.0f);
}

TEST(HeadlessTextMetrics, RichTextColoursSizesAndStyles) {
    std::vector<TextRun> runs =
        RichTextRuns("Lv <color=#FF0000>5</color> <SIZE=40><b>보스</b></size>", Color::white(), 20, FontStyle::Normal);
    // The space between the two tagged parts is a run of its own, runs[2]. Tag names match in
    // either case, as <SIZE=40> is closed by </size>.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Lv ");
    EXPECT_EQ(runs[0].color, Color::white());
    EXPECT_EQ(runs[1].text, "5");
    EXPECT_EQ(runs[1].color, Color(1, 0, 0, 1));
    EXPECT_EQ(runs[3].text, "보스");
    EXPECT_EQ(runs[3].size, 40);
    EXPECT_EQ(runs[3].style, FontStyle::Bold);

    std::vector<TextRun> plain = RichTextRuns("<b>x</b>", Color::white(), 20, FontStyle::Normal, false);
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].text, "<b>x</b>");

    FixedAdvanceFont font;
    TextLayout layout = LayoutText(font, runs);
    // In order: "Lv " 30, "5" 10, the space 10, and two Hangul syllables at size 40 giving 80. The
    // largest size on the line sets its height.
    EXPECT_FLOAT_EQ(layout.width, 30 + 10 + 10 + 80);
    EXPECT_FLOAT_EQ(layout.height, static_cast<float>(font.LineHeight(40)));
    // Smaller glyphs sit on the same baseline as the big ones.
    EXPECT_FLOAT_EQ(layout.glyphs[0].y, static_cast<float>(font.Ascent(40) - font.Ascent(20)));
}

TEST(HeadlessTextMetrics, WorldTextSizeAndAnchor) {
    HeadlessRenderWorld w;
    w.AddCamera(5);  // 30 px per unit
    GameObject* go = w.world.Create("name");
    go->transform()->SetPosition({1, 1, 0});
    TextRenderer* text = go->AddComponent<TextRenderer>();
    text->text = "<color=#00FF80>테이머</color>";
    text->fontSize = 50;
    text->anchor = TextAnchor::LowerCenter;
    Vector2 size = text->GetWorldSize();
    EXPECT_FLOAT_EQ(size.x, 1.5f);  // 150 px at 100 px per unit
    EXPECT_FLOAT_EQ(size.y, 0.6f);
    Rect bounds;
    ASSERT_TRUE(text->GetBounds(bounds));
    // The lower centre of the text sits on the object at (1, 1), so the left edge is 1 - 1.5 / 2 =
    // 0.25 and the bottom edge is 1.
    EXPECT_FLOAT_EQ(bounds.x, 0.25f);
    EXPECT_FLOAT_EQ(bounds.y, 1.0f);
    w.system.DrawFrame();
    std::vector<std::string> labels = w.backend.LastFrameLabels();
    EXPECT_EQ(labels, (std::vector<std::string>{"테", "이", "머"}));
    // Index 0 holds a call that is not a glyph; the first syllable comes after it.
    const DrawCall& first = w.backend.lastFrame()[1];
    Color expected = Color::FromRGBA32(0, 255, 128);
    EXPECT_EQ(first.color.r, expected.r);
    EXPECT_EQ(first.color.g, expected.g);
    EXPECT_EQ(first.color.b, expected.b);
}
