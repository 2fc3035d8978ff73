/*
 * Drives one speech bubble, instantiated from its template, through sizing, typing, timing,
 * colouring and icon display. The fixture gives each test a fresh bubble in the town world; the
 * tests call the controller, then read the state left on its background, message and icon parts.
 * Typing is advanced by calling OnUpdate by hand, while the icon's scaling runs by stepping the
 * world. Text and icon share one timer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/game_object_template.hpp"
#include "engine/assets/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/font.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_renderer.hpp"
#include "engine/text/rich_text.hpp"
#include "engine/text/utf.hpp"
#include "game/core/entity/speech_bubble_controller.hpp"
#include "game/monsters/monster.hpp"
#include "game/monsters/summon.hpp"
#include "game/town/town_components.hpp"
#include "tests/game/town/town_fixture.hpp"

namespace {

using namespace game;

// Frames of one typing step, so each OnUpdate sees 0.1 s.
class SpeechBubble : public town_test::TownTest {
protected:
    SpeechBubble() {
        world->SetFrameDelta(0.1);
        world->Step();
        RegisterTownComponents();
        const auto* tmpl = engine::Resources::Load<engine::GameObjectTemplate>(
            "templates/" + std::string(SpeechBubbleController::TemplatePath));
        bubble = engine::Instantiate(*tmpl)->GetComponent<SpeechBubbleController>();
    }

    engine::Vector2 BgSize() const { return bubble->BG->size; }
    const std::string& Shown() const { return bubble->Message->text; }

    SpeechBubbleController* bubble = nullptr;
};

TEST_F(SpeechBubble, TemplateWiresEveryPart) {
    EXPECT_TRUE(bubble->panel && bubble->obj_speechBubble && bubble->obj_iconBubble && bubble->SpeechBubbleTransform &&
                bubble->BG && bubble->Message && bubble->speechBubbleTail && bubble->trans_icon && bubble->sp_Icon);
    EXPECT_FALSE(bubble->panel->activeSelf());
}

// Width is 0.5 plus a hundredth of the widest line, and height is 1.05 plus 0.55 for each further
// line. For "ab\ncd\ne" the widest line is 20, giving 0.5 + 0.2 = 0.7, and three lines give 1.05 +
// 2 * 0.55 = 2.15. Lines wrap beyond 280, or 400 for a sign.
TEST_F(SpeechBubble, SizeFollowsTheTextAndWrapsWhereALineOverflows) {
    struct Case {
        const char* why;
        std::string text;
        bool sign;
        engine::Vector2 size;
        std::string shown;
    } cases[] = {
        {"empty", "", false, {0.5f, 1.05f}, ""},
        {"own line feeds add lines but no width", "ab\ncd\ne", false, {0.7f, 2.15f}, "ab\ncd\ne"},
        {"a line at the width stays one line", std::string(28, 'a'), false, {3.3f, 1.05f}, std::string(28, 'a')},
        {"the character that overflows begins a new line",
         std::string(29, 'a'),
         false,
         {3.3f, 1.6f},
         std::string(28, 'a') + "\na"},
        {"a sign is wider", std::string(40, 'a'), true, {4.5f, 1.05f}, std::string(40, 'a')},
        {"a sign wraps at 400", std::string(41, 'a'), true, {4.5f, 1.6f}, std::string(40, 'a') + "\na"},
    };
    for (const Case& c : cases) {
        // The flag goes first because it picks the wrap limit used while the text is laid out. One
        // bubble serves the whole table, so each size must be worked out afresh and not grow from
        // the previous text.
        bubble->isSignSpeech = c.sign;
        bubble->SetSpeechBubble(c.text);
        EXPECT_NEAR(BgSize().x, c.size.x, 1e-4) << c.why;
        EXPECT_NEAR(BgSize().y, c.size.y, 1e-4) << c.why;
        EXPECT_EQ(Shown(), c.shown) << c.why;
        // Both offsets follow half the height: for one line the bubble sits at 0.525 and the tail
        // at -(0.525 - 0.094) = -0.431.
        EXPECT_NEAR(bubble->SpeechBubbleTransform->localPosition().y, c.size.y * 0.5f, 1e-4) << c.why;
        EXPECT_NEAR(bubble->speechBubbleTail->localPosition().y, -(c.size.y * 0.5f - 0.094f), 1e-4) << c.why;
    }
}

TEST_F(SpeechBubble, WidthIsMeasuredWithTheTextsFont) {
    engine::FixedAdvanceFont font;
    bubble->Message->font = &font;
    bubble->Message->fontSize = 20;
    // Latin letters advance 10, Hangul 20: 14 syllables fill 280, the 15th wraps.
    bubble->SetSpeechBubble("ab");
    EXPECT_NEAR(BgSize().x, 0.7f, 1e-4);
    std::string hangul;
    for (int i = 0; i < 15; ++i) hangul += "가";
    bubble->SetSpeechBubble(hangul);
    EXPECT_NEAR(BgSize().y, 1.6f, 1e-4);
    // Fifteen syllables of one UTF-16 unit each, plus the inserted line feed.
    EXPECT_EQ(engine::Utf16Length(Shown()), 16u);
}

TEST_F(SpeechBubble, DurationAtOrBelowZeroMeansTwoAndAHalfSeconds) {
    for (float d : {0.0f, -3.0f}) {
        bubble->ShowSpeechBubble("hi", d, false);
        EXPECT_FLOAT_EQ(bubble->showDuration, 2.5f);
        EXPECT_TRUE(bubble->IsShowSpeechBubble());
    }
    bubble->ShowSpeechBubble("hi", 1.5f, false);
    EXPECT_FLOAT_EQ(bubble->timer, 1.5f);
}

TEST_F(SpeechBubble, TypedTextTakesOneStepPerCharacterThenStaysItsTime) {
    bubble->ShowSpeechBubble("abc", 1.0f, true);
    EXPECT_EQ(Shown(), "");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        bubble->OnUpdate();
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "ab", "abc"}));
    EXPECT_TRUE(bubble->isTypingDone);
    // Nine steps use 0.9 s of the second. Two more follow instead of one, so the result does not
    // hang on how ten additions of 0.1 round.
    for (int i = 0; i < 9; ++i) bubble->OnUpdate();
    EXPECT_TRUE(bubble->IsShowSpeechBubble()) << "the whole text stays a second";
    bubble->OnUpdate();
    bubble->OnUpdate();
    EXPECT_FALSE(bubble->IsShowSpeechBubble());
    EXPECT_FALSE(bubble->panel->activeSelf());
}

TEST_F(SpeechBubble, TypingNeverShowsHalfOfAnEmoji) {
    // The literal is split because a hex escape swallows the hex digits after it, and b is one of
    // them.
    const std::string text =
        "a\xF0\x9F\x98\x80"
        "b";  // a, U+1F600, b: four UTF-16 units
    bubble->ShowSpeechBubble(text, 1.0f, true);
    std::vector<std::string> seen;
    while (!bubble->isTypingDone) {
        bubble->OnUpdate();
        seen.push_back(Shown());
    }
    // The second step ends between the two units of the surrogate pair, so "a" is repeated and the
    // third step shows the emoji whole. A lone half has no valid UTF-8 form.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", "a\xF0\x9F\x98\x80", text}));
    for (const std::string& s : seen)
        for (char32_t c : engine::CodePoints(s)) EXPECT_NE(c, engine::kReplacementCharacter);
}

TEST_F(SpeechBubble, AnotherPlayersWordsShowLiterallyAndSpeakersColourTheText) {
    auto* local = MakeLocalPlayer({0, 0}, "Me");
    auto* other = MakeActor<Player>({1, 0}, "Other");
    auto* monster = MakeActor<Monster>({2, 0}, "Slime");
    const std::string markup = "<color=red>x</color><size=80>y";

    bubble->ShowSpeechBubble(markup, other, false, 0);
    EXPECT_EQ(Shown().find("<color"), std::string::npos) << Shown();
    EXPECT_EQ(Shown().find("<size"), std::string::npos) << Shown();
    // StripRichText takes out working tags, so text that survives it is no longer a tag.
    EXPECT_NE(engine::StripRichText(Shown()).find("color=red>x"), std::string::npos) << "the tags read as typed";
    EXPECT_EQ(bubble->Message->color, SpeechBubbleController::DefaultTextColor);

    bubble->ShowSpeechBubble("안녕", monster, false, 0);
    EXPECT_EQ(bubble->Message->color, SpeechBubbleController::MonsterTextColor);
    bubble->ShowSpeechBubble("안녕", local, false, 0);
    EXPECT_EQ(bubble->Message->color, SpeechBubbleController::LocalPlayerTextColor);
    // A closing tag is broken by a dot after its slash, even when there is no speaker.
    bubble->ShowSpeechBubble("</b>bold", nullptr, false, 0);
    EXPECT_EQ(Shown(), "</.b>bold");
}

TEST_F(SpeechBubble, IconBubbleShowsThePictureOfItsIndexAndCountsDown) {
    // Indices count from one, so index 1 takes the first entry of this list.
    ScriptableEmoji::Instance().iconBubbleSprites = {{"sprites/common#glow"}};
    bubble->ShowIconBubble(1, 0.3f);
    EXPECT_TRUE(bubble->obj_iconBubble->activeSelf());
    EXPECT_FALSE(bubble->obj_speechBubble->activeSelf());
    ASSERT_NE(bubble->sp_Icon->sprite, nullptr);
    bubble->ShowIconBubble(0, 0);
    EXPECT_EQ(bubble->sp_Icon->sprite, nullptr) << "index 0 has no picture";
    EXPECT_FLOAT_EQ(bubble->timer, 2.5f);
    world->StepSeconds(0.3);
    EXPECT_NEAR(bubble->trans_icon->localScale().x, 1.0f, 1e-4) << "the icon pops in over 0.2 s";
    // Over two seconds remain on the timer, so the hiding below comes from this call and not from
    // the countdown.
    bubble->HideIconBubble();
    world->StepSeconds(0.3);
    EXPECT_FALSE(bubble->IsShowSpeechBubble()) << "shrinking ends hidden";
}

}  // namespace
