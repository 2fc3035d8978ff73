/*
 * Checks how anchors, pivot, size and anchored position turn into rectangles and screen corners,
 * and how these react when a parent, a transform or the window changes. Expected values are
 * absolute screen positions, with y growing upwards, so a fault anywhere in the chain from canvas
 * to element shows up. The later tests cover the canvas scale and the way back from a screen point
 * to local coordinates.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class RectTransformTest : public ui_test::UiFixture {};

void ExpectNear(Vector2 a, Vector2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
    struct Case {
        const char* what;
        // The size is added to the span between the anchors: zero on a stretched axis fills the
        // parent, and a negative value insets it.
        Vector2 anchorMin, anchorMax, pivot, size, position;
        Vector2 worldMin, worldMax;  // screen corners on a 400x200 parent whose lower-left is at (100, 100)
    };
    // For the top-left case, the parent's corner is at (100, 300), so the pivot lands on (110,
    // 280) and the 100x50 rectangle hangs right and down from it. For the stretched case, 400 - 20
    // = 380 and 200 - 40 = 160 around the centre (300, 200) give 110 to 490 and 120 to 280.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {250, 175}, {350, 225}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {110, 230}, {210, 280}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {110, 120}, {490, 280}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 5}, {100, 105}, {500, 135}},
        {"right edge, pivot right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {60, 60}, {-10, 0}, {430, 170}, {490, 230}},
    };
    GameObject* parent = Make("Parent");
    auto* prt = Controls::Place(parent, {0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100});
    for (const Case& c : cases) {
        GameObject* go = Make(c.what, prt->transform());
        auto* rt = Controls::Place(go, c.anchorMin, c.anchorMax, c.pivot, c.size, c.position);
        auto corners = rt->GetWorldCorners();
        SCOPED_TRACE(c.what);
        ExpectNear(Vector2(corners[0]), c.worldMin);
        ExpectNear(Vector2(corners[2]), c.worldMax);
    }
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsResizeAndKeepsOffsets) {
    GameObject* parent = Make("Parent");
    auto* prt = Controls::Place(parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    GameObject* child = Make("Child", parent->transform());
    auto* crt = child->GetComponent<RectTransform>();
    crt->SetAnchors({0, 0}, {1, 1});
    crt->SetOffsetMin({10, 10});
    crt->SetOffsetMax({-10, -10});
    // Insets of 10 on all four sides leave 200 - 20 = 180 by 100 - 20 = 80.
    ExpectNear(crt->rect().size(), {180, 80});
    prt->SetSizeDelta({400, 300});
    ExpectNear(crt->rect().size(), {380, 280});
    ExpectNear(crt->offsetMin(), {10, 10});
    ExpectNear(crt->offsetMax(), {-10, -10});
    // The child's pivot stays at the centre of the grown parent.
    Vector3 world = crt->transform()->position();
    Vector3 parentWorld = prt->transform()->position();
    EXPECT_NEAR(world.x, parentWorld.x, 1e-3f);
    EXPECT_NEAR(world.y, parentWorld.y, 1e-3f);
}

TEST_F(RectTransformTest, WritingLocalPositionMovesTheAnchoredPosition) {
    GameObject* go = Make("Moved");
    auto* rt = Controls::Place(go, {0, 1}, {0, 1}, {0, 1}, {50, 50}, {10, -10});
    Vector3 local = go->transform()->localPosition();
    // The link runs both ways: a write to the transform is carried back into the anchored
    // position, 10 + 5 and -10 - 7, so the next placement doesn't undo the move.
    go->transform()->SetLocalPosition(local + Vector3(5, -7, 0));
    ExpectNear(rt->anchoredPosition(), {15, -17});
}

TEST_F(RectTransformTest, ReparentingKeepsTheScreenPosition) {
    GameObject* a = Make("A");
    Controls::Place(a, {0, 0}, {0, 0}, {0, 0}, {300, 300}, {50, 50});
    GameObject* b = Make("B");
    Controls::Place(b, {1, 1}, {1, 1}, {1, 1}, {300, 300}, {-20, -20});
    GameObject* item = Make("Item", a->transform());
    auto* rt = Controls::Place(item, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 40}, {12, 8});
    Vector3 before = item->transform()->position();
    // Passing true keeps the place on the screen, so the anchored position has to change to make
    // up for the new parent.
    item->transform()->SetParent(b->transform(), true);
    Vector3 after = item->transform()->position();
    EXPECT_NEAR(after.x, before.x, 1e-3f);
    EXPECT_NEAR(after.y, before.y, 1e-3f);
    // The anchored position is now measured from B's centre.
    Vector3 bCentre = b->transform()->TransformPoint(Vector3(-150, -150, 0));
    ExpectNear(rt->anchoredPosition(), Vector2(before.x - bCentre.x, before.y - bCentre.y));
}

TEST_F(RectTransformTest, InsetFromParentEdgeMatchesTheEdge) {
    GameObject* parent = Make("Parent");
    auto* prt = Controls::Place(parent, {0, 0}, {0, 0}, {0, 0}, {200, 400}, {0, 0});
    GameObject* child = Make("Child", parent->transform());
    auto* rt = child->GetComponent<RectTransform>();
    // An off-centre pivot shows that the inset is measured from the rectangle's edge and not from
    // its pivot.
    rt->SetPivot({0.3f, 0.8f});
    // One call sets one axis. Here the top is 400 - 25 = 375 and the bottom 375 - 50 = 325; the
    // Left call gives 10 to 110.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 25, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 100);
    auto corners = rt->GetWorldCorners();
    ExpectNear(Vector2(corners[1]), {10, 375});  // upper-left: 25 below the top, 10 from the left
    ExpectNear(Vector2(corners[3]), {110, 325});
    (void)prt;
}

TEST_F(RectTransformTest, CanvasScalerKeepsTheReferenceLayoutInProportion) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // At 2560x720 the width asks for a scale of 2 and the height for 1. A match of 0 takes the
    // width's, 1 takes the height's, and 0.5 gives their geometric mean, the square root of 2, not
    // the average 1.5.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f}, {{2560, 1440}, 0.5f, 2.0f}, {{640, 360}, 0.0f, 0.5f},
        {{2560, 720}, 0.0f, 2.0f}, {{2560, 720}, 1.0f, 1.0f},  {{2560, 720}, 0.5f, 1.41421f},
    };
    for (const Case& c : cases) {
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        // The last three rows share one screen size, so the scale must follow the match value even
        // when the size stays the same.
        scaler->matchWidthOrHeight = c.match;
        ui->SetScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        Rect r = canvas->rectTransform()->rect();
        // The tolerance is wider here because the rounded 1.41421, multiplied by a width of about
        // 1810, is already off by more than 0.006.
        EXPECT_NEAR(r.width * c.scale, c.screen.x, 1e-2f);
        EXPECT_NEAR(r.height * c.scale, c.screen.y, 1e-2f);
    }
}

TEST_F(RectTransformTest, ResizingTheWindowRescalesTheUi) {
    GameObject* corner = Make("Corner");
    auto* rt = Controls::Place(corner, {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0});
    ui->SetScreenSize({2560, 1440});
    auto c = rt->GetWorldCorners();
    ExpectNear(Vector2(c[2]), {2560, 1440});
    // At scale 2 the 100x50 element covers 200x100 screen pixels, so its lower-left corner is 2560
    // - 200 and 1440 - 100.
    ExpectNear(Vector2(c[0]), {2360, 1340});
}

TEST_F(RectTransformTest, ScreenPointsConvertToTheRectanglesLocalSpace) {
    GameObject* pad = Make("Pad");
    auto* rt = Controls::Place(pad, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {300, 200});
    pad->transform()->SetLocalScale({2, 2, 1});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {340, 180}, local));
    // The offset from the pivot is divided by the scale: (340 - 300) / 2 = 20 and (180 - 200) / 2
    // = -10.
    ExpectNear(local, {20, -10});
    // Scaled by 2, the pad reaches 200 right and 100 up from (300, 200), so this point is exactly
    // its corner and counts as inside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {500, 300}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*rt, {501, 300}));
    // A zero scale flattens the pad to a point, so no local position can be worked out and the
    // conversion must report failure.
    pad->transform()->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {340, 180}, local));
}

}  // namespace
