/*
 * Builds the card box popup as a tree of widgets and keeps the ones that change at run time in the
 * components' fields. UICardBoxDetailPopup::Create is the entry: it registers the click handlers,
 * makes the window, then has the row template and the detail page built and stores both. Buttons
 * are tied to their handlers by method name, so a name given to PanelLayout::Button has to match
 * one in RegisterMethods. The row template and the detail page are left inactive, and their names,
 * amounts and price start as empty text.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_layout.hpp"
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

// How the card box popup, its rows and its detail page are laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// The list follows this width: its cells are 640 - 48 = 592 wide inside a scroll view of 640 - 24
// = 616.
constexpr engine::Vector2 WindowSize{640, 900};
constexpr engine::Vector2 DetailSize{560, 440};

}  // namespace

// Covers the popup, its rows and its detail page in one go, because the builders of the row and
// the page name handlers without registering them. A handler renamed here has to be renamed at its
// button too.
void UICardBoxDetailPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UICardBoxDetailPopup>("Close", &UICardBoxDetailPopup::Close);
    MethodRegistry::Register<UICardBoxDetailPopupSlot>("OnClickCardInfo", &UICardBoxDetailPopupSlot::OnClickCardInfo);
    MethodRegistry::Register<UICardBoxDetailPopupSlot>("OnClickDetailSlot",
                                                       &UICardBoxDetailPopupSlot::OnClickDetailSlot);
    MethodRegistry::Register<UICardBoxDetailPopupDetail>("Close", &UICardBoxDetailPopupDetail::Close);
    MethodRegistry::Register<UICardBoxDetailPopupDetail>("OnClickBuy", &UICardBoxDetailPopupDetail::OnClickBuy);
    MethodRegistry::Register<UICardBoxDetailPopupDetail>("OnClickItemDetail",
                                                         &UICardBoxDetailPopupDetail::OnClickItemDetail);
}

UICardBoxDetailPopupSlot* UICardBoxDetailPopupSlot::CreateTemplate(engine::Transform* parent) {
    engine::ui::Image* row = Controls::CreateImage(parent, "originalSlot", PanelLayout::Row);
    // Anchored across the parent's top edge with no extra width, so the row is as wide as its
    // parent. The height of 84 is repeated in the cell size that Create gives to GridList.
    Controls::Place(row->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 84});
    row->raycastTarget = false;
    auto* slot = row->gameObject()->AddComponent<UICardBoxDetailPopupSlot>();
    slot->txt_cardName = PanelLayout::Label(row->transform(), "txt_cardName", "", 20, TextAnchor::MiddleLeft);
    // The name stands on the row's middle line and the amount hangs below it: one pivot is at the
    // bottom and 2 up, the other at the top and 2 down, which leaves a gap of 4.
    Controls::Place(slot->txt_cardName->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {240, 34}, {16, 2});
    slot->img_amount = crafting_layout::Icon(row->transform(), "img_amount", {0, 0.5f}, {30, 30}, {32, 0});
    slot->txt_amount = PanelLayout::Label(row->transform(), "txt_amount", "", 18, TextAnchor::MiddleLeft);
    Controls::Place(slot->txt_amount->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 1}, {200, 30}, {54, -2});
    engine::ui::Text* mark =
        PanelLayout::Label(row->transform(), "obj_diable", GameUtil::GetLocalizedText("UIConst_CardBoxPopup_NotOwned"),
                           16, TextAnchor::MiddleCenter, PanelLayout::Alarm);
    // The right side is laid out from the right edge inwards: the detail button covers 12 to 122,
    // the info button 132 to 242 and this mark 250 to 350. Widening one means moving those to its
    // left.
    Controls::Place(mark->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {100, 30}, {-250, 0});
    slot->obj_diable = mark->gameObject();
    engine::ui::Button* info =
        PanelLayout::Button(row->transform(), "btn_cardInfo", GameUtil::GetLocalizedText("UIConst_CardBoxPopup_Info"),
                            slot, "OnClickCardInfo", 18);
    Controls::Place(info->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 56}, {-132, 0});
    engine::ui::Button* detail =
        PanelLayout::Button(row->transform(), "btn_detail", GameUtil::GetLocalizedText("UIConst_CardBoxPopup_Open"),
                            slot, "OnClickDetailSlot", 18);
    Controls::Place(detail->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {110, 56}, {-12, 0});
    row->gameObject()->SetActive(false);
    return slot;
}

UICardBoxDetailPopupDetail* UICardBoxDetailPopupDetail::Create(engine::Transform* parent) {
    engine::ui::Image* shade = PanelLayout::Panel(parent, "UICardBoxDetailPopupDetail", engine::Color(0, 0, 0, 0.5f));
    auto* page = shade->gameObject()->AddComponent<UICardBoxDetailPopupDetail>();
    // The panel is the shade itself, so switching it off takes the window and its controls along.
    page->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, DetailSize, {0, 0});
    engine::Transform* w = window->transform();
    page->txt_title = PanelLayout::Label(w, "txt_title", GameUtil::GetLocalizedText("UIConst_CardBoxDetailPopup_Title"),
                                         26, TextAnchor::MiddleCenter, PanelLayout::Accent);
    // The title is 560 - 140 = 420 wide and centred, which leaves 70 on either side; the close
    // button needs 10 + 56 = 66 of that.
    Controls::Place(page->txt_title->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-140, 50}, {0, -10});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", page, "Close", 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -10});
    engine::ui::Button* name = PanelLayout::Button(w, "btn_itemDetail", "", page, "OnClickItemDetail", 22);
    Controls::Place(name->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {420, 56}, {0, -76});
    // The monster's name is the label of the detail button, so the name itself is what the player
    // presses.
    page->txt_name = widgets::ButtonLabel(name);
    // Unlike the other buttons, these two get no handler name, and RegisterMethods has no entry
    // for them.
    page->press_left = crafting_layout::PressButton(w, "press_left", "-", {0.5f, 1}, {76, 64}, {-150, -190});
    page->press_right = crafting_layout::PressButton(w, "press_right", "+", {0.5f, 1}, {76, 64}, {150, -190});
    page->txt_amount = PanelLayout::Label(w, "txt_amount", "", 26, TextAnchor::MiddleCenter);
    Controls::Place(page->txt_amount->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {200, 64}, {0, -190});
    page->img_priceIcon = crafting_layout::Icon(w, "img_priceIcon", {0.5f, 1}, {40, 40}, {-50, -244});
    page->txt_price = PanelLayout::Label(w, "txt_price", "", 24, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(page->txt_price->gameObject(), {0.5f, 1}, {0.5f, 1}, {0, 1}, {160, 40}, {-20, -244});
    // Shares its caption term with the detail button of the rows, so a new wording for the term
    // changes both.
    engine::ui::Button* buy = PanelLayout::Button(w, "btn_buy", GameUtil::GetLocalizedText("UIConst_CardBoxPopup_Open"),
                                                  page, "OnClickBuy", 24);
    Controls::Place(buy->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {280, 72}, {0, 28});
    shade->gameObject()->SetActive(false);
    return page;
}

// Registration comes first so that the handler names exist before a button refers to them. Create
// does not call Initialize on the popup or on the detail page.
UICardBoxDetailPopup* UICardBoxDetailPopup::Create(engine::Transform* parent) {
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UICardBoxDetailPopup");
    auto* popup = root->AddComponent<UICardBoxDetailPopup>();
    const crafting_layout::Window window = crafting_layout::MakeWindow(
        parent, root, WindowSize, GameUtil::GetLocalizedText("UIConst_CardBoxPopup_Title"), popup, "Close");
    popup->panel = window.panel;
    engine::Transform* w = window.frame;
    popup->img_icon = crafting_layout::Icon(w, "img_icon", {0, 1}, {90, 90}, {70, -70});
    popup->txt_name = PanelLayout::Label(w, "txt_name", "", 24, TextAnchor::MiddleLeft, PanelLayout::Accent);
    Controls::Place(popup->txt_name->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-160, 40}, {130, -80});
    engine::ui::Text* hint = PanelLayout::Label(w, "txt_hint", GameUtil::GetLocalizedText("UIConst_CardBoxPopup_Hint"),
                                                17, TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(hint->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-160, 30}, {130, -120});
    engine::Transform* rows = PanelLayout::GridList(w, "scroll", {WindowSize.x - 48, 84}, 8, 6);
    // GridList returns the content that holds the rows; the scroll view to be placed is two levels
    // above it. It is 900 - 190 = 710 high and starts 16 above the bottom, so its top lies 174
    // below the window's top, clear of the hint that ends at 150.
    if (auto* rect = rows->parent() ? rows->parent()->parent() : nullptr)
        Controls::Place(rect->gameObject(), {0, 0}, {1, 1}, {0.5f, 0}, {-24, -190}, {0, 16});
    popup->content = rows;
    // The template is a child of the window frame and not of the list, so the content starts
    // without it.
    popup->originalSlot = UICardBoxDetailPopupSlot::CreateTemplate(w);
    // Made under the popup's root and not under the window frame, so its shade is not confined to
    // the 640 x 900 window.
    popup->detailPopup = UICardBoxDetailPopupDetail::Create(root->transform());
    return popup;
}

}  // namespace game
