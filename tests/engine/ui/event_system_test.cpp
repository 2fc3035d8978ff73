/*
 * Sends presses, releases, drags and clicks through the UI's event system and checks which object
 * reacts. The fixture lays out two buttons with click counters and a hidden cover over the left
 * one. Tests then change what lies on top, what takes raycasts or what may be used, and point at
 * the centre of a button. The click counters show where the event ended up.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

class EventRoutingTest : public ui_test::UiFixture {
protected:
    // Two buttons side by side and a panel that can cover the left one.
    EventRoutingTest() {
        left = Controls::CreateButton(root(), "Left", "L");
        // Anchors and pivot sit at the centre, so the left button spans x from -150 to -50 and the
        // right one from 50 to 150, with a gap between them.
        Controls::Place(left->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {-100, 0});
        right = Controls::CreateButton(root(), "Right", "R");
        Controls::Place(right->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {100, 0});
        left->onClick.AddListener([this] { ++leftClicks; });
        right->onClick.AddListener([this] { ++rightClicks; });
        cover = Controls::CreateImage(root(), "Cover", Color(0, 0, 0, 0.5f));
        // Spans x from -200 to 0, which hides the whole left button and leaves the right one free.
        // Being created last puts it above both.
        Controls::Place(cover->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {-100, 0});
        cover->gameObject()->SetActive(false);
    }

    Button* left = nullptr;
    Button* right = nullptr;
    Image* cover = nullptr;
    int leftClicks = 0;
    int rightClicks = 0;
};

TEST_F(EventRoutingTest, ClickGoesToTheButtonUnderThePointer) {
    Click(left->gameObject());
    Click(right->gameObject());
    Click(right->gameObject());
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 2);
}

TEST_F(EventRoutingTest, CoveringObjectBlocksClicksBelowIt) {
    struct Case {
        const char* what;
        bool coverActive;
        bool coverRaycast;
        bool groupBlocks;
        int expectedLeftClicks;
    };
    // The first case has everything set to block; the others switch off one condition each, and
    // any one of them is enough to let the click through.
    const Case cases[] = {
        {"active cover swallows the click", true, true, true, 0},
        {"inactive cover lets it through", false, true, true, 1},
        {"cover not taking raycasts lets it through", true, false, true, 1},
        {"cover in a group that does not block lets it through", true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the left counter starts afresh in each case; the right one must stay at 0 through
        // all of them.
        leftClicks = 0;
        cover->gameObject()->SetActive(c.coverActive);
        cover->raycastTarget = c.coverRaycast;
        CanvasGroup* group = cover->GetComponent<CanvasGroup>();
        // Added in the first case and found again in later ones, so the cover never carries two
        // groups.
        if (!group) group = cover->gameObject()->AddComponent<CanvasGroup>();
        group->blocksRaycasts = c.groupBlocks;
        Click(left->gameObject());
        EXPECT_EQ(leftClicks, c.expectedLeftClicks);
        EXPECT_EQ(rightClicks, 0);
    }
}

TEST_F(EventRoutingTest, NonInteractableButtonTakesThePointerButDoesNothing) {
    // A panel under the left button that would take the click if the button let it through.
    Button* under = Controls::CreateButton(root(), "Under", "");
    Controls::Place(under->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 0});
    // The panel spans x from -150 to 150 and so lies under the whole left button. It was created
    // last and would be on top, so it has to move to the front of the sibling list to be drawn
    // first.
    under->transform()->SetAsFirstSibling();
    int underClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });

    // A button that is not interactable is still hit by the raycast, so the click ends there
    // instead of falling through to the panel.
    left->SetInteractable(false);
    Click(left->gameObject());
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(underClicks, 0);

    left->SetInteractable(true);
    Click(left->gameObject());
    EXPECT_EQ(leftClicks, 1);

    // A disabled button component is no handler at all: the press reaches the parent chain's next handler (none
    // here), still not the panel beside it in the tree.
    left->SetEnabled(false);
    Click(left->gameObject());
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(underClicks, 0);
}

TEST_F(EventRoutingTest, CanvasGroupGatesInteractionBelowIt) {
    GameObject* panel = Make("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    // Passing true keeps the button where it stands on screen while its parent changes.
    left->transform()->SetParent(panel->transform(), true);
    // The group blocks the button from above: the button's own setting is not touched, yet
    // IsInteractable answers false.
    group->interactable = false;
    Click(left->gameObject());
    EXPECT_EQ(leftClicks, 0);
    EXPECT_FALSE(left->IsInteractable());
    group->interactable = true;
    Click(left->gameObject());
    EXPECT_EQ(leftClicks, 1);
}

TEST_F(EventRoutingTest, ReleaseElsewhereIsNoClick) {
    events().PointerDown(CentreOf(left->gameObject()));
    // A click needs press and release on the same object, so neither button gets one here.
    events().PointerUp(CentreOf(right->gameObject()));
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(rightClicks, 0);
}

TEST_F(EventRoutingTest, SecondaryButtonDoesNotClick) {
    Vector2 p = CentreOf(left->gameObject());
    events().PointerDown(p, PointerButton::Right);
    events().PointerUp(p, PointerButton::Right);
    EXPECT_EQ(leftClicks, 0);
}

TEST_F(EventRoutingTest, PointerDownAndUpReachTheButton) {
    int downs = 0, ups = 0;
    left->onPointerDown.AddListener([&] { ++downs; });
    left->onPointerUp.AddListener([&] { ++ups; });
    Vector2 p = CentreOf(left->gameObject());
    events().PointerDown(p);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 0);
    EXPECT_TRUE(left->IsPressed());
    events().PointerUp(p);
    EXPECT_EQ(ups, 1);
    EXPECT_FALSE(left->IsPressed());
}

TEST_F(EventRoutingTest, DragOnAButtonInsideAScrollViewScrollsInsteadOfClicking) {
    ScrollRect* scroll = Controls::CreateScrollView(root(), "Scroll");
    // Content this tall leaves room to scroll.
    scroll->content->SetSizeDelta({0, 1000});
    Button* row = Controls::CreateButton(scroll->content->transform(), "Row", "row");
    Controls::Place(row->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0});
    int rowClicks = 0;
    row->onClick.AddListener([&] { ++rowClicks; });
    Vector2 start = CentreOf(row->gameObject());
    // The row takes the press but the scroll view takes the drag, and the press is then no longer
    // a click. The content follows the pointer for the full 30 units; none are lost before the
    // drag sets in.
    events().Drag(start, start + Vector2(0, 30), 6);
    EXPECT_EQ(rowClicks, 0);
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 30.0f, 1e-3f);
    // A press without movement is still a click.
    Click(row->gameObject());
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(EventRoutingTest, TopmostIsTheLastDrawnAndLaterCanvasesAreOnTop) {
    Vector2 p = CentreOf(left->gameObject());
    EXPECT_EQ(events().RaycastTop(p), left->gameObject());
    Canvas* overlay = Controls::CreateCanvas(world.scene(), "Overlay");
    overlay->sortingOrder = 10;
    Image* full = Controls::CreateImage(overlay->transform(), "Full", Color::white());
    full->rectTransform()->Stretch();
    // Lays out the new canvas so that its stretched image has its size before the raycast.
    ui->ForceUpdateCanvases();
    EXPECT_EQ(events().RaycastTop(p), full->gameObject());
    // The order between canvases is read at each raycast, so this takes effect without another
    // update.
    overlay->sortingOrder = -10;
    EXPECT_EQ(events().RaycastTop(p), left->gameObject());
    auto hits = events().RaycastAll(p);
    ASSERT_GE(hits.size(), 2u);
    // Hits are listed from top to bottom, so the image on the lowest canvas comes last.
    EXPECT_EQ(hits.back().gameObject.get(), full->gameObject());
}

TEST_F(EventRoutingTest, InputAsksTheUiWhetherThePointerIsOverIt) {
    // Connects the UI to Input, which then answers IsPointerOverUI from what lies under the
    // pointer.
    ui->AnswerPointerOverUI();
    auto moveTo = [](Vector2 p) {
        InputEvent move;
        move.type = InputEvent::Type::MouseMove;
        move.position = p;
        // The move only counts once BeginFrame has processed the queue.
        Input::QueueEvent(move);
        Input::BeginFrame(0.016f);
    };
    moveTo(CentreOf(left->gameObject()));
    EXPECT_TRUE(Input::IsPointerOverUI());
    moveTo({5, 5});
    EXPECT_FALSE(Input::IsPointerOverUI());
    // Input is shared by all tests in the process, so the pointer position and the link to this UI
    // must not outlive the test.
    Input::ResetForTests();
}

}  // namespace
