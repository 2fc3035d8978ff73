/*
 * Drives an input field with simulated clicks, typed text, IME composition and keys, then checks
 * its stored text, its displayed text and what it reports. Clicks and events() stand for the user,
 * while a recording service takes the place of the platform's text input and counts when the field
 * turns it on and off. The fixture's two listeners append to vectors, so tests can check the order
 * and number of notifications as well as the final text. Typed text counts only between a start of
 * editing and its end.
 */
#include "engine/ui/input_field.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_input.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

struct RecordingTextInput final : TextInputService {
    int starts = 0;
    int stops = 0;
    bool active = false;
    void Start(const Rect&) override {
        ++starts;
        active = true;
    }
    void Stop() override {
        ++stops;
        active = false;
    }
    // Follows the last Start or Stop, so the field sees the same state a real service would
    // report.
    bool isActive() const override { return active; }
};

class InputFieldTest : public ui_test::UiFixture {
protected:
    InputFieldTest() {
        // The service must be in place before a click starts an edit, or the start would go
        // uncounted.
        ui->SetTextInputService(&platform);
        input = Controls::CreateInputField(root(), "Input", "이름");
        // The field lies 100 above the centre and the button 100 below it, both 40 high, so a
        // click on one can't land on the other.
        Controls::Place(input->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 40}, {0, 100});
        input->onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
        input->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
        other = Controls::CreateButton(root(), "Other", "other");
        Controls::Place(other->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 40}, {0, -100});
    }
    // The recorders here go before the world does, and the field ends its edit when the world is torn down.
    ~InputFieldTest() override {
        ui->SetTextInputService(nullptr);
        // Both listeners capture this and push into members of this class, so they must not
        // outlive it.
        input->onEndEdit.RemoveAllListeners();
        input->onValueChanged.RemoveAllListeners();
    }
    Text* shown() { return input->textComponent.get(); }

    RecordingTextInput platform;
    InputField* input = nullptr;
    Button* other = nullptr;
    std::vector<std::string> ended;
    std::vector<std::string> changes;
};

TEST_F(InputFieldTest, ClickStartsEditingAndTypedTextGoesIn) {
    EXPECT_FALSE(input->isFocused());
    Click(input->gameObject());
    EXPECT_TRUE(input->isFocused());
    EXPECT_EQ(platform.starts, 1);
    events().TextInput("ab");
    events().TextInput("한");
    EXPECT_EQ(input->text(), "ab한");
    EXPECT_EQ(shown()->text(), "ab한");
    EXPECT_FALSE(input->placeholder->enabled());
    // One notification per text event, carrying the whole text so far and not just the piece that
    // was added.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "ab한"}));
}

TEST_F(InputFieldTest, EditingEndsWhenFocusIsLostAndReportsTheTextOnce) {
    Click(input->gameObject());
    events().TextInput("hello");
    Click(other->gameObject());
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(platform.stops, 1);
    // Text typed while not editing goes nowhere.
    events().TextInput("x");
    EXPECT_EQ(input->text(), "hello");
    Click(other->gameObject());
    // A second click elsewhere finds no edit to end, so the count stays at one.
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, ReturnEndsEditingAndEscapeRestoresTheText) {
    input->SetTextWithoutNotify("keep");
    Click(input->gameObject());
    events().TextInput("!");
    events().KeyDown({UiKey::Return});
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"keep!"}));

    // Escape goes back to the text this edit began with, "keep!", and not to the older "keep".
    input->ActivateInputField();
    events().TextInput("??");
    events().KeyDown({UiKey::Escape});
    EXPECT_EQ(input->text(), "keep!");
    EXPECT_EQ(ended.back(), "keep!");
    EXPECT_EQ(changes.back(), "keep!");
}

TEST_F(InputFieldTest, CharacterLimitCountsUtf16UnitsAndRefusesWholeCharacters) {
    struct Case {
        const char* what;
        int limit;
        std::vector<std::string> typed;
        std::string expected;
    };
    // With a limit of 4, "abc" leaves one unit and the emoji needs two, so nothing of it goes in;
    // after "ab" it fits exactly and the later "c" is refused. "다라" is cut per character: with two
    // units used of three, "다" enters and "라" doesn't.
    const Case cases[] = {
        {"latin stops at the limit", 5, {"abcdefg"}, "abcde"},
        {"hangul counts one each", 3, {"가나", "다라"}, "가나다"},
        {"a pair that would pass the limit is refused whole", 4, {"abc", "😀"}, "abc"},
        {"a pair that fits counts two", 4, {"ab", "😀", "c"}, "ab😀"},
        {"no limit", 0, {"abcdefghijkl"}, "abcdefghijkl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->characterLimit = c.limit;
        input->SetTextWithoutNotify("");
        input->ActivateInputField();
        for (const std::string& s : c.typed) events().TextInput(s);
        EXPECT_EQ(input->text(), c.expected);
        // Ends this case's edit so that the next row starts a new one under its own limit.
        input->DeactivateInputField();
    }
    input->characterLimit = 3;
    // Text set from code is cut by the same limit as typed text.
    input->SetText("가나다라마");
    EXPECT_EQ(input->text(), "가나다");
}

TEST_F(InputFieldTest, ImeCompositionShowsAtTheCaretUntilCommitted) {
    Click(input->gameObject());
    events().TextInput("a");
    events().TextEditing("ㅎ", 1);
    EXPECT_EQ(shown()->text(), "aㅎ");
    events().TextEditing("하", 1);
    events().TextEditing("한", 1);
    // A new composition replaces the one before it, so the three steps show one syllable, while
    // text() holds just what was committed.
    EXPECT_EQ(shown()->text(), "a한");
    EXPECT_EQ(input->text(), "a");
    // Keys belong to the IME while it composes.
    events().KeyDown({UiKey::Backspace});
    EXPECT_EQ(input->text(), "a");
    events().TextInput("한");
    EXPECT_EQ(input->text(), "a한");
    EXPECT_EQ(input->compositionString(), "");
    // With the composition gone, Backspace reaches the field again and removes the whole syllable,
    // which is three bytes in UTF-8.
    events().KeyDown({UiKey::Backspace});
    EXPECT_EQ(input->text(), "a");
}

TEST_F(InputFieldTest, ControlCharactersAndLineBreaksAreDropped) {
    Click(input->gameObject());
    // The characters around the newline and the tab still go in; the event isn't refused as a
    // whole.
    events().TextInput("a\nb\tc");
    EXPECT_EQ(input->text(), "abc");
}

TEST_F(InputFieldTest, TypedTagsStayText) {
    Click(input->gameObject());
    events().TextInput("<b>x</b>");
    EXPECT_FALSE(shown()->supportRichText);
    EXPECT_EQ(shown()->visibleText(), "<b>x</b>");
}

}  // namespace
