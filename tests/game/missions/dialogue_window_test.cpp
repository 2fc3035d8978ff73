/*
 * Drives the mission dialogue window frame by frame and checks its typing, choices, closing and
 * callbacks. A test adds nodes to the shared dialogue table, opens the window with a request whose
 * entries name a starting node, then types, skips or taps its way through. Callbacks in the
 * request record which events come out. The table must be filled before the window is opened, and
 * the fixture empties it before each test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include "game/data/game_util.hpp"
#include "game/data/scriptable_dialogue.hpp"
#include "tests/game/missions/mission_fixture.hpp"

namespace {

using namespace game;
using mission_test::MissionTest;

// The window over a dialogue table of the test's own nodes; the terms are shown as "M_" + term.
class DialogueWindow : public MissionTest {
protected:
    // The base fixture is already constructed here, so rows loaded by then are cleared too. The
    // dictionary is rebuilt so that lookups do not find the old rows.
    DialogueWindow() {
        ScriptableDialogue& t = ScriptableDialogue::Instance();
        t.dialogueInfos.clear();
        t.missionDialogueInfos.clear();
        t.BuildDictionary();
    }
    ~DialogueWindow() override { ScriptableDialogue::ResetForTests(); }

    // The dictionary is rebuilt after every node, so nodes can be added in any order and may name
    // keys that come later or never. An empty select becomes "Select_" and the key, shown as
    // "M_Select_1" for node 1.
    static void Node(int32_t key, std::vector<std::string> lines, std::vector<int32_t> next, bool last, int32_t event,
                     std::string select = "") {
        ScriptableDialogue& t = ScriptableDialogue::Instance();
        t.dialogueInfos.push_back({key, select.empty() ? "Select_" + std::to_string(key) : select, std::move(lines),
                                   std::move(next), last, event});
        t.BuildDictionary();
    }
    // Steps frames until the shown text changes the given number of times; the seconds that took.
    double StepTyping(int changes) {
        double seconds = 0;
        for (int i = 0; i < changes; ++i) {
            // A copy is needed: Shown returns a reference to the window's own string, which would
            // always equal itself.
            const std::string before = Shown();
            // Gives up after 120 frames without a change and reports no failure, so the caller
            // must check the text afterwards.
            for (int f = 0; f < 120 && Shown() == before; ++f) {
                world->Step();
                seconds += world->frameDelta();
            }
        }
        return seconds;
    }
    const std::string& Shown() { return Dialogue().ShownMessage(); }
};

TEST_F(DialogueWindow, ALineIsTypedOneCharacterPerStepWithAPauseAfterALineFeed) {
    Dialogue().OpenProp("Title", {{"Line"}, {}, false}, true);
    // "M_Line" is the missing term's text: six characters.
    StepTyping(1);
    EXPECT_EQ(Shown(), "M");
    StepTyping(2);
    EXPECT_EQ(Shown(), "M_L");
    // Only three characters are left. The other two rounds run out their 120 frames, which also
    // shows that nothing is typed past the end.
    StepTyping(5);
    EXPECT_EQ(Shown(), "M_Line");
    EXPECT_TRUE(Dialogue().pageFinished);

    Dialogue().OpenProp("Title", {{"Line"}, {}, false}, true);
    Dialogue().pages = {"AB\nCD"};
    // Covers two characters, so half of it is the time of one.
    const double plain = StepTyping(2);
    EXPECT_EQ(Shown(), "AB");
    // The line feed is stepped on its own, so its pause falls into the wait for the C and is
    // measured there alone.
    StepTyping(1);
    EXPECT_EQ(Shown(), "AB\n");
    const double afterLineFeed = StepTyping(1);
    EXPECT_EQ(Shown(), "AB\nC");
    // If two plain characters took 0.1 seconds, the C has to take 0.25, give or take 0.05. The
    // margin is there because time is counted in whole frames.
    EXPECT_NEAR(afterLineFeed - plain / 2, 0.2, 0.05) << "a line feed holds the typing a further 0.2 seconds";

    Dialogue().OpenProp("Title", {{}, {}, false}, true);
    EXPECT_FALSE(Dialogue().isOpen) << "no lines and no choices: the window closes";
}

TEST_F(DialogueWindow, AColourTagIsNeverShownHalfTyped) {
    // The typing works on the localised text, so the line is put in place of the pages directly.
    Dialogue().OpenProp("Title", {{"Line"}, {}, false}, true);
    Dialogue().pages = {"<color=#FF0000>AB</color>C"};
    // Makes the typing start at the beginning of the new page instead of a position reached in the
    // old one.
    Dialogue().typedCount = 0;
    StepTyping(1);
    EXPECT_EQ(Shown(), "<color=#FF0000></color>") << "the opening tag is reached: it is shown whole and closed";
    StepTyping(1);
    EXPECT_EQ(Shown(), "<color=#FF0000>A</color>");
    StepTyping(1);
    EXPECT_EQ(Shown(), "<color=#FF0000>AB</color>");
    // Reaching the real closing tag gives the same text as the close added before, so the next
    // change seen is the C.
    StepTyping(1);
    EXPECT_EQ(Shown(), "<color=#FF0000>AB</color>C") << "the closing tag was typed whole, with no extra close";
}

TEST_F(DialogueWindow, ChoicesLeadThroughNodesToTheEventOfTheFinalNode) {
    // Node 1 branches to two final nodes: node 2 ends with event 4, node 3 with event 1.
    Node(1, {"Hello"}, {2, 3}, false, 0);
    Node(2, {"Done"}, {}, true, 4);
    Node(3, {"Again"}, {}, true, 1);
    std::vector<int32_t> events;
    DialogueRequest request;
    request.messages = {"Greeting"};
    // The entry starts at node 1, and its callback gets the event of the final node that is
    // reached.
    request.entries.push_back({1, [&](int32_t e) { events.push_back(e); }});
    Dialogue().OpenProp("Title", request, true);
    SkipToChoices();
    ASSERT_EQ(ChoiceTexts(), std::vector<std::string>{"M_Select_1"});
    ASSERT_TRUE(Choose(0));
    ASSERT_EQ(ChoiceTexts(), (std::vector<std::string>{"M_Select_2", "M_Select_3"}));

    // Picks the second row, node 3.
    ASSERT_TRUE(Choose(1));
    Tap(Dialogue().obj_skipButton.get());
    EXPECT_TRUE(Dialogue().isOpen) << "event 1 goes back to the greeting";
    // The window handles event 1 itself, and the callback never hears of it.
    EXPECT_TRUE(events.empty());
    SkipToChoices();
    EXPECT_EQ(ChoiceTexts(), std::vector<std::string>{"M_Select_1"});

    ASSERT_TRUE(Choose(0));
    // The first choice enters node 1, this one picks node 2, whose event 4 is handed to the
    // callback and closes the window.
    ASSERT_TRUE(Choose(0));
    Tap(Dialogue().obj_skipButton.get());
    EXPECT_EQ(events, std::vector<int32_t>{4});
    EXPECT_FALSE(Dialogue().isOpen);
}

TEST_F(DialogueWindow, AMissingNodeIsOfferedAsADashAndChoosingItCloses) {
    // Key 99 is never added, and the empty list of lines leaves node 1 nothing to type.
    Node(1, {}, {2, 99}, false, 0);
    Node(2, {"Two"}, {}, true, 0);
    DialogueRequest request;
    request.entries.push_back({1, nullptr});
    // With no greeting and a single entry the window goes straight into node 1, so the rows are
    // its next nodes and not "M_Select_1".
    Dialogue().OpenEmpty(request, false);
    EXPECT_FALSE(Dialogue().canClose);
    EXPECT_FALSE(Dialogue().obj_closeButton->activeSelf());
    Dialogue().ExitButtonClose();
    EXPECT_TRUE(Dialogue().isOpen) << "a mission's dialogue cannot be closed without choosing";
    ASSERT_EQ(ChoiceTexts(), (std::vector<std::string>{"M_Select_2", "-"})) << "a node without lines offers at once";
    // Row 1 is the dash. Choosing it is the way out here, although the window cannot be closed by
    // its button.
    ASSERT_TRUE(Tap(Dialogue().slots[1]->obj_default.get()));
    EXPECT_FALSE(Dialogue().isOpen);
}

TEST_F(DialogueWindow, DetailButtonsNeedTwoRowsThatLeadToOutcomes) {
    // Node 1 offers two final nodes with different events, node 4 only one.
    Node(1, {"Pick"}, {2, 3}, false, 0);
    Node(2, {"A"}, {}, true, 2);
    Node(3, {"B"}, {}, true, 3);
    Node(4, {"Only"}, {5}, false, 0);
    Node(5, {"C"}, {}, true, 2);
    std::vector<int32_t> details;
    auto open = [&](int32_t key) {
        DialogueRequest request;
        // The second field is the callback for a choice and does nothing here; the third is the
        // one for details, recorded in the list.
        request.entries.push_back({key, [](int32_t) {}, [&](int32_t e) { details.push_back(e); }});
        Dialogue().OpenEmpty(request, false);
        SkipToChoices();
    };
    open(1);
    ASSERT_EQ(Dialogue().slots.size(), 2u);
    for (const auto& slot : Dialogue().slots) EXPECT_TRUE(slot->obj_detail->activeSelf());
    // Row 1 stands for node 3, so its event 3 is reported without the node being entered.
    ASSERT_TRUE(Tap(Dialogue().slots[1]->obj_detail->transform()->Find("btn_detail")->gameObject()));
    EXPECT_EQ(details, std::vector<int32_t>{3}) << "the detail shows the outcome before it is chosen";
    EXPECT_TRUE(Dialogue().isOpen);

    // Opened over the window that is still open; the single slot shows that the earlier rows are
    // gone.
    open(4);
    ASSERT_EQ(Dialogue().slots.size(), 1u);
    EXPECT_TRUE(Dialogue().slots[0]->obj_default->activeSelf()) << "a single row is always a plain button";
}

TEST_F(DialogueWindow, ASkipOnTheLastLineFiresTheEventOnlyWithAdvanceOnSkip) {
    Node(1, {"Long line"}, {}, true, 2);
    for (bool advance : {false, true}) {
        // Names the pass in a failure message, as both values run through the same lines.
        SCOPED_TRACE(advance);
        int fired = 0;
        DialogueRequest request;
        DialogueEntry entry{1, [&](int32_t) { ++fired; }};
        entry.advanceOnSkip = advance;
        request.entries.push_back(entry);
        Dialogue().OpenEmpty(request, true);
        // Two of the eleven characters of "M_Long line" are typed, so the tap below lands in the
        // middle of the line.
        StepTyping(2);
        ASSERT_FALSE(Dialogue().pageFinished);
        Tap(Dialogue().obj_skipButton.get());
        // Without advanceOnSkip the first tap only completes the line; with it the same tap also
        // fires the event.
        EXPECT_EQ(fired, advance ? 1 : 0);
        if (!advance) {
            Tap(Dialogue().obj_skipButton.get());
            EXPECT_EQ(fired, 1) << "a second tap goes on";
        }
    }
}

}  // namespace
