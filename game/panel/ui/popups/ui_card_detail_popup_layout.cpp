/*
 * Builds the card popup's object tree in code and returns it hidden. Create registers the click
 * handlers by name, adds the component to a root object, then places the window's parts from top
 * to bottom and stores the ones the popup later changes. Buttons find their handlers through those
 * names, so a name given to a button must match a registered one. Texts and icons that depend on
 * the card start empty and are filled when the popup opens.
 */
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

// How the monster card popup is laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

std::string T(const char* term) { return GameUtil::GetLocalizedText(term); }

// One of the four action buttons along the foot of the window, hidden.
engine::ui::Button* ActionButton(engine::Transform* parent, const char* name, const std::string& label,
                                 engine::Object* target, const char* method) {
    engine::ui::Button* b = PanelLayout::Button(parent, name, label, target, method, 22);
    // Bottom centre, 24 units above the foot. The disabled plate in Create repeats these numbers
    // so that changing mode does not move the button; change both together.
    Controls::Place(b->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 68}, {0, 24});
    b->gameObject()->SetActive(false);
    return b;
}

}  // namespace

void UICardDetailPopup::RegisterMethods() {
    using engine::MethodRegistry;
    // These strings are the ones passed to the buttons and the tab row in Create. Renaming a
    // handler, including the spelling "OnClickDettach", means changing the string in both places.
    MethodRegistry::Register<UICardDetailPopup>("Close", &UICardDetailPopup::Close);
    MethodRegistry::Register<UICardDetailPopup>("OnClickTab", &UICardDetailPopup::OnClickTab);
    MethodRegistry::Register<UICardDetailPopup>("OnClickAttach", &UICardDetailPopup::OnClickAttach);
    MethodRegistry::Register<UICardDetailPopup>("OnClickDettach", &UICardDetailPopup::OnClickDettach);
    MethodRegistry::Register<UICardDetailPopup>("OnClickDivision", &UICardDetailPopup::OnClickDivision);
    MethodRegistry::Register<UICardDetailPopup>("OpenDropInfo", &UICardDetailPopup::OpenDropInfo);
    MethodRegistry::Register<UICardDetailPopup>("CloseDropInfo", &UICardDetailPopup::CloseDropInfo);
}

UICardDetailPopup* UICardDetailPopup::Create(engine::Transform* parent) {
    // Done before any button is built, so that the handler names are known by then.
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UICardDetailPopup");
    auto* popup = root->AddComponent<UICardDetailPopup>();
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    // Open and Close switch this shade, not the root that carries the component, and IsShow reads
    // the same object.
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {640, 880}, {0, 0});
    engine::Transform* w = window->transform();

    popup->txt_name = PanelLayout::Label(w, "txt_name", "", 26, TextAnchor::MiddleCenter, PanelLayout::Accent);
    // Stretched across the top with 140 taken off the width: 640 - 140 = 500, leaving 70 at each
    // side. The close button needs 56 + 10 = 66 of that, so a long name stays clear of it.
    Controls::Place(popup->txt_name->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-140, 48}, {0, -12});
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "Close", 24);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -10});
    engine::ui::Image* frame = Controls::CreateImage(w, "cardFrame", PanelLayout::Row);
    // The frame runs from 72 to 252 below the window's top, and the tabs start at 268.
    Controls::Place(frame->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {180, 180}, {0, -72});
    frame->raycastTarget = false;
    popup->img_icon = Controls::CreateImage(frame->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(popup->img_icon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {156, 156});
    popup->img_icon->raycastTarget = false;
    engine::ui::Button* drop =
        PanelLayout::Button(w, "btn_dropInfo", T("UIConst_CardDetail_DropInfo"), popup, "OpenDropInfo", 18);
    Controls::Place(drop->gameObject(), {1, 1}, {1, 1}, {1, 1}, {130, 44}, {-24, -208});
    // Above the drop-info button, clear of the left window's tabs that lie beside the popup's left edge.
    popup->txt_amount = PanelLayout::Label(w, "txt_amount", "", 20, TextAnchor::MiddleRight, PanelLayout::SubText);
    // Runs from 160 to 200 below the top, 8 units above the drop-info button at 208. Its left edge
    // is at 640 - 24 - 170 = 446, clear of the card frame, which ends at 320 + 90 = 410.
    Controls::Place(popup->txt_amount->gameObject(), {1, 1}, {1, 1}, {1, 1}, {170, 40}, {-24, -160});

    // The two tabs choose which equipment the bonus is shown for.
    std::vector<engine::Ref<engine::GameObject>> on, off;
    engine::GameObject* tabs = widgets::Area(w, "tabs", {0, 1}, {1, 1}, {0.5f, 1}, {-40, 56}, {0, -268});
    // The order of the terms fixes the indices: 0 is weapon and 1 is armour, both in the lists
    // read below and in OnClickTab. Swapping the terms alone would make each tab show the other's
    // bonus.
    PanelLayout::TabRow(tabs->transform(), popup, "OnClickTab",
                        {"UIConst_BottomEquip_TabWeapon", "UIConst_BottomEquip_TabArmor"}, 52, on, off);
    popup->tab_weapon_on = on[0];
    popup->tab_weapon_off = off[0];
    popup->tab_armor_on = on[1];
    popup->tab_armor_off = off[1];
    // The tabs end at 268 + 56 = 324. This list starts at 336 with a height of 170 and so ends at
    // 506, and the next starts at 522. Making one taller means moving what lies below it.
    popup->trans_attach = PanelLayout::StatList(w, "trans_attach", T("UIConst_EquipPopup_AttachStat"), -336, 170);
    popup->trans_have = PanelLayout::StatList(w, "trans_have", T("UIConst_EquipPopup_HaveStat"), -522, 110);
    // The row template hangs under the root, outside the window, so it is not a child of either
    // list it serves.
    popup->originalEnchantSlot = UIEquipPopup_enchantStatSlot::CreateTemplate(root->transform())->gameObject();

    // The four foot-of-window objects start hidden; Refresh turns on the one that fits the mode.
    popup->obj_attachButton =
        ActionButton(w, "obj_attachButton", T("UIConst_CardDetail_Attach"), popup, "OnClickAttach")->gameObject();
    popup->obj_detachButton =
        ActionButton(w, "obj_detachButton", T("UIConst_CardDetail_Detach"), popup, "OnClickDettach")->gameObject();
    engine::ui::Button* division =
        ActionButton(w, "obj_divisionButton", T("UIConst_CardDetail_Division"), popup, "OnClickDivision");
    popup->obj_divisionButton = division->gameObject();
    // The label is cut to the left 60 percent, 180 of the button's 300 units, to make room for the
    // box icon and count. If the button has no child named "Text", this step is skipped.
    if (engine::Transform* label = division->transform()->Find("Text"))
        Controls::Place(label->gameObject(), {0, 0}, {0.6f, 1}, {0.5f, 0.5f}, {0, 0});
    popup->img_divisionButton =
        Controls::CreateImage(division->transform(), "img_divisionButton", engine::Color(1, 1, 1, 1));
    // The icon starts at the 60 percent mark and covers 180 to 228.
    Controls::Place(popup->img_divisionButton->gameObject(), {0.6f, 0.5f}, {0.6f, 0.5f}, {0, 0.5f}, {48, 48});
    // The icon takes no pointer hits, so a click on it still counts for the button beneath.
    popup->img_divisionButton->raycastTarget = false;
    popup->txt_divisionButton = PanelLayout::Label(division->transform(), "txt_divisionButton", "", 20,
                                                   TextAnchor::MiddleLeft, PanelLayout::Accent);
    // The right 40 percent is 120 wide. Taking off 52 and shifting by 52 leaves 68 units, from 232
    // to 300, which puts the count 4 units after the icon.
    Controls::Place(popup->txt_divisionButton->gameObject(), {0.6f, 0}, {1, 1}, {0, 0.5f}, {-52, 0}, {52, 0});
    // A plain image with a label rather than a button: it fills the same place but has no click
    // handler.
    engine::ui::Image* disabled = Controls::CreateImage(w, "obj_disableButton", PanelLayout::Row);
    Controls::Place(disabled->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 68}, {0, 24});
    engine::ui::Text* disabledLabel = PanelLayout::Label(disabled->transform(), "Text", T("UIConst_CardDetail_Disable"),
                                                         22, TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(disabledLabel->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    disabled->gameObject()->SetActive(false);
    popup->obj_disableButton = disabled->gameObject();

    // Created after the window's other parts and kept hidden until OpenDropInfo shows it;
    // CloseDropInfo hides it without closing the popup.
    engine::ui::Image* dropPanel = PanelLayout::Panel(w, "dropInfoPanel", PanelLayout::Backdrop);
    popup->dropInfoPanel = dropPanel->gameObject();
    engine::ui::Text* dropText = PanelLayout::Label(dropPanel->transform(), "txt_dropInfo",
                                                    T("UIConst_CardDetail_DropInfoDesc"), 22, TextAnchor::MiddleCenter);
    // The text is 200 shorter than its panel, leaving 100 free above and below. The close button
    // reaches down only 10 + 48 = 58, so the two do not overlap.
    Controls::Place(dropText->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-60, -200});
    engine::ui::Button* dropClose =
        PanelLayout::Button(dropPanel->transform(), "btn_closeDropInfo", "X", popup, "CloseDropInfo", 24);
    Controls::Place(dropClose->gameObject(), {1, 1}, {1, 1}, {1, 1}, {56, 48}, {-10, -10});
    dropPanel->gameObject()->SetActive(false);
    // Hidden last, once everything is built; the root stays active, and the popup appears when
    // Open shows the panel.
    shade->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
