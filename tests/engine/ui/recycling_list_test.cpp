/*
 * Checks that a list of many records makes do with a few row views, refilled as lines pass through
 * the viewport. The fixture builds a 400-high scroll view and one inactive row. Each test hands
 * both to a list through Initiate, steps the world, and compares the views with the records, in
 * some cases after a scroll, drag or jump. Numbers makes each record equal to its index, so a
 * row's text, index and position can be checked against one another. Rows count their fills in a
 * global that the fixture zeroes for every test.
 */
#include "engine/ui/recycling_list.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/fields.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/ui/ui_fixture.hpp"

using namespace engine;
using namespace engine::ui;

namespace {

using engine::ui::Image;

int g_fills = 0;

// A row that shows the number it is given.
struct NumberRow : ScrollEntry<int> {
    Ref<Text> label;
    void UpdateScrollObject(const int& item, int32_t itemIndex) override {
        // The base gets the call first: this struct never sets index itself, yet the view checks
        // read it.
        ScrollEntry<int>::UpdateScrollObject(item, itemIndex);
        // Counted before the label test, so a row without a label still registers as filled.
        ++g_fills;
        if (label) label->SetText(std::to_string(item));
    }
    void VisitFields(FieldVisitor& v) override {
        // Listing label as a field lets a copied row refer to its own Text. Rows that shared the
        // template's label would all show the last number written.
        ScrollEntry<int>::VisitFields(v);
        v.Field("label", label);
    }
};

class RecyclingListTest : public ui_test::UiFixture {
protected:
    static constexpr float kRowHeight = 40.0f;
    static constexpr float kSpacing = 10.0f;
    static constexpr float kViewHeight = 400.0f;

    RecyclingListTest() {
        g_fills = 0;
        scroll = Controls::CreateScrollView(root(), "Scroll");
        Controls::Place(scroll->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, kViewHeight});
        rowTemplate = BuildRowTemplate();
    }

    // The row template: an inactive object outside the list, built the way a screen's row function builds it.
    GameObject* BuildRowTemplate() {
        GameObject* row = Make("Row");
        Controls::Place(row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, kRowHeight});
        row->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f, 1);
        Text* label = Controls::CreateText(row->transform(), "Label", "", 18, Color::white());
        label->rectTransform()->Stretch();
        auto* entry = row->AddComponent<NumberRow>();
        entry->label = label;
        row->SetActive(false);
        return row;
    }

    static std::vector<int> Numbers(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(i);
        return v;
    }

    // Every shown view displays the number of the record it stands for, at that record's place.
    void ExpectViewsShowTheirOwnRecords(const RecyclingListBase& list, std::set<int>* shown = nullptr) {
        // Only fits a one-column list with kSpacing between rows and records from Numbers, since
        // text is compared with index.
        for (GameObject* view : list.rowViews()) {
            if (!view->activeSelf()) continue;
            auto* row = view->GetComponent<NumberRow>();
            // A failed ASSERT here leaves only this helper, not the calling test, so callers can
            // get back an incomplete set.
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->label->text(), std::to_string(row->index));
            auto c = view->GetComponent<RectTransform>()->GetWorldCorners();
            auto top = scroll->content->GetWorldCorners()[1].y;
            // y grows upwards, so the distance below the content's top edge is top minus the row's
            // top. Row 3 belongs at 3 * 50 = 150.
            EXPECT_NEAR(top - c[1].y, row->index * (kRowHeight + kSpacing), 1e-2f);
            if (shown) shown->insert(row->index);
        }
    }

    ScrollRect* scroll = nullptr;
    GameObject* rowTemplate = nullptr;
};

TEST_F(RecyclingListTest, ScrollingAThousandRowsReusesAScreenfulOfViews) {
    RecyclingScrollList<int> list;
    list.spacing = kSpacing;
    list.Initiate(scroll, Numbers(1000), 0, rowTemplate);
    world.Step();
    // 400 / 50 gives 8 lines. Scrolled part way, a ninth can show, and the limit of visible + 2
    // allows 10 views.
    const int visible = static_cast<int>(std::ceil(kViewHeight / (kRowHeight + kSpacing)));
    EXPECT_LE(list.rowViewCount(), visible + 2);
    EXPECT_NEAR(scroll->content->rect().height, 1000 * kRowHeight + 999 * kSpacing, 1e-2f);

    std::set<int> everShown;
    int maxViews = 0;
    // A step of 33 is less than the 50 from line to line, so no line can be jumped over. 1600
    // steps ask for 52800, beyond the furthest offset of 49990 - 400 = 49590, so the run also
    // reaches the clamp.
    for (int step = 0; step < 1600; ++step) {
        scroll->ScrollBy({0, 33.0f});
        world.Step();
        maxViews = std::max(maxViews, list.rowViewCount());
        std::set<int> shown;
        ExpectViewsShowTheirOwnRecords(list, &shown);
        everShown.insert(shown.begin(), shown.end());
        // The shown records are exactly the lines under the viewport.
        float top = scroll->content->anchoredPosition().y;
        int first = static_cast<int>(std::floor(top / (kRowHeight + kSpacing)));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(*shown.begin(), first);
        // Stops at the first bad step, as later steps would mostly repeat the same failure.
        if (HasFailure()) break;
    }
    EXPECT_LE(maxViews, visible + 2);
    EXPECT_EQ(everShown.size(), 1000u);
    // Clamped at the end of the list.
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 1000 * kRowHeight + 999 * kSpacing - kViewHeight, 1e-2f);
}

TEST_F(RecyclingListTest, DraggingScrollsTheListAndKeepsRowsFilled) {
    RecyclingScrollList<int> list;
    list.spacing = kSpacing;
    list.Initiate(scroll, Numbers(1000), 0, rowTemplate);
    world.Step();
    Vector2 centre = CentreOf(scroll->gameObject());
    events().Drag(centre, centre + Vector2(0, 150), 10);
    world.Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 150.0f, 1.0f);
    std::set<int> shown;
    ExpectViewsShowTheirOwnRecords(list, &shown);
    EXPECT_EQ(*shown.begin(), 3);
}

TEST_F(RecyclingListTest, SmallScrollsDoNotRefillRowsStillInView) {
    RecyclingScrollList<int> list;
    list.spacing = kSpacing;
    list.Initiate(scroll, Numbers(1000), 0, rowTemplate);
    world.Step();
    // Read after the first step, so that the initial filling of the rows is left out of the
    // difference.
    int fills = g_fills;
    scroll->ScrollBy({0, 20.0f});
    world.Step();
    // Line 8 comes into view; lines 0 to 7 stay where they are.
    EXPECT_EQ(g_fills - fills, 1);
}

TEST_F(RecyclingListTest, JumpToAndChangeListMoveTheView) {
    RecyclingScrollList<int> list;
    list.spacing = kSpacing;
    list.Initiate(scroll, Numbers(1000), 0, rowTemplate);
    list.JumpTo(500);
    world.Step();
    std::set<int> shown;
    ExpectViewsShowTheirOwnRecords(list, &shown);
    EXPECT_EQ(*shown.begin(), 500);

    list.JumpTo(999);
    world.Step();
    shown.clear();
    ExpectViewsShowTheirOwnRecords(list, &shown);
    EXPECT_EQ(*shown.rbegin(), 999);

    // These values differ from their indices (7 is record 0), so the shared helper does not apply
    // and the texts are compared directly.
    list.ChangeList({7, 8, 9}, 0, true);
    world.Step();
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 0.0f, 1e-3f);
    EXPECT_EQ(list.shownViewCount(), 3);
    std::vector<std::string> texts;
    for (GameObject* view : list.rowViews())
        if (view->activeSelf()) texts.push_back(view->GetComponent<NumberRow>()->label->text());
    // Views may stand in any order in rowViews, hence the sort before comparing.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"7", "8", "9"}));
}

TEST_F(RecyclingListTest, ColumnsLeaveTheCellsPastTheEndEmpty) {
    RecyclingScrollList<int> list;
    list.spacing = 7;
    list.columns = 2;
    list.Initiate(scroll, Numbers(5), 0, rowTemplate);
    world.Step();
    EXPECT_EQ(list.shownViewCount(), 5);
    int hidden = 0;
    for (GameObject* view : list.rowViews())
        if (!view->activeSelf()) ++hidden;
    // Five records in two columns need three lines, or six cells, and the sixth has no record.
    EXPECT_EQ(hidden, 1);
    EXPECT_NEAR(scroll->content->rect().height, 3 * kRowHeight + 2 * 7, 1e-3f);
}

TEST_F(RecyclingListTest, ForcedRowCountMakesThatManyViews) {
    RecyclingScrollList<int> list;
    // The 400-high view has space for more than four 40-high rows, so the count comes from the
    // last argument and not from the viewport.
    list.Initiate(scroll, Numbers(100), 0, rowTemplate, false, 4);
    world.Step();
    EXPECT_EQ(list.rowViewCount(), 4);
    EXPECT_EQ(list.shownViewCount(), 4);
}

}  // namespace
