/*
 * Drives a vertical scroll view through dragging, release, wheel and direct position calls, and
 * checks where its content comes to rest. The tests read the content's offset through top(), which
 * is 0 at the start of the content and grows to 700 at its end.
 */
#include "engine/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// A 300x300 view over content 1000 high: the content can move up by 700.
class ScrollRectTest : public ui_test::UiFixture {
protected:
    ScrollRectTest() {
        scroll = Controls::CreateScrollView(root(), "Scroll");
        scroll->content->SetSizeDelta({0, 1000});
        ui->ForceUpdateCanvases();
        // The view itself stays put, so this point remains a valid start for every pointer action.
        centre = CentreOf(scroll->gameObject());
    }
    float top() const { return scroll->content->anchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    Vector2 centre;
};

TEST_F(ScrollRectTest, ReleasedDragKeepsMovingAndSlowsDown) {
    events().PointerDown(centre);
    for (int i = 1; i <= 8; ++i) {
        events().PointerMove(centre + Vector2(0, 15.0f * i));
        world.Step();
    }
    // Released at the position of the last move, so the release adds no distance: 8 moves of 15
    // make 120.
    events().PointerUp(centre + Vector2(0, 120));
    float released = top();
    EXPECT_NEAR(released, 120.0f, 1e-3f);
    float speed0 = scroll->velocity().y;
    EXPECT_GT(speed0, 100.0f);
    world.Step(10);
    EXPECT_GT(top(), released);
    EXPECT_LT(scroll->velocity().y, speed0);
    world.StepSeconds(10);
    // Compared exactly: the speed has to end at zero, not just fade towards it, or the content
    // would keep creeping.
    EXPECT_EQ(scroll->velocity().y, 0.0f);
    float rest = top();
    world.Step(5);
    EXPECT_EQ(top(), rest);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEdges) {
    struct Case {
        const char* what;
        Vector2 drag;
        float expectedTop;
    };
    const Case cases[] = {
        {"pulled down past the top", {0, -200}, 0.0f},
        {"pushed up past the end", {0, 2000}, 700.0f},
        {"sideways does nothing on a vertical view", {300, 0}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the top, so that one case's end position does not feed into the next.
        scroll->SetVerticalNormalizedPosition(1.0f);
        events().Drag(centre, centre + c.drag, 20);
        EXPECT_NEAR(top(), c.expectedTop, 1e-3f);
        EXPECT_NEAR(scroll->content->anchoredPosition().x, 0.0f, 1e-3f);
    }
    // At this speed 700 units take 0.7 ms, so one ordinary frame overshoots the end. The content
    // must stop at the edge and lose its speed there.
    scroll->SetVelocity({0, 1e6f});
    world.Step();
    EXPECT_NEAR(top(), 700.0f, 1e-3f);
    EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTheBottomUp) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(top(), 700.0f, 1e-3f);
    // The offset is (1 - position) * 700: 0.5 gives 350, and 0.25 further down gives 525.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(top(), 350.0f, 1e-3f);
    int calls = 0;
    Vector2 last;
    scroll->onValueChanged.Add([&](Vector2 v) {
        ++calls;
        last = v;
    });
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(last.y, 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, WheelScrollsBySensitivity) {
    scroll->scrollSensitivity = 20.0f;
    events().Scroll(centre, {0, -3});
    EXPECT_NEAR(top(), 60.0f, 1e-3f);
    // The first turn moves 3 * 20 = 60 down. This one asks for 200 back up, which would end at
    // -140, so it is clamped to 0.
    events().Scroll(centre, {0, 10});
    EXPECT_NEAR(top(), 0.0f, 1e-3f);
}

TEST_F(ScrollRectTest, ContentShorterThanTheViewStaysAtTheTop) {
    scroll->content->SetSizeDelta({0, 100});
    events().Drag(centre, centre + Vector2(0, 80), 8);
    EXPECT_NEAR(top(), 0.0f, 1e-3f);
    // With nothing to scroll the position reads 0, although 1 means the top for longer content.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

}  // namespace
