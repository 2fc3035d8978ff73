/*
 * Builds small trees of panels and children, runs a layout pass and compares the resulting screen
 * rectangles with values worked out by hand. Fields set on a group or fitter take effect at the
 * next pass, so the tests call ForceUpdateCanvases or step the world before they measure. Child
 * supplies preferred sizes through a LayoutElement, and ExpectRect measures from the lower-left
 * corner, so rows that run down the panel have falling y values.
 */
#include "engine/ui/layout_group.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutGroupTest : public ui_test::UiFixture {
protected:
    // A 300x400 panel whose lower-left corner is at the screen origin, so world corners read as panel coordinates.
    GameObject* Panel() {
        GameObject* p = Make("Panel");
        Controls::Place(p, {0, 0}, {0, 0}, {0, 0}, {300, 400}, {0, 0});
        return p;
    }
    // A negative preferredHeight leaves the child without a LayoutElement. Zero still adds one,
    // which is how a test gives a preferred width, taken from size.x, without asking for height.
    // Until a group places it, the child sits at its parent's centre.
    RectTransform* Child(GameObject* parent, const char* name, Vector2 size, float preferredHeight = -1) {
        GameObject* c = Make(name, parent->transform());
        auto* rt = Controls::Place(c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size);
        if (preferredHeight >= 0) {
            auto* e = c->AddComponent<LayoutElement>();
            e->preferredHeightValue = preferredHeight;
            e->preferredWidthValue = size.x;
        }
        return rt;
    }
    // Lower-left and size of an element in screen coordinates.
    static Rect Screen(RectTransform* rt) {
        // Corner 0 is the lower-left and corner 2 the upper-right, which describes the rectangle
        // fully as long as nothing is rotated.
        auto c = rt->GetWorldCorners();
        return Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
    }
    static void ExpectRect(RectTransform* rt, Rect want) {
        Rect r = Screen(rt);
        SCOPED_TRACE(rt->gameObject()->name);
        EXPECT_NEAR(r.x, want.x, 1e-3f);
        EXPECT_NEAR(r.y, want.y, 1e-3f);
        EXPECT_NEAR(r.width, want.width, 1e-3f);
        EXPECT_NEAR(r.height, want.height, 1e-3f);
    }
};

TEST_F(LayoutGroupTest, VerticalGroupStacksChildrenFromTheTopWithPaddingAndSpacing) {
    GameObject* panel = Panel();
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom.
    group->padding = RectOffset{10, 20, 5, 0};
    group->spacing = 8;
    // Leftover height stays empty below the last row; shared out, it would make the rows taller
    // than their preferred heights.
    group->childForceExpandHeight = false;
    group->childForceExpandWidth = true;
    RectTransform* a = Child(panel, "A", {50, 50}, 40);
    RectTransform* b = Child(panel, "B", {50, 50}, 60);
    // Were it counted, its 500 plus one more gap would push C down by 508 and show in the
    // preferred height too.
    RectTransform* hidden = Child(panel, "Hidden", {50, 50}, 500);
    hidden->gameObject()->SetActive(false);
    RectTransform* c = Child(panel, "C", {50, 50}, 20);
    ui->ForceUpdateCanvases();
    // Width: 300 - 10 - 20; tops at 400 - 5, then each height plus 8 below.
    ExpectRect(a, {10, 355, 270, 40});
    // B's top is 355 - 8 = 347 and its bottom 347 - 60 = 287; C follows at 287 - 8 - 20 = 259.
    ExpectRect(b, {10, 287, 270, 60});
    ExpectRect(c, {10, 259, 270, 20});
    EXPECT_NEAR(group->preferredHeight(), 5 + 40 + 8 + 60 + 8 + 20, 1e-3f);
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesSpareRoomWhenForcedToExpand) {
    GameObject* panel = Panel();
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    // The children keep their own heights of 100 and 50, and the middle alignment centres them:
    // (400 - 100) / 2 = 150 and (400 - 50) / 2 = 175.
    group->childControlHeight = false;
    group->childAlignment = TextAnchor::MiddleLeft;
    RectTransform* a = Child(panel, "A", {40, 100}, 0);
    RectTransform* b = Child(panel, "B", {60, 50}, 0);
    ui->ForceUpdateCanvases();
    // Preferred widths 40 and 60; the 300 - 10 - 100 = 190 left over is shared equally.
    ExpectRect(a, {0, 150, 135, 100});
    // Each child gains 95, giving widths of 135 and 155, and B starts after A and the gap at 135 +
    // 10 = 145.
    ExpectRect(b, {145, 175, 155, 50});
}

TEST_F(LayoutGroupTest, ChildAlignmentCentresChildrenThatDoNotExpand) {
    GameObject* panel = Panel();
    auto* group = panel->AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->childControlWidth = false;
    group->childControlHeight = false;
    group->childAlignment = TextAnchor::LowerCenter;
    group->spacing = 20;
    RectTransform* a = Child(panel, "A", {40, 30});
    RectTransform* b = Child(panel, "B", {60, 50});
    ui->ForceUpdateCanvases();
    // The row is 40 + 20 + 60 = 120 wide, so it starts at (300 - 120) / 2 = 90 and B follows at 90
    // + 40 + 20 = 150. Lower alignment puts both bottoms at 0.
    ExpectRect(a, {90, 0, 40, 30});
    ExpectRect(b, {150, 0, 60, 50});
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheUpperLeft) {
    GameObject* panel = Panel();
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {80, 50};
    grid->spacing = {10, 5};
    grid->padding = RectOffset{5, 5, 10, 0};
    std::vector<RectTransform*> cells;
    // The 1x1 size must not survive: the grid gives its children cellSize.
    for (int i = 0; i < 5; ++i) cells.push_back(Child(panel, ("Cell" + std::to_string(i)).c_str(), {1, 1}));
    ui->ForceUpdateCanvases();
    // Three columns fit in 290 (80 + 10 + 80 + 10 + 80 = 260).
    ExpectRect(cells[0], {5, 340, 80, 50});
    ExpectRect(cells[1], {95, 340, 80, 50});
    ExpectRect(cells[2], {185, 340, 80, 50});
    // The fourth cell wraps to the second row, whose bottom is 340 - 5 - 50 = 285.
    ExpectRect(cells[3], {5, 285, 80, 50});
    ExpectRect(cells[4], {95, 285, 80, 50});

    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = GridLayoutGroup::Corner::UpperRight;
    ui->ForceUpdateCanvases();
    // The block of two columns stays at the left padding; just the filling order is mirrored, so
    // the first cell takes the right column at 5 + 80 + 10 = 95.
    ExpectRect(cells[0], {95, 340, 80, 50});
    ExpectRect(cells[1], {5, 340, 80, 50});
    ExpectRect(cells[4], {95, 230, 80, 50});
    // Five cells in two columns need three rows, the last half full.
    EXPECT_NEAR(grid->preferredHeight(), 10 + 3 * 50 + 2 * 5, 1e-3f);
}

TEST_F(LayoutGroupTest, ContentSizeFitterSizesAListToItsRows) {
    GameObject* panel = Panel();
    GameObject* list = Make("List", panel->transform());
    // Stretched across the panel's top with the pivot on the upper edge, so a change of height
    // moves the bottom edge and leaves the top in place. The height of 10 is a start value that
    // the fitter replaces.
    auto* listRect = Controls::Place(list, {0, 1}, {1, 1}, {0.5f, 1}, {0, 10}, {0, 0});
    auto* group = list->AddComponent<VerticalLayoutGroup>();
    group->spacing = 4;
    group->childForceExpandHeight = false;
    auto* fitter = list->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 3; ++i) Child(list, ("Row" + std::to_string(i)).c_str(), {10, 10}, 30);
    ui->ForceUpdateCanvases();
    EXPECT_NEAR(listRect->rect().height, 3 * 30 + 2 * 4, 1e-3f);
    Child(list, "Row3", {10, 10}, 30);
    // An ordinary world step must lay out the new row too, without a forced update.
    world.Step();
    EXPECT_NEAR(listRect->rect().height, 4 * 30 + 3 * 4, 1e-3f);
}

TEST_F(LayoutGroupTest, FitterSizesATextToItsPreferredSize) {
    Text* t = Controls::CreateText(root(), "Label", "abcd", 20, Color::white());
    auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui->ForceUpdateCanvases();
    // The fixed-advance font: Latin letters half the size wide, lines 1.2 times the size.
    EXPECT_NEAR(t->rectTransform()->rect().width, 40.0f, 1e-3f);
    EXPECT_NEAR(t->rectTransform()->rect().height, 24.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, IgnoredChildKeepsItsOwnPlace) {
    GameObject* panel = Panel();
    panel->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    RectTransform* a = Child(panel, "A", {50, 50}, 40);
    RectTransform* free = Child(panel, "Free", {30, 30});
    // An ignored child takes no slot: A lies at the top as if alone, and this one stays centred at
    // (300 - 30) / 2 = 135 and (400 - 30) / 2 = 185.
    free->gameObject()->AddComponent<LayoutElement>()->ignore = true;
    ui->ForceUpdateCanvases();
    ExpectRect(a, {0, 360, 300, 40});
    ExpectRect(free, {135, 185, 30, 30});
}

TEST_F(LayoutGroupTest, ControllersThatComeDeepInAQuietTreeAreLaidOut) {
    // Panel > Quiet > Deep with no layout anywhere; laid out once before anything changes.
    GameObject* panel = Panel();
    GameObject* quiet = Make("Quiet", panel->transform());
    // Stretched with no inset, Quiet and Deep both have the panel's full 300x400, so the numbers
    // below can be read as panel coordinates.
    Controls::Place(quiet, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    GameObject* deep = Make("Deep", quiet->transform());
    Controls::Place(deep, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    RectTransform* a = Child(deep, "A", {50, 50}, 40);
    RectTransform* b = Child(deep, "B", {50, 50}, 60);
    ui->ForceUpdateCanvases();
    // Still centred at its own size, (300 - 50) / 2 = 125 and (400 - 50) / 2 = 175, since no group
    // exists yet.
    ExpectRect(a, {125, 175, 50, 50});
    // A group comes on the deepest object: the next pass lays its children out.
    deep->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    ui->ForceUpdateCanvases();
    ExpectRect(a, {0, 360, 300, 40});
    ExpectRect(b, {0, 300, 300, 60});
    // A text's size follows its words under a fitter that comes later, on an object moved in from elsewhere.
    Text* label = Controls::CreateText(root(), "Label", "abcd", 20, Color::white());
    ui->ForceUpdateCanvases();
    label->transform()->SetParent(quiet->transform(), false);
    ui->ForceUpdateCanvases();
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    ui->ForceUpdateCanvases();
    EXPECT_NEAR(label->rectTransform()->rect().width, 40.0f, 1e-3f);
    // Changing the words alone must bring a new width: eight letters at 10 each make 80.
    label->SetText("abcdefgh");
    ui->ForceUpdateCanvases();
    EXPECT_NEAR(label->rectTransform()->rect().width, 80.0f, 1e-3f);
    // The group goes: its children stay where it put them, and a new child is left alone.
    Object::DestroyImmediate(deep->GetComponent<VerticalLayoutGroup>());
    // C carries a LayoutElement, but that is just a hint to a group. With the group destroyed, C
    // stays centred at 50x50.
    RectTransform* c = Child(deep, "C", {50, 50}, 20);
    ui->ForceUpdateCanvases();
    ExpectRect(b, {0, 300, 300, 60});
    ExpectRect(c, {125, 175, 50, 50});
}

}  // namespace
