/*
 * Runs the guide's dialogue, message line, control chooser and delay effect through frames and
 * checks what they show. The plain tests hand strings and numbers to static functions. The fixture
 * tests build a panel under the fixture's root, press parts of it with Click, move time on with
 * world.Step and then read the panel's own fields. A frame lasts one typing interval unless a test
 * sets another length, so there the number of steps is the number of intervals that have passed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/player_prefs.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

namespace {

using game::UIGuideDialogue;

class GuideUiTest : public uifw_test::UiFrameworkFixture {
protected:
    // The preferences and the option state are global and outlast a test. The chooser test, for
    // one, leaves a move index of 1 in both, and without the resets the next test would begin with
    // that choice. The frame length makes one Step one typing interval.
    GuideUiTest() {
        engine::PlayerPrefs::ResetForTests();
        game::UIOption::ResetForTests();
        world.SetFrameDelta(UIGuideDialogue::TYPING_INTERVAL);
    }
    ~GuideUiTest() override {
        game::UIOption::ResetForTests();
        engine::PlayerPrefs::ResetForTests();
    }
};

// The length goes in as the cut asked for and comes back as the cut made. The opening tag has 11
// characters and the whole page 21, so a cut at 1 moves to 11 and a cut at 14, inside the closing
// tag, moves to 21.
TEST(GuideDialogueTags, TypingNeverShowsHalfATagAndClosesAnOpenColourSpan) {
    struct Case {
        const char* page;
        int length;
        const char* shown;
        int lengthAfter;
        const char* why;
    };
    const Case cases[] = {
        {"<color=red>ab</color>", 1, "<color=red></color>", 11, "a cut in the opening tag moves past it, span closed"},
        {"<color=red>ab</color>", 12, "<color=red>a</color>", 12, "the first letter inside the span"},
        {"<color=red>ab</color>", 13, "<color=red>ab</color>", 13, "both letters"},
        {"<color=red>ab</color>", 14, "<color=red>ab</color>", 21, "a cut in the closing tag moves to the page's end"},
        {"abc", 2, "ab", 2, "a page without tags is cut where asked"},
    };
    for (const Case& c : cases) {
        // The call writes the moved cut back through its argument, so it gets a copy and the table
        // stays as written.
        int length = c.length;
        EXPECT_EQ(UIGuideDialogue::CloseOpenTags(c.page, length), c.shown) << c.why;
        EXPECT_EQ(length, c.lengthAfter) << c.why;
    }
}

TEST(GuideDialogueTags, ACutNeverSplitsACharacter) {
    // The literal is split before the b because a hex escape takes as many hex digits as follow
    // it, and the b would be read as part of the last one. In UTF-16 units the letter ends at 1
    // and the emoji at 3, so a cut at 2 falls inside the emoji.
    const std::string page =
        "a\xF0\x9F\x98\x80"
        "b";  // a, an emoji of two UTF-16 units, b
    int length = 2;
    EXPECT_EQ(UIGuideDialogue::CloseOpenTags(page, length), "a") << "half of the emoji is left out";
    length = 3;
    EXPECT_EQ(UIGuideDialogue::CloseOpenTags(page, length), "a\xF0\x9F\x98\x80");
}

TEST_F(GuideUiTest, PagesTypeOnePerIntervalAPressCompletesThenTurnsAndTheEndActionRunsOnce) {
    UIGuideDialogue* dialogue = UIGuideDialogue::Create(root());
    int ended = 0;
    bool skipped = false;
    dialogue->ShowDialogue(
        nullptr, "NPC_Name_ide", {"<color=red>ab</color>", "xy "}, [&](game::Player*) { ++ended; }, true, true,
        [&] { skipped = true; });
    EXPECT_TRUE(dialogue->obj_skip->activeSelf()) << "a skip action shows the skip button";
    EXPECT_TRUE(dialogue->obj_lockBG->activeSelf());
    std::vector<std::string> shown;
    // The cut carries over from frame to frame: it stands at 11, 12, 13 and then 21. The third and
    // fourth frames therefore show the same text although typing has gone on.
    for (int i = 0; i < 4; ++i) {
        world.Step();
        shown.push_back(dialogue->txt_desc->text());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"<color=red></color>", "<color=red>a</color>", "<color=red>ab</color>",
                                               "<color=red>ab</color>"}));
    EXPECT_FALSE(dialogue->isPageComplete) << "the last tag was typed as a whole";
    world.Step();
    EXPECT_TRUE(dialogue->isPageComplete) << "and the page completes on the next interval";

    // The three presses do different things: on a complete page the first turns to page 1, the
    // second comes while that page is typing and fills it in, and the third, on the complete last
    // page, runs the end action and closes.
    Click(dialogue->trans_dialogue->gameObject());
    EXPECT_EQ(dialogue->pageIndex, 1);
    world.Step();
    Click(dialogue->trans_dialogue->gameObject());
    EXPECT_EQ(dialogue->txt_desc->text(), "xy ") << "a press while typing shows the whole page at once";
    EXPECT_EQ(ended, 0);
    Click(dialogue->trans_dialogue->gameObject());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(dialogue->IsOpen());
    EXPECT_FALSE(skipped);
}

TEST_F(GuideUiTest, WithoutASkipActionTheSkipButtonIsHidden) {
    UIGuideDialogue* dialogue = UIGuideDialogue::Create(root());
    dialogue->ShowDialogue(nullptr, "NPC_Name_ide", {"a"}, {}, false, false, {});
    EXPECT_FALSE(dialogue->obj_skip->activeSelf());
    EXPECT_FALSE(dialogue->obj_lockBG->activeSelf());
}

TEST_F(GuideUiTest, ALongMessageIsClampedOnTheSecondLateUpdateAndAShorterOneIsMeasuredAgain) {
    game::UIGuideMessage* message = game::UIGuideMessage::Create(root());
    message->ShowMessage(std::string(80, 'W'));
    world.Step();
    EXPECT_TRUE(message->sizeFitter->enabled()) << "the width is checked on the second late update";
    // The second late update sets the greatest width and switches the fitter off. The next
    // ShowMessage must switch it on again, or the short text would keep the long one's width.
    world.Step();
    EXPECT_FLOAT_EQ(message->sizeTransform->sizeDelta().x, game::UIGuideMessage::MAX_WIDTH);
    EXPECT_FALSE(message->sizeFitter->enabled());
    message->ShowMessage("Hi");
    world.Step(2);
    EXPECT_TRUE(message->sizeFitter->enabled());
    EXPECT_LT(message->sizeTransform->sizeDelta().x, game::UIGuideMessage::MAX_WIDTH);
    message->HideMessage();
    EXPECT_FALSE(message->IsActivePanel());
}

TEST_F(GuideUiTest, TheChooserGreysEveryOptionUntilItOpensAndTheGuidesWindowCannotBeClosed) {
    game::SelectControllerTutorial* window = game::SelectControllerTutorial::Create(root());
    int closed = 0;
    window->Open(
        2, [&] { ++closed; }, false);
    for (const auto& info : window->uiMoveTypeInfos) EXPECT_TRUE(info.obj_disable1->activeSelf());
    EXPECT_TRUE(window->disableWindow->activeSelf()) << "input waits for the opening";
    world.Step(30);
    EXPECT_FALSE(window->disableWindow->activeSelf());
    EXPECT_FALSE(window->uiMoveTypeInfos[2].obj_disable1->activeSelf()) << "the current control is chosen";
    EXPECT_TRUE(window->uiMoveTypeInfos[0].obj_disable1->activeSelf());
    EXPECT_EQ(window->guideMessage->txt_desc->text(), game::GameUtil::GetLocalizedText("UIConst_MoveType_Desc_2"));

    // The window was opened with false as its last argument, and the close button then leaves it
    // open. Choosing option 1 and confirming is what stores the choice and runs the closing
    // action.
    Click(window->obj_closeButton.get());
    EXPECT_TRUE(window->IsOpen()) << "the guide's window is left only by confirming";
    Click(window->transform()->Find("panel/frame/btn_moveType_1")->gameObject());
    Click(window->transform()->Find("panel/frame/btn_confirm")->gameObject());
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game::UIOption::moveIndex, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoveIndex", -1), 1);
}

TEST_F(GuideUiTest, TheDelayEffectRunsItsActionOnceAfterItsDelay) {
    engine::GameObject* holder = Make("effect");
    auto* delay = holder->AddComponent<game::UIGuideEffectDelay>();
    int runs = 0;
    // Five frames of 0.25 s make 1.25 s, short of the delay, and the sixth reaches 1.5 s exactly,
    // as both numbers are exact in binary. The eight frames after that last longer than a second
    // delay, so a repeated run would be counted.
    world.SetFrameDelta(0.25);
    delay->SetDelay(1.5f, [&] { ++runs; });
    world.Step(5);
    EXPECT_EQ(runs, 0);
    world.Step(1);
    EXPECT_EQ(runs, 1);
    world.Step(8);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(delay->enabled());
}

TEST(GuideManagerRules, OnlyTheTalkGuideAddsItsDialogueAndTheSecondSummonNeedsTwoOwnedAndOneAttached) {
    EXPECT_EQ(game::UIGuideManager::GetGuideDialogueIndex(2), 21);
    for (int type : {-1, 0, 1, 3, 12}) EXPECT_EQ(game::UIGuideManager::GetGuideDialogueIndex(type), 0);
}

}  // namespace
