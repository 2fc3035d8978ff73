/*
 * Supplies the building blocks that the panels are assembled from: stretched areas, labels,
 * buttons, bars, tabs, scrolling grids and small markers. The helpers create widgets under a given
 * parent, set anchors and colours, and return the part that the caller goes on to use. They keep
 * no state of their own. Clicks are bound by a target object and a method name, so callers must
 * register the methods they name. Parts that are only there to be seen mostly have raycastTarget
 * off, so taps reach the button beneath.
 */
#include "game/panel/ui/util/panel_layout.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/text_controls.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Stretches over the parent with a margin on every side. The size is relative to the parent, so
// the inset counts twice: an inset of 10 in a parent 400 wide gives 380.
engine::GameObject* PanelLayout::Fill(engine::Transform* parent, const char* name, float inset) {
    return widgets::Area(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset, -2 * inset});
}

engine::ui::Image* PanelLayout::Panel(engine::Transform* parent, const char* name, engine::Color color) {
    return widgets::Backing(parent, name, color, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
}

engine::ui::Text* PanelLayout::Label(engine::Transform* parent, const char* name, const std::string& text,
                                     int32_t fontSize, engine::ui::TextAnchor alignment, engine::Color color) {
    engine::ui::Text* label = Controls::CreateText(parent, name, text, fontSize, color, alignment);
    // Text often lies over a button, and taps on it have to reach that button.
    label->raycastTarget = false;
    return label;
}

// The argument is optional, and null stands for an empty one. It is read during the call, so a
// pointer to a local variable is enough, as in TabRow.
engine::ui::Button* PanelLayout::Button(engine::Transform* parent, const char* name, const std::string& label,
                                        engine::Object* target, const char* method, int32_t fontSize,
                                        const engine::MethodArgument* argument) {
    return ButtonClickEvent::CreateButton(parent, name, label, target, method,
                                          argument ? *argument : engine::MethodArgument{}, fontSize);
}

// Builds a scrolling grid and returns its content, not the scroll view, so that callers can add
// cells straight to the result.
engine::Transform* PanelLayout::GridList(engine::Transform* parent, const char* name, engine::Vector2 cellSize,
                                         float inset, float spacing) {
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(parent, name);
    Controls::Place(scroll->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset, -2 * inset});
    if (auto* back = scroll->gameObject()->GetComponent<engine::ui::Image>())
        back->color = engine::Color(0, 0, 0, 0.2f);
    engine::GameObject* content = scroll->content->gameObject();
    auto* grid = content->AddComponent<engine::ui::GridLayoutGroup>();
    grid->cellSize = cellSize;
    grid->spacing = {spacing, spacing};
    // Padding takes whole numbers, so a fractional spacing is cut off here: 7.5 leaves gaps of 7.5
    // between cells but a border of 7.
    grid->padding.left = grid->padding.right = grid->padding.top = grid->padding.bottom = static_cast<int>(spacing);
    // The columns that fit sit in the middle: the width left over is shared by both sides, not piled on the right.
    grid->childAlignment = engine::ui::TextAnchor::UpperCenter;
    auto* fitter = content->AddComponent<engine::ui::ContentSizeFitter>();
    // Only the height follows the cells, so the grid grows downwards and scrolls vertically.
    fitter->verticalFit = engine::ui::ContentSizeFitter::FitMode::PreferredSize;
    return content->transform();
}

// Turns a slider into a display for a share from 0 to 1: it can't be dragged and its handle is
// hidden. The child paths must match the names CreateSlider gives its parts; one that isn't found
// is skipped.
engine::ui::Slider* PanelLayout::Bar(engine::Transform* parent, const char* name, engine::Color fill) {
    engine::ui::Slider* slider = Controls::CreateSlider(parent, name);
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    slider->SetInteractable(false);
    if (engine::Transform* handle = slider->transform()->Find("Handle Slide Area"))
        handle->gameObject()->SetActive(false);
    if (engine::Transform* f = slider->transform()->Find("Fill Area/Fill"))
        if (auto* image = f->gameObject()->GetComponent<engine::ui::Image>()) image->color = fill;
    return slider;
}

// Lays out one equally wide button per term, each passing its own index to the method. The marks
// are appended to on and off without clearing them, so position i matches tab i only if both
// vectors come in empty.
void PanelLayout::TabRow(engine::Transform* parent, engine::Object* target, const char* method,
                         const std::vector<std::string>& terms, float height,
                         std::vector<engine::Ref<engine::GameObject>>& on,
                         std::vector<engine::Ref<engine::GameObject>>& off, float top) {
    const int n = static_cast<int>(terms.size());
    for (int i = 0; i < n; ++i) {
        const engine::MethodArgument index = engine::MethodArgument::Int(i);
        engine::ui::Button* b = Button(parent, "btn_subTab", "", target, method, 20, &index);
        // Each tab takes an equal share of the width through its anchors: with four tabs, tab 1
        // runs from 0.25 to 0.5. The cast comes before the division, as integer division would
        // give 0. The width of -6 leaves 3 free on each side.
        Controls::Place(b->gameObject(), {static_cast<float>(i) / n, 1}, {static_cast<float>(i + 1) / n, 1}, {0.5f, 1},
                        {-6, height}, {0, -top});
        engine::ui::Image* dim = Controls::CreateImage(b->transform(), "tabOff", Dim);
        Controls::Place(dim->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        dim->raycastTarget = false;
        engine::ui::Image* lit = Controls::CreateImage(b->transform(), "tabOn", Accent);
        Controls::Place(lit->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 4});
        lit->raycastTarget = false;
        // All tabs start unlit, with the dim cover showing; the caller lights the chosen one
        // through on and off.
        lit->gameObject()->SetActive(false);
        if (engine::Transform* label = b->transform()->Find("Text")) {
            TermLabel::Write(label->gameObject(), terms[i]);
            // The button's text was created before the two marks, so it is moved to the end to be
            // drawn above the dim cover.
            label->SetAsLastSibling();
        }
        on.emplace_back(lit->gameObject());
        off.emplace_back(dim->gameObject());
    }
}

// Builds a captioned box and returns the area for its lines. The top value is an upward offset
// from the parent's top edge, so callers pass a negative number to move the box down.
engine::Transform* PanelLayout::StatList(engine::Transform* parent, const char* name, const std::string& title,
                                         float top, float height) {
    engine::ui::Image* box = Controls::CreateImage(parent, name, Row);
    Controls::Place(box->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, height}, {0, top});
    box->raycastTarget = false;
    widgets::Label(box->transform(), "caption", title, 18, Accent, engine::ui::TextAnchor::MiddleLeft, {0, 1}, {1, 1},
                   {0.5f, 1}, {-20, 28}, {0, -4});
    // The lines start at 32, just below the caption's 4 + 28, and 4 remain free at the bottom: a
    // box 220 high leaves 184 for them.
    engine::GameObject* rows = widgets::Area(box->transform(), "rows", {0, 0}, {1, 1}, {0.5f, 1}, {-20, -36}, {0, -32});
    auto* layout = rows->AddComponent<engine::ui::VerticalLayoutGroup>();
    // Lines keep the height they come with; the layout only stacks them.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->spacing = 2;
    return rows->transform();
}

// Makes a whole cell clickable. The handler name is fixed, so the target's type must have a method
// registered as OnClickSlot. Call it before adding the cell's other parts, so that they are drawn
// above the button.
engine::ui::Button* PanelLayout::CellButton(engine::GameObject* cell, engine::Object* target) {
    engine::ui::Button* button = Button(cell->transform(), "btn_slot", "", target, "OnClickSlot");
    Controls::Place(button->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>()) image->color = Row;
    return button;
}

// Adds a strip 6 high along the cell's top edge. It is returned active, so a caller that wants it
// hidden at first must switch it off.
engine::GameObject* PanelLayout::SelectMark(engine::GameObject* cell) {
    engine::ui::Image* select = Controls::CreateImage(cell->transform(), "obj_select", Accent);
    Controls::Place(select->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 6});
    select->raycastTarget = false;
    return select->gameObject();
}

engine::GameObject* PanelLayout::AlarmDot(engine::Transform* parent, const char* name) {
    engine::ui::Image* dot = Controls::CreateImage(parent, name, Alarm);
    // The dot's centre lies 10 in from the top right corner, so its 16 by 16 square stays 2 inside
    // both edges.
    Controls::Place(dot->gameObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {16, 16}, {-10, -10});
    dot->raycastTarget = false;
    // Hidden from the start; the caller switches it on through the returned object.
    dot->gameObject()->SetActive(false);
    return dot->gameObject();
}

}  // namespace game
