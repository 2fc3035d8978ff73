#include "engine/ui/recycling_list.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.hpp"
#include "engine/core/instantiate.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace engine::ui {

void ScrollEntryBase::ClearScrollObject(int32_t cellIndex) {
    index = cellIndex;
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void ScrollEntryBase::Awake() {
    if (auto* rt = GetComponent<RectTransform>()) {
        Rect r = rt->rect();
        currentHeight = r.height;
        currentWidth = r.width;
    }
}

void ScrollEntryBase::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("currentHeight", currentHeight);
    v.Field("currentWidth", currentWidth);
}

RecyclingListBase::~RecyclingListBase() {
    if (ScrollRect* s = scrollRect_.get()) s->onValueChanged.Remove(listener_);
}

ScrollRect* RecyclingListBase::scrollRect() const { return scrollRect_.get(); }

int32_t RecyclingListBase::shownViewCount() const {
    int32_t n = 0;
    for (const View& v : views_)
        if (v.object && v.object->activeSelf() && v.item >= 0) ++n;
    return n;
}

std::vector<GameObject*> RecyclingListBase::rowViews() const {
    std::vector<GameObject*> out;
    for (const View& v : views_)
        if (v.object) out.push_back(v.object.get());
    return out;
}

void RecyclingListBase::Setup(ScrollRect* scrollRect, int32_t startIndex, GameObject* rowTemplate,
                              bool createMoreIfNeeded, int32_t forcedRowCount) {
    if (!scrollRect || !scrollRect->content || !rowTemplate) {
        Log::Error("Recycling list set up without a scroll view, its content or a row template.");
        return;
    }
    if (ScrollRect* old = scrollRect_.get()) old->onValueChanged.Remove(listener_);
    scrollRect_ = scrollRect;
    template_ = rowTemplate;
    createMore_ = createMoreIfNeeded;
    columns = std::max(1, columns);
    rowHeight_ = 0.0f;
    if (auto* entry = rowTemplate->GetComponent<ScrollEntryBase>()) rowHeight_ = entry->currentHeight;
    if (rowHeight_ <= 0.0f) {
        if (auto* rt = rowTemplate->GetComponent<RectTransform>()) rowHeight_ = rt->rect().height;
    }
    if (rowHeight_ <= 0.0f) rowHeight_ = 1.0f;

    // The content hangs from the top of the viewport and spans its width; the rows are placed inside it.
    RectTransform* content = scrollRect->content.get();
    content->SetAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
    content->SetPivot(Vector2(0.5f, 1.0f));
    content->SetSizeDelta(Vector2(0.0f, content->sizeDelta().y));
    content->SetAnchoredPosition(Vector2::zero());

    initialized_ = true;
    if (forcedRowCount > 0) EnsureViews(static_cast<size_t>(forcedRowCount * columns));
    listener_ = scrollRect->onValueChanged.Add([this](Vector2) { Refresh(); });
    ItemsChanged(startIndex, true);
}

void RecyclingListBase::UpdateContentSize() {
    ScrollRect* s = scrollRect_.get();
    if (!s || !s->content) return;
    int32_t lines = (static_cast<int32_t>(ItemCount()) + columns - 1) / columns;
    float height = lines > 0 ? lines * rowHeight_ + (lines - 1) * spacing : 0.0f;
    RectTransform* content = s->content.get();
    if (content->sizeDelta().y != height) content->SetSizeDelta(Vector2(content->sizeDelta().x, height));
}

float RecyclingListBase::ScrollTop() const {
    ScrollRect* s = scrollRect_.get();
    return s && s->content ? std::max(0.0f, s->content->anchoredPosition().y) : 0.0f;
}

void RecyclingListBase::EnsureViews(size_t wanted) {
    ScrollRect* s = scrollRect_.get();
    GameObject* tmpl = template_.get();
    if (!s || !s->content || !tmpl) return;
    while (views_.size() < wanted) {
        GameObject* view = Instantiate(tmpl, s->content->transform());
        if (!view) return;
        view->name = tmpl->name + " " + std::to_string(views_.size());
        views_.push_back(View{Ref<GameObject>(view), Ref<RectTransform>(RectTransform::Of(view)),
                              Ref<Component>(RowComponent(*view)), -1});
    }
}

void RecyclingListBase::JumpTo(int32_t itemIndex) {
    ScrollRect* s = scrollRect_.get();
    if (!initialized_ || !s || !s->content) return;
    UpdateContentSize();
    int32_t line = std::max(0, itemIndex) / columns;
    float top = line * (rowHeight_ + spacing);
    float maxTop = std::max(0.0f, s->content->sizeDelta().y - s->ViewBounds().height);
    top = Mathf::Clamp(top, 0.0f, maxTop);
    s->StopMovement();
    RectTransform* content = s->content.get();
    content->SetAnchoredPosition(Vector2(content->anchoredPosition().x, top));
    Refresh();
}

void RecyclingListBase::ItemsChanged(int32_t startIndex, bool resetPosition) {
    if (!initialized_) return;
    for (View& v : views_) v.item = -1;
    if (resetPosition) {
        JumpTo(startIndex);
        return;
    }
    UpdateContentSize();
    if (ScrollRect* s = scrollRect_.get()) s->ScrollBy(Vector2::zero());
    Refresh();
}

void RecyclingListBase::RefillAll() {
    for (View& v : views_) v.item = -1;
    Refresh();
}

void RecyclingListBase::Refresh() {
    ScrollRect* s = scrollRect_.get();
    if (!initialized_ || refreshing_ || !s || !s->content) return;
    refreshing_ = true;
    UpdateContentSize();
    views_.erase(std::remove_if(views_.begin(), views_.end(), [](const View& v) { return !v.object; }), views_.end());

    int32_t count = static_cast<int32_t>(ItemCount());
    int32_t lines = (count + columns - 1) / columns;
    float pitch = rowHeight_ + spacing;
    float top = ScrollTop();
    float viewHeight = s->ViewBounds().height;
    int32_t firstLine = 0, lastLine = -1;
    if (lines > 0) {
        firstLine = std::clamp(static_cast<int32_t>(std::floor(top / pitch)), 0, lines - 1);
        // A line whose top lies at or past the bottom edge is out of view.
        lastLine = std::clamp(static_cast<int32_t>(std::ceil((top + viewHeight) / pitch)) - 1, firstLine, lines - 1);
    }
    int32_t firstCell = firstLine * columns;
    int32_t cellCount = (lastLine - firstLine + 1) * columns;
    if (createMore_) EnsureViews(static_cast<size_t>(std::max(0, cellCount)));

    // Views already showing a wanted cell keep it; the rest take the cells left over.
    std::vector<bool> taken(static_cast<size_t>(std::max(0, cellCount)), false);
    std::vector<View*> free;
    for (View& v : views_) {
        int32_t rel = v.item - firstCell;
        if (v.item >= 0 && rel >= 0 && rel < cellCount && !taken[static_cast<size_t>(rel)])
            taken[static_cast<size_t>(rel)] = true;
        else
            free.push_back(&v);
    }
    size_t nextFree = 0;
    float contentWidth = s->content->rect().width;
    float cellWidth = columns > 1 ? (contentWidth - spacing * (columns - 1)) / columns : contentWidth;
    for (int32_t rel = 0; rel < cellCount; ++rel) {
        if (taken[static_cast<size_t>(rel)]) continue;
        if (nextFree >= free.size()) break;
        View* v = free[nextFree++];
        v->item = -2 - (firstCell + rel);  // placed below, filled after
    }
    for (; nextFree < free.size(); ++nextFree) {
        View* v = free[nextFree];
        v->item = -1;
        if (v->object && v->object->activeSelf()) v->object->SetActive(false);
    }
    for (View& v : views_) {
        if (v.item == -1 || !v.object) continue;
        bool fresh = v.item <= -2;
        int32_t cell = fresh ? -2 - v.item : v.item;
        v.item = cell;
        GameObject* go = v.object.get();
        int32_t line = cell / columns;
        int32_t column = cell % columns;
        if (RectTransform* rt = v.rect.get()) {
            rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, line * pitch, rowHeight_);
            rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, column * (cellWidth + spacing), cellWidth);
        }
        if (!fresh) continue;
        Component* row = v.row.get();
        if (cell < count) {
            if (!go->activeSelf()) go->SetActive(true);
            if (row) Fill(*row, cell);
        } else if (auto* entry = dynamic_cast<ScrollEntryBase*>(row)) {
            entry->ClearScrollObject(cell);
        } else if (go->activeSelf()) {
            go->SetActive(false);
        }
    }
    refreshing_ = false;
}

}  // namespace engine::ui
