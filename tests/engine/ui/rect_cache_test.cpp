// Rectangles are kept between calls; every kind of change that moves or resizes an element must still show at
// once in its rectangle, in the rectangles below it and in where they sit on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/field_tape.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

// The rectangle worked out from the stored values alone, up the whole chain of parents, every time.
Rect Fresh(const RectTransform& rt) {
    Vector2 parentSize;
    if (const RectTransform* p = rt.parentRect()) parentSize = Fresh(*p).size();
    Vector2 size = Vector2::Scale(rt.anchorMax() - rt.anchorMin(), parentSize) + rt.sizeDelta();
    return Rect(-rt.pivot().x * size.x, -rt.pivot().y * size.y, size.x, size.y);
}

// Where the element's pivot belongs in its parent's space, from the fresh rectangles.
Vector2 FreshPivotPlace(const RectTransform& rt) {
    const RectTransform* p = rt.parentRect();
    if (!p) return Vector2(rt.transform()->localPosition());
    Rect pr = Fresh(*p);
    Vector2 a(rt.anchorMin().x + (rt.anchorMax().x - rt.anchorMin().x) * rt.pivot().x,
              rt.anchorMin().y + (rt.anchorMax().y - rt.anchorMin().y) * rt.pivot().y);
    return pr.position() + Vector2::Scale(a, pr.size()) + rt.anchoredPosition();
}

void CollectRects(Transform* t, std::vector<RectTransform*>& out) {
    if (auto* rt = RectTransform::Of(t->gameObject())) out.push_back(rt);
    for (Transform* c : t->children()) CollectRects(c, out);
}

// Every element under the root agrees with the fresh working-out: size, and for shown ones their place in the
// parent and their screen corners.
void ExpectAllFresh(Transform* root, const std::string& what) {
    std::vector<RectTransform*> all;
    CollectRects(root, all);
    for (RectTransform* rt : all) {
        SCOPED_TRACE(what + ": " + rt->gameObject()->name);
        Rect kept = rt->rect();
        Rect fresh = Fresh(*rt);
        EXPECT_NEAR(kept.x, fresh.x, 1e-3f);
        EXPECT_NEAR(kept.y, fresh.y, 1e-3f);
        EXPECT_NEAR(kept.width, fresh.width, 1e-3f);
        EXPECT_NEAR(kept.height, fresh.height, 1e-3f);
        // An element not yet woken (hidden since it was made) has not placed its transform yet.
        if (!rt->gameObject()->activeInHierarchy()) continue;
        Vector2 place = FreshPivotPlace(*rt);
        Vector3 local = rt->transform()->localPosition();
        EXPECT_NEAR(local.x, place.x, 1e-3f);
        EXPECT_NEAR(local.y, place.y, 1e-3f);
        auto corners = rt->GetWorldCorners();
        Vector3 lowerLeft = rt->transform()->TransformPoint(Vector3(fresh.xMin(), fresh.yMin()));
        EXPECT_NEAR(corners[0].x, lowerLeft.x, 1e-3f);
        EXPECT_NEAR(corners[0].y, lowerLeft.y, 1e-3f);
    }
}

// Reads every rectangle so that all of them are kept before a change.
void ReadAll(Transform* root) {
    std::vector<RectTransform*> all;
    CollectRects(root, all);
    for (RectTransform* rt : all) (void)rt->rect();
}

class RectCacheTest : public ui_test::UiFixture {
public:
    // Frame (fixed, 600x400) > Panel (stretched, inset 20) > Row (top strip, 60 high) > Cell (half the row)
    // > Label (stretched, inset 4); Other (300x100) stands aside as a second parent.
    RectCacheTest() { Build(); }

    void Build() {
        frame = Controls::Place(Make("Frame"), {0, 0}, {0, 0}, {0, 0}, {600, 400}, {100, 50});
        panel = Controls::Place(Make("Panel", frame->transform()), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40});
        row = Controls::Place(Make("Row", panel->transform()), {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, -10});
        cell = Controls::Place(Make("Cell", row->transform()), {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0});
        label = Controls::Place(Make("Label", cell->transform()), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-8, -8});
        other = Controls::Place(Make("Other"), {1, 1}, {1, 1}, {1, 1}, {300, 100}, {-10, -10});
    }

    UISystem* uiSystem() { return ui; }
    Scene& scene() { return world.scene(); }
    Transform* top() { return root(); }

    RectTransform* frame = nullptr;
    RectTransform* panel = nullptr;
    RectTransform* row = nullptr;
    RectTransform* cell = nullptr;
    RectTransform* label = nullptr;
    RectTransform* other = nullptr;
};

TEST_F(RectCacheTest, EveryKindOfChangeShowsAtOnceBelowIt) {
    struct Case {
        const char* what;
        std::function<void(RectCacheTest&)> change;
    };
    const std::vector<Case> cases = {
        {"move the top",
         [](RectCacheTest& t) {
             t.frame->SetAnchoredPosition({130, 70});
         }},
        {"resize the top",
         [](RectCacheTest& t) {
             t.frame->SetSizeDelta({500, 300});
         }},
        {"resize the top by its transform's parent canvas",
         [](RectCacheTest& t) {
             t.uiSystem()->SetScreenSize({2560, 1440});
         }},
        {"change the middle's anchors",
         [](RectCacheTest& t) {
             t.panel->SetAnchors({0.25f, 0}, {1, 0.75f});
         }},
        {"change the middle's lower anchor",
         [](RectCacheTest& t) {
             t.panel->SetAnchorMin({0.1f, 0.2f});
         }},
        {"change the middle's upper anchor",
         [](RectCacheTest& t) {
             t.panel->SetAnchorMax({0.9f, 0.6f});
         }},
        {"change the middle's pivot",
         [](RectCacheTest& t) {
             t.row->SetPivot({0, 0});
         }},
        {"offsets",
         [](RectCacheTest& t) {
             t.panel->SetOffsetMin({5, 7});
             t.panel->SetOffsetMax({-30, -2});
         }},
        {"size with current anchors",
         [](RectCacheTest& t) { t.row->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 120); }},
        {"inset from an edge",
         [](RectCacheTest& t) { t.cell->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 12, 90); }},
        {"stretch", [](RectCacheTest& t) { t.row->Stretch(); }},
        {"reparent the middle keeping its screen place",
         [](RectCacheTest& t) { t.row->transform()->SetParent(t.other->transform(), true); }},
        {"reparent the middle keeping its local values",
         [](RectCacheTest& t) { t.row->transform()->SetParent(t.other->transform(), false); }},
        {"reparent the top under the other",
         [](RectCacheTest& t) { t.panel->transform()->SetParent(t.other->transform(), false); }},
        {"take the middle out of the tree", [](RectCacheTest& t) { t.row->transform()->SetParent(nullptr, false); }},
        {"resize while hidden, then show",
         [](RectCacheTest& t) {
             t.frame->gameObject()->SetActive(false);
             t.frame->SetSizeDelta({420, 260});
             t.panel->SetSizeDelta({-10, -10});
             t.frame->gameObject()->SetActive(true);
         }},
        {"hide and show",
         [](RectCacheTest& t) {
             t.panel->gameObject()->SetActive(false);
             (void)t.label->rect();
             t.panel->gameObject()->SetActive(true);
         }},
        {"the parent's RectTransform goes",
         [](RectCacheTest& t) {
             Object::DestroyImmediate(t.cell->gameObject()->GetComponent<RectTransform>());
             t.cell = nullptr;
         }},
        {"a parent's RectTransform comes",
         [](RectCacheTest& t) {
             // A plain object between the row and a new cell, given a RectTransform afterwards.
             GameObject* plain = t.scene().CreateGameObject("Plain", t.row->transform());
             GameObject* below = Controls::CreateUIObject("Below", plain->transform());
             Controls::Place(below, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2, -2});
             ReadAll(t.top());
             plain->AddComponent<RectTransform>()->SetSizeDelta({44, 22});
         }},
        {"a hidden parent's RectTransform comes",
         [](RectCacheTest& t) {
             GameObject* plain = t.scene().CreateGameObject("Plain", t.row->transform());
             plain->SetActive(false);
             GameObject* below = Controls::CreateUIObject("Below", plain->transform());
             Controls::Place(below, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2, -2});
             ReadAll(t.top());
             plain->AddComponent<RectTransform>();
         }},
        {"the middle's stored fields written straight from another element's",
         [](RectCacheTest& t) {
             FieldTape tape;
             tape.Record(*t.other);
             ASSERT_TRUE(tape.Replay(*t.row, {}));
             t.row->ForceUpdateRectTransforms();
         }},
        {"the parent object goes",
         [](RectCacheTest& t) {
             Object::DestroyImmediate(t.row->gameObject());
             t.row = t.cell = t.label = nullptr;
         }},
    };
    for (const Case& c : cases) {
        // Each change starts from the same tree, with every rectangle kept beforehand.
        RectCacheTest& t = *this;
        GameObject* frameObject = t.frame->gameObject();
        GameObject* otherObject = t.other->gameObject();
        ReadAll(t.top());
        c.change(t);
        ExpectAllFresh(t.top(), c.what);
        Object::DestroyImmediate(frameObject);
        Object::DestroyImmediate(otherObject);
        ui->SetScreenSize({1280, 720});
        Build();
    }
}

TEST_F(RectCacheTest, FieldsWrittenStraightToAnElementShowInTheSizesBelowItBeforeItIsPlacedAgain) {
    ReadAll(root());
    FieldTape tape;
    tape.Record(*other);
    ASSERT_TRUE(tape.Replay(*row, {}));
    for (RectTransform* rt : {row, cell, label}) {
        SCOPED_TRACE(rt->gameObject()->name);
        EXPECT_NEAR(rt->rect().width, Fresh(*rt).width, 1e-3f);
        EXPECT_NEAR(rt->rect().height, Fresh(*rt).height, 1e-3f);
    }
}

TEST_F(RectCacheTest, ResizingTheTopGivesTheExpectedSizesAllTheWayDown) {
    ReadAll(root());
    EXPECT_NEAR(label->rect().width, (600 - 40) * 0.5f - 8, 1e-3f);
    frame->SetSizeDelta({800, 400});
    EXPECT_NEAR(label->rect().width, (800 - 40) * 0.5f - 8, 1e-3f);
    EXPECT_NEAR(label->rect().height, 60 - 8, 1e-3f);
    // The label's lower-left corner on the screen: frame at (100, 50), inset 20, row at the top 10 down.
    auto corners = label->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 100 + 20 + 4, 1e-3f);
    EXPECT_NEAR(corners[0].y, 50 + 400 - 20 - 10 - 60 + 4, 1e-3f);
}

TEST_F(RectCacheTest, CopiesOfATreeHaveTheOriginalsRectangles) {
    ReadAll(root());
    GameObject* copy = Instantiate(row->gameObject(), other->transform());
    ExpectAllFresh(root(), "copy");
    auto* copied = copy->transform()->Find("Cell/Label")->gameObject()->GetComponent<RectTransform>();
    // Under Other (300 wide): half of it, less the label's inset.
    EXPECT_NEAR(copied->rect().width, 150 - 8, 1e-3f);
}

TEST_F(RectCacheTest, ScrollingAndLayoutKeepTheCellsRight) {
    ScrollRect* scroll = Controls::CreateScrollView(frame->transform(), "Scroll");
    Controls::Place(scroll->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    GameObject* content = scroll->content->gameObject();
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 60; ++i) {
        GameObject* c = Make(("cell" + std::to_string(i)).c_str(), content->transform());
        cells.push_back(Controls::Place(Make("fill", c->transform()), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-6, -6}));
    }
    ui->ForceUpdateCanvases();
    ExpectAllFresh(root(), "laid out");
    // Six cells a row in 600: 60 cells make ten rows.
    EXPECT_NEAR(scroll->content->rect().height, 10 * 80, 1e-3f);
    EXPECT_NEAR(cells[7]->rect().width, 100 - 6, 1e-3f);
    Vector3 before = cells[7]->GetWorldCorners()[0];
    scroll->ScrollBy({0, 37});
    ui->ForceUpdateCanvases();
    ExpectAllFresh(root(), "scrolled");
    EXPECT_NEAR(cells[7]->GetWorldCorners()[0].y, before.y + 37, 1e-3f);
    // More cells grow the content; a wider frame puts more of them in a row.
    for (int i = 0; i < 6; ++i) Make("more", content->transform());
    frame->SetSizeDelta({800, 400});
    ui->ForceUpdateCanvases();
    ExpectAllFresh(root(), "grown");
    // Eight a row in 800: 66 cells make nine rows.
    EXPECT_NEAR(scroll->content->rect().height, 9 * 80, 1e-3f);
    grid->cellSize = {100, 90};
    ui->ForceUpdateCanvases();
    ExpectAllFresh(root(), "taller cells");
    EXPECT_NEAR(cells[7]->rect().height, 90 - 6, 1e-3f);
}

}  // namespace
