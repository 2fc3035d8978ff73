/*
 * Builds the crafting popup's widget tree: tabs on top, the record list on the left, and the
 * chosen record with materials, costs, amount and craft button on the right. UICraftPopup::Create
 * does the assembly, calls the two CreateTemplate functions for the cell and the material row, and
 * stores in the popup's fields what the refresh methods later write to. Both templates stay
 * inactive and outside the containers that hold the real entries. Most buttons find their handler
 * by registered name, whereas plus and minus stay without one until Initialize. Create ends with
 * the right side in its empty state.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_layout.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/text_controls.hpp"
#include "game/ui/widget_kit.hpp"

// How the crafting popup, its list entries and material rows are laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

constexpr engine::Vector2 WindowSize{690, 1060};
// Two columns with the list's spacing of 7 take 2 * 146 + 7 = 299 of the 320 in ListWidth; a wider
// cell or a third column has to be checked against that.
constexpr engine::Vector2 ListCell{146, 150};
constexpr float ListWidth = 320;

// Adds one line of caption and value, y units from the parent's top, and returns the value label
// alone, as the caption is never rewritten by the popup.
engine::ui::Text* CostRow(engine::Transform* parent, const char* name, const char* captionTerm, float y) {
    engine::ui::Text* label =
        PanelLayout::Label(parent, "caption", "", 18, TextAnchor::MiddleLeft, PanelLayout::SubText);
    // Written through its term and not as plain text, so that the caption follows a language
    // switch.
    TermLabel::Write(label->gameObject(), captionTerm);
    Controls::Place(label->gameObject(), {0, 1}, {0, 1}, {0, 1}, {90, 28}, {12, y});
    engine::ui::Text* value = PanelLayout::Label(parent, name, "-", 18, TextAnchor::MiddleRight);
    // Starts at 104, just past the caption's end at 12 + 90 = 102, and is 116 narrower than the
    // parent, which leaves 12 free on the right.
    Controls::Place(value->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-116, 28}, {104, y});
    return value;
}

}  // namespace

UICraftPopup_sourceSlot* UICraftPopup_sourceSlot::CreateTemplate(engine::Transform* parent) {
    engine::ui::Image* row = Controls::CreateImage(parent, "original_selectItem", PanelLayout::Row);
    // As wide as its parent and 52 high. The layout group in Create does not control heights, so
    // this height is the one that counts there.
    Controls::Place(row->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 52});
    row->raycastTarget = false;
    auto* slot = row->gameObject()->AddComponent<UICraftPopup_sourceSlot>();
    slot->img_icon = crafting_layout::Icon(row->transform(), "img_icon", {0, 1}, {44, 44}, {30, -4});
    slot->txt_name = PanelLayout::Label(row->transform(), "txt_name", "", 17, TextAnchor::MiddleLeft);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {-150, 0}, {58, 0});
    slot->txt_amount = PanelLayout::Label(row->transform(), "txt_amount", "", 17, TextAnchor::MiddleRight);
    Controls::Place(slot->txt_amount->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {120, 0}, {-8, 0});
    // Hidden because it serves only as a pattern; SetSlot switches the copies on.
    row->gameObject()->SetActive(false);
    return slot;
}

UICraftPopup_listSlot* UICraftPopup_listSlot::CreateTemplate(engine::Transform* parent) {
    // Registered here and not in RegisterMethods, so the cell brings its own click handler along.
    engine::MethodRegistry::Register<UICraftPopup_listSlot>("OnClickSlot", &UICraftPopup_listSlot::OnClickSlot);
    engine::GameObject* cell = widgets::Area(parent, "original_listItem", {0, 1}, {0, 1}, {0, 1}, ListCell);
    auto* slot = cell->AddComponent<UICraftPopup_listSlot>();
    PanelLayout::CellButton(cell, slot);
    slot->img_icon = crafting_layout::Icon(cell->transform(), "img_icon", {0.5f, 1}, {80, 80}, {0, -14});
    slot->txt_name = PanelLayout::Label(cell->transform(), "txt_name", "", 16, TextAnchor::MiddleCenter);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-8, 44}, {0, 6});
    slot->obj_select = PanelLayout::SelectMark(cell);
    engine::ui::Image* disable = PanelLayout::Panel(cell->transform(), "obj_disable", PanelLayout::Dim);
    // The dim cover lies over the cell, and would take the clicks meant for it if it received
    // pointer hits.
    disable->raycastTarget = false;
    slot->obj_disable = disable->gameObject();
    disable->gameObject()->SetActive(false);
    // The pattern itself stays hidden; Fill shows a cell once it has a record.
    cell->SetActive(false);
    return slot;
}

// The strings must equal the handler names passed to the window, the tabs and the buttons below.
// OnClickListTab is the one that takes an argument, the tab number. The amount buttons are missing
// on purpose, as Initialize gives them callbacks.
void UICraftPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UICraftPopup>("Close", &UICraftPopup::Close);
    MethodRegistry::Register<UICraftPopup>("OnClickCraft", &UICraftPopup::OnClickCraft);
    MethodRegistry::Register<UICraftPopup>("OnClickItemDetail", &UICraftPopup::OnClickItemDetail);
    MethodRegistry::Register<UICraftPopup>("OnClickListTab", &UICraftPopup::OnClickListTab);
}

// Leaves a popup that is built but not yet connected: Initialize still has to be called for plus
// and minus, and Open to fill the list.
UICraftPopup* UICraftPopup::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UICraftPopup");
    auto* popup = root->AddComponent<UICraftPopup>();
    const crafting_layout::Window window = crafting_layout::MakeWindow(
        parent, root, WindowSize, GameUtil::GetLocalizedText("UIConst_CraftPopup_Title"), popup, "Close");
    popup->panel = window.panel;
    engine::Transform* w = window.frame;
    // Its words are shared with other terms ("제작" is also the craft button's): a language switch goes by the term.
    if (engine::Transform* title = w->Find("txt_title"))
        TermLabel::Write(title->gameObject(), "UIConst_CraftPopup_Title");

    // The tabs: resources, potions, summon stones.
    engine::GameObject* tabs = widgets::Area(w, "tabs", {0, 1}, {1, 1}, {0.5f, 1}, {-24, 56}, {0, -70});
    std::vector<engine::Ref<engine::GameObject>> on;
    std::vector<engine::Ref<engine::GameObject>> off;
    // Fills both vectors in the order of the captions. That order becomes the tab number, so it
    // has to agree with the lists chosen in BuildTabList.
    PanelLayout::TabRow(tabs->transform(), popup, "OnClickListTab",
                        {"UIConst_CraftPopup_Tab_0", "UIConst_CraftPopup_Tab_1", "UIConst_CraftPopup_Tab_2"}, 56, on,
                        off);
    // Pairs the selected and unselected look of tab i, which Refresh_List switches by index.
    for (size_t i = 0; i < on.size(); ++i) popup->tabInfos.push_back({on[i], off[i]});

    // Left: the list of the tab's craftable records.
    engine::GameObject* left = widgets::Area(w, "list", {0, 0}, {0, 1}, {0, 0.5f}, {ListWidth, -160}, {12, -56});
    engine::GameObject* has = PanelLayout::Fill(left->transform(), "obj_listItem_has");
    popup->obj_listItem_has = has;
    engine::ui::ScrollRect* scroll = Controls::CreateScrollView(has->transform(), "dynamicScrollRect_listItem");
    Controls::Place(scroll->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    if (auto* back = scroll->gameObject()->GetComponent<engine::ui::Image>())
        back->color = engine::Color(0, 0, 0, 0.2f);
    popup->dynamicScrollRect_listItem = scroll;
    // Parented beside the scroll view and not inside its content, so the pattern is not among the
    // cells.
    popup->original_listItem = UICraftPopup_listSlot::CreateTemplate(left->transform());
    engine::ui::Text* emptyList = PanelLayout::Label(left->transform(), "obj_listItem_empty",
                                                     GameUtil::GetLocalizedText("UIConst_CraftPopup_ListEmpty"), 20,
                                                     TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(emptyList->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // The label itself is the object that Refresh_List shows in place of the list; it is hidden
    // until a tab turns out to be empty.
    popup->obj_listItem_empty = emptyList->gameObject();
    emptyList->gameObject()->SetActive(false);

    // Right: the chosen record.
    engine::ui::Image* right = Controls::CreateImage(w, "select", PanelLayout::Row);
    // Same height and offset as the list. It begins at 690 - 12 - 330 = 348, which is 16 past the
    // list's right edge at 332.
    Controls::Place(right->gameObject(), {1, 0}, {1, 1}, {1, 0.5f}, {330, -160}, {-12, -56});
    right->raycastTarget = false;
    engine::Transform* r = right->transform();
    // The chosen record's icon sits on this button, so pressing the icon opens the item's details.
    engine::ui::Button* iconButton = PanelLayout::Button(r, "btn_itemDetail", "", popup, "OnClickItemDetail");
    Controls::Place(iconButton->gameObject(), {0, 1}, {0, 1}, {0, 1}, {104, 104}, {10, -10});
    if (auto* image = iconButton->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Frame;
    popup->obj_selectItemIcon =
        crafting_layout::Icon(iconButton->transform(), "obj_selectItemIcon", {0.5f, 1}, {96, 96}, {0, -4})
            ->gameObject();
    // Both fields refer to the same object: one is used to show or hide it, the other to change
    // its sprite.
    popup->img_selectItemIcon = popup->obj_selectItemIcon->GetComponent<engine::ui::Image>();
    popup->txt_selectItemName =
        PanelLayout::Label(r, "txt_selectItemName", "-", 21, TextAnchor::UpperLeft, PanelLayout::Accent);
    Controls::Place(popup->txt_selectItemName->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-130, 56}, {122, -12});
    popup->txt_group_amount = PanelLayout::Label(r, "txt_group_amount", "", 18, TextAnchor::MiddleLeft);
    Controls::Place(popup->txt_group_amount->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-130, 26}, {122, -70});
    popup->txt_prob = PanelLayout::Label(r, "txt_prob", "", 17, TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(popup->txt_prob->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-130, 24}, {122, -94});
    popup->txt_selectItemDesc =
        PanelLayout::Label(r, "txt_selectItemDesc", "-", 16, TextAnchor::UpperLeft, PanelLayout::SubText);
    Controls::Place(popup->txt_selectItemDesc->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-20, 70}, {0, -124});

    // The materials of one craft.
    engine::GameObject* selectHas =
        widgets::Area(r, "obj_select_has", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 236}, {0, -200});
    popup->obj_select_has = selectHas;
    auto* rows = selectHas->AddComponent<engine::ui::VerticalLayoutGroup>();
    // The rows keep their own height of 52 and are not stretched to fill the area. With a spacing
    // of 4, four rows take 4 * 52 + 3 * 4 = 220 of the 236 available.
    rows->childControlHeight = false;
    rows->childForceExpandHeight = false;
    rows->spacing = 4;
    popup->trans_selectContent = selectHas->transform();
    // Must stay out of trans_selectContent: Refresh_Select matches children to materials by index,
    // and the pattern would shift them by one.
    popup->original_selectItem = UICraftPopup_sourceSlot::CreateTemplate(r);
    engine::GameObject* selectEmpty =
        widgets::Area(r, "obj_select_empty", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 236}, {0, -200});
    popup->obj_select_empty = selectEmpty;
    popup->txt_empty = PanelLayout::Label(selectEmpty->transform(), "txt_empty", "", 19, TextAnchor::MiddleCenter,
                                          PanelLayout::SubText);
    Controls::Place(popup->txt_empty->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});

    // The costs of the chosen number of crafts.
    engine::GameObject* costs = widgets::Area(r, "costs", {0, 1}, {1, 1}, {0.5f, 1}, {-20, 100}, {0, -446});
    popup->txt_selectGold = CostRow(costs->transform(), "txt_selectGold", "UIConst_CraftPopup_Gold", 0);
    popup->txt_selectRuby = CostRow(costs->transform(), "txt_selectRuby", "UIConst_CraftPopup_Ruby", -32);
    popup->txt_selectGem = CostRow(costs->transform(), "txt_selectGem", "UIConst_CraftPopup_Gem", -64);

    // The number of crafts and the craft button.
    popup->pressAmountMinusButton =
        crafting_layout::PressButton(r, "pressAmountMinusButton", "-", {0.5f, 0}, {76, 64}, {-110, 150});
    popup->pressAmountPlusButton =
        crafting_layout::PressButton(r, "pressAmountPlusButton", "+", {0.5f, 0}, {76, 64}, {110, 150});
    popup->txt_amount = PanelLayout::Label(r, "txt_amount", "-", 26, TextAnchor::MiddleCenter);
    // Centred 150 above the bottom and 64 high, so it ends at 118, above the craft button whose
    // top is at 60 + 36 = 96.
    Controls::Place(popup->txt_amount->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {130, 64}, {0, 150});
    engine::ui::Button* craft = PanelLayout::Button(
        r, "btn_craft", GameUtil::GetLocalizedText("UIConst_CraftPopup_Craft"), popup, "OnClickCraft", 24);
    Controls::Place(craft->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {290, 72}, {0, 60});
    if (engine::Transform* words = craft->transform()->Find("Text"))
        TermLabel::Write(words->gameObject(), "UIConst_CraftPopup_Craft");
    // Repeats the anchor, size and position of the craft button; if the button is moved or
    // resized, the cover has to follow.
    popup->obj_disableButton = crafting_layout::DisableCover(r, "obj_disableButton", {0.5f, 0}, {290, 72}, {0, 60});
    // Comes last because it writes to nearly all the widgets made above. It also hides the
    // material area, which would otherwise share its place with the empty text.
    popup->SetEmptySelect(GameUtil::GetLocalizedText("UIConst_CraftPopup_09"));
    return popup;
}

}  // namespace game
