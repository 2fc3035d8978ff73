#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/events.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/ref.hpp"

namespace engine::ui {

class ScrollRect;
class RectTransform;

// Base of a row of a recycling list over records of type T. The list hands the row a record whenever it shows one
// there (as the list scrolls or its records change) through UpdateScrollObject; everything the row shows must be
// set again on every fill. Overrides call the base first, which keeps the row's index.
class ScrollEntryBase : public Component {
public:
    int32_t index = -1;
    // The row's size when it was created, which the list lays rows out with.
    float currentHeight = 0.0f;
    float currentWidth = 0.0f;

    // A cell with no record (past the end of the last line of a multi-column list): hidden by default.
    virtual void ClearScrollObject(int32_t cellIndex);

    void Awake() override;
    void VisitFields(FieldVisitor& v) override;
};

template <typename T>
class ScrollEntry : public ScrollEntryBase {
public:
    virtual void UpdateScrollObject(const T& item, int32_t itemIndex) {
        (void)item;
        index = itemIndex;
    }
};

// The part of a recycling list that does not depend on the record type: the pool of row views under the scroll
// view's content, their places, and which record each shows. Rows are laid out top to bottom in `columns` columns,
// `spacing` apart; only the rows in view (and the one partly in view) have views, so a long list costs no more
// than a screenful. The content's height follows the record count.
class RecyclingListBase {
public:
    RecyclingListBase() = default;
    virtual ~RecyclingListBase();
    RecyclingListBase(const RecyclingListBase&) = delete;
    RecyclingListBase& operator=(const RecyclingListBase&) = delete;

    // Set before the list is set up.
    float spacing = 0.0f;
    int32_t columns = 1;

    bool isInitialized() const { return initialized_; }
    // Scrolls so the line of this record is at the top (as far as the content allows).
    void JumpTo(int32_t itemIndex);
    // Places the views for the current scroll position and fills those that show a new record.
    void Refresh();
    // Fills every shown view again, as after a change of the records in place.
    void RefillAll();

    int32_t rowViewCount() const { return static_cast<int32_t>(views_.size()); }
    // Views that show a record now.
    int32_t shownViewCount() const;
    std::vector<GameObject*> rowViews() const;
    ScrollRect* scrollRect() const;
    float rowHeight() const { return rowHeight_; }

protected:
    void Setup(ScrollRect* scrollRect, int32_t startIndex, GameObject* rowTemplate, bool createMoreIfNeeded,
               int32_t forcedRowCount);
    void ItemsChanged(int32_t startIndex, bool resetPosition);
    virtual size_t ItemCount() const = 0;
    virtual void Fill(Component& row, int32_t itemIndex) = 0;
    virtual Component* RowComponent(GameObject& view) const = 0;

private:
    struct View {
        Ref<GameObject> object;
        Ref<RectTransform> rect;
        Ref<Component> row;
        int32_t item = -1;
    };
    void EnsureViews(size_t wanted);
    void UpdateContentSize();
    float ScrollTop() const;

    Ref<ScrollRect> scrollRect_;
    Ref<GameObject> template_;
    ListenerId listener_ = 0;
    std::vector<View> views_;
    bool initialized_ = false;
    bool createMore_ = true;
    bool refreshing_ = false;
    float rowHeight_ = 0.0f;
};

// A recycling list over a vector of records shown by rows whose component derives from ScrollEntry<T>.
//   list.spacing = 5;
//   list.Initiate(scrollRect, records, 0, rowTemplate);
//   list.ChangeList(newRecords, 0, true);
template <typename T>
class RecyclingScrollList final : public RecyclingListBase {
public:
    // forcedRowCount > 0 makes exactly that many lines of views (no more even when more would show).
    void Initiate(ScrollRect* scrollRect, std::vector<T> items, int32_t startIndex, GameObject* rowTemplate,
                  bool createMoreIfNeeded = true, int32_t forcedRowCount = 0) {
        items_ = std::move(items);
        Setup(scrollRect, startIndex, rowTemplate, createMoreIfNeeded, forcedRowCount);
    }
    // New records; with resetPosition the list scrolls back to startIndex, otherwise it keeps its place.
    void ChangeList(std::vector<T> items, int32_t startIndex, bool resetPosition) {
        items_ = std::move(items);
        ItemsChanged(startIndex, resetPosition);
    }
    const std::vector<T>& items() const { return items_; }

protected:
    size_t ItemCount() const override { return items_.size(); }
    void Fill(Component& row, int32_t itemIndex) override {
        static_cast<ScrollEntry<T>&>(row).UpdateScrollObject(items_[static_cast<size_t>(itemIndex)], itemIndex);
    }
    Component* RowComponent(GameObject& view) const override { return view.GetComponent<ScrollEntry<T>>(); }

private:
    std::vector<T> items_;
};

}  // namespace engine::ui
