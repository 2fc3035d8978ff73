/*
 * Measures and places the children of layout groups, and resizes objects to fit their content. A
 * rebuild runs the horizontal calculation, horizontal placement, vertical calculation and vertical
 * placement in that order, and each step relies on the ones before it. The horizontal calculation
 * gathers the participating children, and the later steps reuse that list. The calculations store
 * minimum, preferred and flexible totals per axis, which answer the parent's queries and, in row
 * and column groups, also steer the group's own placement. Axis 0 is x and axis 1 is y throughout,
 * with positions measured from the left and top edges.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

namespace {
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void RectOffset::VisitFields(FieldVisitor& v) {
    v.Field("left", left);
    v.Field("right", right);
    v.Field("top", top);
    v.Field("bottom", bottom);
}

RectTransform* LayoutGroup::rectTransform() const { return RectTransform::Of(gameObject()); }

// Entries whose reference no longer resolves are dropped, so a child destroyed since the list was
// gathered is skipped by the later steps.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    for (const Ref<RectTransform>& r : children_)
        if (r) out.push_back(r.get());
    return out;
}

// Only this horizontal step rebuilds children_. The vertical calculation and both placements work
// from the same list, so a child added or activated later is not laid out until this runs again.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    children_.clear();
    for (Transform* child : transform()->children()) {
        GameObject* go = child->gameObject();
        if (!go->activeInHierarchy()) continue;
        RectTransform* rt = RectTransform::Of(go);
        if (!rt) continue;
        bool ignored = false;
        // One enabled ignorer that says yes is enough to leave the child out; a disabled one has
        // no say.
        for (const UiParts::Ignorer& part : rt->parts().ignorers)
            if (part.component->isActiveAndEnabled() && part.ignorer->ignoreLayout()) ignored = true;
        if (!ignored) children_.emplace_back(rt);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

// Relies on the numbering of TextAnchor, three columns by three rows. MiddleRight is 5, so x gives
// 5 % 3 = 2, hence 1.0 (right), and y gives 5 / 3 = 1, hence 0.5 (middle).
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance from the left or top edge to content of the given size, with the spare room split by
// the alignment. With width 200, padding 10 left and 20 right, and content 100 wide, the surplus
// is 70, so centred content starts at 10 + 35 = 45. Content that is too large makes the surplus
// negative, and any alignment but left or top then moves the start back past the padding.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    RectTransform* rt = rectTransform();
    float available = rt ? At(rt->rect().size(), axis) : 0.0f;
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

// Moves the child without changing its size, taking sizeDelta as that size. The pivot decides how
// far the anchored position lies from the edge: at pos 10, size 40 and pivot 0.5 it is 30 on x. On
// y it is -30, because the anchor is the top edge and y grows upwards.
void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    Vector2 min = child.anchorMin();
    Vector2 max = child.anchorMax();
    Vector2 ap = child.anchoredPosition();
    Vector2 sd = child.sizeDelta();
    Vector2 pv = child.pivot();
    if (axis == 0) {
        min.x = max.x = 0.0f;
        ap.x = pos + sd.x * pv.x;
    } else {
        min.y = max.y = 1.0f;
        ap.y = -pos - sd.y * (1.0f - pv.y);
    }
    child.SetAnchors(min, max);
    child.SetAnchoredPosition(ap);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment);
}

void HorizontalOrVerticalLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("spacing", spacing);
    v.Field("childForceExpandWidth", childForceExpandWidth);
    v.Field("childForceExpandHeight", childForceExpandHeight);
    v.Field("childControlWidth", childControlWidth);
    v.Field("childControlHeight", childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // A child the group does not size counts at its present size, as both minimum and preferred,
    // so it never shrinks or stretches.
    if (!controlSize) {
        min = At(child.sizeDelta(), axis);
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives every child a weight of at least 1; a child that asks for more keeps
    // its larger share. It also applies to children the group does not size: their cell grows, and
    // they are aligned inside it.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when the axis runs across the line of children: y for a row, x for a column. Across,
    // the largest child decides the total; along, the sizes add up.
    bool alongOtherAxis = isVertical != (axis == 1);
    std::vector<RectTransform*> kids = rectChildren();
    for (RectTransform* child : kids) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added one spacing per child, but there are only gaps between them. Three children
    // of 50 with spacing 10 and padding 20 come to 20 + 180 - 10 = 190. An empty group has no gap
    // to take back and asks for its padding alone.
    if (!alongOtherAxis && !kids.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Reads the totals stored by CalcAlongAxis for the same axis, so that must have run first with the
// same children and settings.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    float size = At(rt->rect().size(), axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical != (axis == 1);
    float innerSize = size - (axis == 0 ? padding.horizontal() : padding.vertical());
    std::vector<RectTransform*> kids = rectChildren();
    if (alongOtherAxis) {
        for (RectTransform* child : kids) {
            float min, preferred, flexible;
            GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A child fills the inner room if it is flexible, otherwise it stops at its preferred
            // size, and it never goes below its minimum. With 180 inside, minimum 50 and preferred
            // 100, it gets 100, or 180 when flexible; with 30 inside it gets 50 and overflows.
            float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            float start = GetStartOffset(axis, required);
            if (controlSize) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                float offsetInCell = (required - At(child->sizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offsetInCell);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    float surplus = size - totalPreferred_[axis];
    if (surplus > 0.0f) {
        // With no flexible child the sizes stay at preferred and the whole line is aligned as one
        // block. GetStartOffset adds the padding itself, so it is taken out of the total first.
        if (totalFlexible_[axis] == 0.0f)
            pos = GetStartOffset(axis, totalPreferred_[axis] - (axis == 0 ? padding.horizontal() : padding.vertical()));
        else if (totalFlexible_[axis] > 0.0f)
            flexibleMultiplier = surplus / totalFlexible_[axis];
    }
    // Says how far sizes move from minimum to preferred. Two children of 50 to 100 with spacing 10
    // have totals of 110 and 210; a width of 160 gives 0.5, so each gets 75 and 75 + 10 + 75 =
    // 160. Equal totals skip the division by zero.
    float minMaxLerp = 0.0f;
    if (totalMin_[axis] != totalPreferred_[axis])
        minMaxLerp = Mathf::Clamp01((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]));
    for (RectTransform* child : kids) {
        float min, preferred, flexible;
        GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        // The flexible share is added only past the preferred total. In the same example at width
        // 310, with weights of 1, the surplus of 100 gives 50 per unit, so each child gets 150.
        float childSize = Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            // The cell advances pos by its full size even when the child is smaller, so the child
            // is shifted inside its cell by the alignment.
            float offsetInCell = (childSize - At(child->sizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offsetInCell);
        }
        pos += childSize + spacing;
    }
}

// The base call must come first, since CalcAlongAxis measures the list it gathers.
void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    int count = static_cast<int>(children_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up to whole columns: 7 children in 3 rows need 3. The small subtraction keeps a
        // rounding error in an exact quotient from adding a column.
        minColumns = preferredColumns =
            static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else {
        minColumns = 1;
        // With no constraint the preferred shape is close to a square: 7 children ask for 3
        // columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    float pad = static_cast<float>(padding.horizontal());
    // The flexible value of -1 means no opinion, so a grid does not claim spare room from its
    // parent's group.
    SetLayoutInputForAxis(pad + (cellSize.x + spacing.x) * minColumns - spacing.x,
                          pad + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(children_.size());
    int minRows = 0;
    if (constraint == Constraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(std::max(1, constraintCount)) - 0.001f));
    } else if (constraint == Constraint::FixedRowCount) {
        minRows = constraintCount;
    } else {
        // The row count depends on the width, which the horizontal placement has already settled.
        // Adding one spacing allows for the last column having no gap after it: width 320 with
        // cells of 100 and spacing 10 gives 330 / 110 = 3 columns, so 7 children take 3 rows.
        RectTransform* rt = rectTransform();
        float width = rt ? rt->rect().width : 0.0f;
        int cellCountX = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                 (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

// The horizontal pass only sizes the cells, so the children's own layouts see their final width.
// Both coordinates wait for the vertical pass, because the arrangement can depend on the height as
// well.
void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    std::vector<RectTransform*> kids = rectChildren();
    int count = static_cast<int>(kids.size());
    if (axis == 0) {
        // Sizes are set once, before the positions of the vertical pass.
        for (RectTransform* child : kids) {
            child->SetAnchors(Vector2::up(), Vector2::up());
            child->SetSizeDelta(cellSize);
        }
        return;
    }
    RectTransform* rt = rectTransform();
    if (!rt || count == 0) return;
    float width = rt->rect().width;
    float height = rt->rect().height;
    int cellCountX = 1, cellCountY = 1;
    int k = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cellCountX = k;
        // Integer division rounded up: 7 children in 3 columns give 2 + 1 = 3 rows.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == Constraint::FixedRowCount) {
        cellCountY = k;
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // A cell step of zero or less would make the division meaningless, so the count is treated
        // as unlimited and cut down to the number of children below.
        cellCountX = cellSize.x + spacing.x <= 0.0f
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                                   (cellSize.x + spacing.x))));
        cellCountY = cellSize.y + spacing.y <= 0.0f
                         ? INT_MAX
                         : std::max(1, static_cast<int>(std::floor((height - padding.vertical() + spacing.y + 0.001f) /
                                                                   (cellSize.y + spacing.y))));
    }
    // Relies on the numbering of Corner: the low bit means right, the next one lower. LowerRight
    // is 3, giving 1 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the columns and rows in use, so alignment and mirroring work on the occupied
        // block: 7 children with room for 5 by 4 occupy 5 by 2. The early return for no children
        // keeps the clamp's upper bound at 1 or more.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1, static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y);
    Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            // With 3 cells per line, child 5 lands in column 2, row 1; filling by columns puts it
            // in column 1, row 2.
            px = i % cellsPerMainAxis;
            py = i / cellsPerMainAxis;
        } else {
            px = i / cellsPerMainAxis;
            py = i % cellsPerMainAxis;
        }
        // Starting from the right or the bottom mirrors the index within the occupied block: with
        // 3 columns, 0 becomes 2.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(*kids[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px, cellSize.x);
        SetChildAlongAxis(*kids[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py, cellSize.y);
    }
}

void GridLayoutGroup::VisitFields(FieldVisitor& v) {
    LayoutGroup::VisitFields(v);
    v.Field("startCorner", startCorner);
    v.Field("startAxis", startAxis);
    v.Field("cellSize", cellSize);
    v.Field("spacing", spacing);
    v.Field("constraint", constraint);
    v.Field("constraintCount", constraintCount);
}

// Uses the layout elements on the same object, whose inputs were calculated earlier in the pass.
// Self controllers run before groups, so a group beside the fitter places its children in the
// fitted rectangle.
void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis) : LayoutUtility::GetPreferredSize(*rt, axis);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

void ContentSizeFitter::SetLayoutHorizontal() { Fit(0); }
void ContentSizeFitter::SetLayoutVertical() { Fit(1); }

void ContentSizeFitter::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("horizontalFit", horizontalFit);
    v.Field("verticalFit", verticalFit);
}

// Sizes left at -1 are skipped when elements are compared, so the next one on the object answers.
// With the default priority of 1, a preferred width of 200 set here wins over a layout group's,
// whose priority is 0.
void LayoutElement::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("ignoreLayout", ignore);
    v.Field("minWidth", minWidthValue);
    v.Field("minHeight", minHeightValue);
    v.Field("preferredWidth", preferredWidthValue);
    v.Field("preferredHeight", preferredHeightValue);
    v.Field("flexibleWidth", flexibleWidthValue);
    v.Field("flexibleHeight", flexibleHeightValue);
    v.Field("layoutPriority", priority);
}

}  // namespace engine::ui
