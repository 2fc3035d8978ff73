/*
 * Checks how a dropdown with three options changes its value, reports it, and opens and closes its
 * list. The fixture records each reported value in a vector, so a test can tell a silent change
 * from a reported one. Some tests set the value directly, others click on the dropdown, on a row
 * of its open list or on a button elsewhere.
 */
#include "engine/ui/dropdown.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class DropdownTest : public ui_test::UiFixture {
protected:
    // Listens only once the dropdown is built, so the log starts empty with the first option,
    // value 0, chosen.
    DropdownTest() {
        dropdown = Controls::CreateDropdown(root(), "Send", {"일반", "alice", "bob"});
        dropdown->onValueChanged.AddListener([this](int v) { reported.push_back(v); });
    }
    Dropdown* dropdown = nullptr;
    std::vector<int> reported;
};

TEST_F(DropdownTest, ProgrammaticChangesReportLikePicksDo) {
    struct Case {
        int set;
        int value;
        bool reports;
    };
    // The order matters: all cases run on one dropdown, and whether a case reports depends on the
    // value left by the one before. Values are held between -1 and 2, so 7 becomes 2 and reports,
    // since -1 stood there.
    const Case cases[] = {
        {2, 2, true},    // a new value reports
        {2, 2, false},   // the same value does not
        {-1, -1, true},  // none chosen
        {7, 2, true},    // past the end: the last option
        {-5, -1, true},  // below none: none
        {0, 0, true},
    };
    size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        dropdown->SetValue(c.set);
        EXPECT_EQ(dropdown->value(), c.value);
        EXPECT_EQ(reported.size(), before + (c.reports ? 1 : 0));
        if (c.reports) {
            EXPECT_EQ(reported.back(), c.value);
        }
        before = reported.size();
    }
    // Value and caption change as usual, only the listener is left out.
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(reported.size(), before);
    EXPECT_EQ(dropdown->captionText->text(), "alice");
}

TEST_F(DropdownTest, CaptionFollowsTheValueAndOptionsRebuild) {
    EXPECT_EQ(dropdown->captionText->text(), "일반");
    dropdown->SetValue(-1);
    EXPECT_EQ(dropdown->captionText->text(), "");
    // The value is -1 at this point; rebuilding the options brings it back to the first one.
    dropdown->ClearOptions();
    dropdown->AddOptions(std::vector<std::string>{"x", "y"});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text(), "x");
}

TEST_F(DropdownTest, PickingAnOptionFromTheOpenListSetsTheValueAndCloses) {
    Click(dropdown->gameObject());
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* list = dropdown->listObject();
    // Only toggles active in the hierarchy count as rows, so hidden ones under the list do not
    // upset the count of three.
    std::vector<Toggle*> items;
    for (Toggle* t : list->GetComponentsInChildren<Toggle>())
        if (t->gameObject()->activeInHierarchy()) items.push_back(t);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->isOn());
    EXPECT_EQ(items[2]->GetComponentInChildren<Text>()->text(), "bob");
    Click(items[2]->gameObject());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(reported, (std::vector<int>{2}));
    EXPECT_FALSE(dropdown->IsExpanded());
    // The dropdown counts as closed at once, but its list object is only expected to be gone after
    // a frame.
    world.Step();
    EXPECT_EQ(root()->Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, ClickOutsideTheOpenListClosesItWithoutChange) {
    Button* behind = Controls::CreateButton(root(), "Behind", "b");
    Controls::Place(behind->gameObject(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {0, 0});
    int behindClicks = 0;
    behind->onClick.AddListener([&] { ++behindClicks; });
    Click(dropdown->gameObject());
    ASSERT_TRUE(dropdown->IsExpanded());
    // The first click outside is used up by closing the list, so the button under it sees nothing;
    // the next click reaches it as usual.
    Click(behind->gameObject());
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(behindClicks, 0);
    EXPECT_TRUE(reported.empty());
    Click(behind->gameObject());
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(DropdownTest, NonInteractableDropdownDoesNotOpen) {
    dropdown->SetInteractable(false);
    Click(dropdown->gameObject());
    EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace
