/*
 * Builds the equipment popup as a widget tree: a dimmed backdrop, a 680 by 1060 window with title,
 * resources, tabs and arrows, and one panel each for enchanting, mixing and cards. Create
 * registers the click handlers by name, adds the popup component to a root object and stores
 * references to the widgets in it. Ordinary buttons are bound here to the registered names, while
 * the press buttons are only stored, with no handler given. The three panels fill the same area,
 * so just one should be active at a time; building ends with the enchant panel active and the
 * backdrop hidden.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_group.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/level_up_icon_event.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup_card.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/ui/button_click_event.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

// How the equipment popup is laid out on the portrait screen.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// The term is looked up while the popup is being built, so a label made with it starts in the
// language set at that moment.
std::string T(const char* term) { return GameUtil::GetLocalizedText(term); }

// A line hangs from the parent's top edge: y is negative and marks the top of the text. It spans
// the parent's width less 40, so 640 in the 680 wide window. The text starts empty.
engine::ui::Text* Line(engine::Transform* parent, const char* name, int32_t size, TextAnchor anchor, float y,
                       float height = 34, engine::Color color = PanelLayout::TextColor) {
    engine::ui::Text* text = PanelLayout::Label(parent, name, "", size, anchor, color);
    Controls::Place(text->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-40, height}, {0, y});
    return text;
}

// One anchor serves as both minimum and maximum, so the icon keeps its fixed size. With the pivot
// at the top centre, pos.y is its upper edge, as in Line.
engine::ui::Image* Icon(engine::Transform* parent, const char* name, engine::Vector2 anchor, engine::Vector2 pos,
                        float size = 110) {
    engine::ui::Image* icon = Controls::CreateImage(parent, name, engine::Color(1, 1, 1, 1));
    Controls::Place(icon->gameObject(), anchor, anchor, {0.5f, 1}, {size, size}, pos);
    icon->raycastTarget = false;
    return icon;
}

}  // namespace

UIEquipPopup_enchantStatSlot* UIEquipPopup_enchantStatSlot::CreateTemplate(engine::Transform* parent) {
    engine::GameObject* row = widgets::Area(parent, "originalEnchantSlot", {0, 1}, {1, 1}, {0.5f, 1}, {0, 28});
    auto* slot = row->AddComponent<UIEquipPopup_enchantStatSlot>();
    slot->txt_statName = PanelLayout::Label(row->transform(), "txt_statName", "", 18, TextAnchor::MiddleLeft);
    Controls::Place(slot->txt_statName->gameObject(), {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0});
    slot->txt_statValue = PanelLayout::Label(row->transform(), "txt_statValue", "", 18, TextAnchor::MiddleRight);
    // The value column begins at 40 percent and overlaps the name column, which ends at 50. The
    // texts are aligned to opposite edges, so they meet only when both are long.
    Controls::Place(slot->txt_statValue->gameObject(), {0.4f, 0}, {1, 1}, {1, 0.5f}, {0, 0});
    // The template itself is never meant to be seen; a copy that takes over its state must be
    // activated by whoever makes it.
    row->SetActive(false);
    return slot;
}

// Buttons refer to these handlers by string, so each name must match the one used in Create. A
// renamed handler has to be changed in both places, since the compiler does not compare the
// strings.
void UIEquipPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIEquipPopup>("OnClickClose", &UIEquipPopup::OnClickClose);
    MethodRegistry::Register<UIEquipPopup>("OnClickTab", &UIEquipPopup::OnClickTab);
    MethodRegistry::Register<UIEquipPopup>("OnClickLeft", &UIEquipPopup::OnClickLeft);
    MethodRegistry::Register<UIEquipPopup>("OnClickRight", &UIEquipPopup::OnClickRight);
    MethodRegistry::Register<UIEquipPopup>("OnClickResetEquip", &UIEquipPopup::OnClickResetEquip);
    MethodRegistry::Register<UIEquipPopup>("OnClickAttachButton", &UIEquipPopup::OnClickAttachButton);
    MethodRegistry::Register<UIEquipPopup>("OnClickDetachButton", &UIEquipPopup::OnClickDetachButton);
    MethodRegistry::Register<UIEquipPopup>("OnClickDisabledAttach", &UIEquipPopup::OnClickDisabledAttach);
    MethodRegistry::Register<UIEquipPopup>("OnClickMix", &UIEquipPopup::OnClickMix);
}

UIEquipPopup* UIEquipPopup::Create(engine::Transform* parent) {
    // Must come before the buttons, which are bound to these names as they are built.
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UIEquipPopup");
    auto* popup = root->AddComponent<UIEquipPopup>();
    // This backdrop is the popup's panel: the window is its child, so switching it shows or hides
    // everything while the root and its component stay active.
    engine::ui::Image* shade = PanelLayout::Panel(root->transform(), "panel", engine::Color(0, 0, 0, 0.6f));
    popup->panel = shade->gameObject();
    engine::ui::Image* window = Controls::CreateImage(shade->transform(), "window", PanelLayout::Frame);
    Controls::Place(window->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 1060}, {0, 20});
    engine::Transform* w = window->transform();

    popup->txt_title = Line(w, "txt_title", 28, TextAnchor::MiddleCenter, -14, 44);
    engine::ui::Button* close = PanelLayout::Button(w, "btn_close", "X", popup, "OnClickClose", 26);
    Controls::Place(close->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 52}, {-10, -10});
    popup->contentsResource = UIContentsResource::Create(w);
    // Placed below the title, which ends at 14 + 44 = 58; this block runs from 68 to 112.
    Controls::Place(popup->contentsResource->gameObject(), {0, 1}, {0, 1}, {0, 1}, {240, 44}, {16, -68});

    std::vector<engine::Ref<engine::GameObject>> on, off;
    PanelLayout::TabRow(w, popup, "OnClickTab",
                        {"UIConst_EquipPopup_TabEnchant", "UIConst_EquipPopup_TabMix", "UIConst_EquipPopup_TabCard"},
                        52, on, off, 124);
    // The entries of on and off follow the order of the terms above. Reordering or adding a tab
    // means changing these indices as well, or a tab would light the wrong marker.
    popup->enchantTabOn = on[0];
    popup->mixTabOn = on[1];
    popup->cardTabOn = on[2];
    popup->enchantTabOff = off[0];
    popup->mixTabOff = off[1];
    popup->cardTabOff = off[2];

    // The arrows belong to the window and not to a panel, so they stay in place across the tabs.
    // Their top at 196 equals that of the enchant and card icons, which sit 6 below a panel
    // starting at 190.
    engine::ui::Button* left = PanelLayout::Button(w, "obj_LeftArrow", "<", popup, "OnClickLeft", 30);
    Controls::Place(left->gameObject(), {0, 1}, {0, 1}, {0, 1}, {64, 110}, {16, -196});
    popup->obj_LeftArrow = left->gameObject();
    engine::ui::Button* right = PanelLayout::Button(w, "obj_RightArrow", ">", popup, "OnClickRight", 30);
    Controls::Place(right->gameObject(), {1, 1}, {1, 1}, {1, 1}, {64, 110}, {-16, -196});
    popup->obj_RightArrow = right->gameObject();

    // Enchant tab.
    engine::GameObject* enchant = widgets::Area(w, "obj_enchantPanel", {0, 0}, {1, 1}, {0.5f, 1}, {0, -190}, {0, -190});
    popup->obj_enchantPanel = enchant;
    engine::Transform* e = enchant->transform();
    // The upper widgets are stacked by hand: icon 6 to 116, rarity 120 to 148, name 148 to 182,
    // bar 190 to 204, amount 206 to 232. Making one taller means moving those under it.
    popup->img_enchantIcon = Icon(e, "img_enchantIcon", {0.5f, 1}, {0, -6});
    popup->txt_enchantRarity = Line(e, "txt_enchantRarity", 20, TextAnchor::MiddleCenter, -120, 28);
    popup->txt_enchantName = Line(e, "txt_enchantName", 24, TextAnchor::MiddleCenter, -148, 34);
    popup->slider_enchantAmount = PanelLayout::Bar(e, "slider_enchantAmount", PanelLayout::Accent);
    Controls::Place(popup->slider_enchantAmount->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 14}, {0, -190});
    popup->txt_enchantAmount = Line(e, "txt_enchantAmount", 18, TextAnchor::MiddleCenter, -206, 26);
    popup->trans_attach = PanelLayout::StatList(e, "trans_attach", T("UIConst_EquipPopup_AttachStat"), -240, 150);
    popup->trans_have = PanelLayout::StatList(e, "trans_have", T("UIConst_EquipPopup_HaveStat"), -398, 150);
    popup->originalEnchantSlot = UIEquipPopup_enchantStatSlot::CreateTemplate(e)->gameObject();

    // The lower widgets are measured from the panel's bottom: reset and attach 24 to 94, enchant
    // button 116 to 186, this row 196 to 236.
    engine::GameObject* priceRow = widgets::Area(e, "priceRow", {0, 0}, {1, 0}, {0.5f, 0}, {-40, 40}, {0, 196});
    popup->img_enchantPriceIcon =
        Controls::CreateImage(priceRow->transform(), "img_enchantPriceIcon", engine::Color(1, 1, 1, 1));
    Controls::Place(popup->img_enchantPriceIcon->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {36, 36},
                    {-70, 0});
    popup->txt_enchantPrice = PanelLayout::Label(priceRow->transform(), "txt_enchantPrice", "", 22,
                                                 TextAnchor::MiddleLeft, PanelLayout::Accent);
    // Icon and number meet near the centre: the icon's right edge is at -70 and the text starts at
    // -60. The gap of 10 therefore stays the same however long the price gets.
    Controls::Place(popup->txt_enchantPrice->gameObject(), {0.5f, 0}, {0.5f, 1}, {0, 0.5f}, {200, 0}, {-60, 0});

    UIPressButton* enchantButton = widgets::PressButton(e, "btn_enchant", T("UIConst_EquipPopup_Enchant"));
    Controls::Place(enchantButton->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 70}, {0, 116});
    // No handler is bound here, unlike the ordinary buttons; the popup has to connect the press
    // button through this reference.
    popup->pressEnchantButton = enchantButton;
    // Lit while an enchant is possible.
    engine::ui::Image* canEnchant =
        Controls::CreateImage(enchantButton->transform(), "disableEnchantBtn", PanelLayout::Accent);
    Controls::Place(canEnchant->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 6});
    // The strip is drawn over the press button and must not take its taps.
    canEnchant->raycastTarget = false;
    // The field disableEnchantBtn holds the lit strip, and obj_enchantDisable below holds the
    // dimming cover, so the two need opposite active states.
    popup->disableEnchantBtn = canEnchant->gameObject();
    // Dims the button while no enchant is possible (a definition not owned, stones short, the top level), as the
    // reset and stat buttons dim; a tap still reaches the button, so a shortfall keeps its message.
    engine::ui::Image* cannotEnchant =
        PanelLayout::Panel(enchantButton->transform(), "obj_enchantDisable", PanelLayout::Dim);
    cannotEnchant->raycastTarget = false;
    popup->obj_enchantDisable = cannotEnchant->gameObject();
    popup->enchantLevelUpIconEvent = LevelUpIconEvent::Attach(enchantButton->gameObject());

    engine::ui::Button* reset =
        PanelLayout::Button(e, "obj_enchantResetEquip", T("UIConst_EquipPopup_Reset"), popup, "OnClickResetEquip", 20);
    Controls::Place(reset->gameObject(), {0, 0}, {0, 0}, {0, 0}, {200, 70}, {24, 24});
    popup->obj_enchantResetEquip = reset->gameObject();
    popup->txt_resetPrice =
        PanelLayout::Label(reset->transform(), "txt_resetPrice", "", 16, TextAnchor::LowerCenter, PanelLayout::Accent);
    Controls::Place(popup->txt_resetPrice->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -6});
    engine::ui::Image* resetCover = PanelLayout::Panel(reset->transform(), "obj_enchantResetDisable", PanelLayout::Dim);
    // The cover is a child of the button, so it follows the button's place and visibility, and
    // only its own active state has to be switched.
    popup->obj_enchantResetDisable = resetCover->gameObject();

    engine::ui::Button* attach =
        PanelLayout::Button(e, "obj_attachButton", T("UIConst_EquipPopup_Attach"), popup, "OnClickAttachButton", 22);
    Controls::Place(attach->gameObject(), {1, 0}, {1, 0}, {1, 0}, {200, 70}, {-24, 24});
    popup->obj_attachButton = attach->gameObject();
    engine::ui::Image* attachCover = PanelLayout::Panel(attach->transform(), "obj_disableAttach", PanelLayout::Dim);
    popup->obj_disableAttach = attachCover->gameObject();
    // The cover takes the tap itself, so that the dimmed button neither wears nor closes anything.
    attachCover->gameObject()->AddComponent<engine::ui::Button>()->onClick.AddPersistentListener(
        popup, "OnClickDisabledAttach");
    engine::ui::Button* detach =
        PanelLayout::Button(e, "obj_attaching", T("UIConst_EquipPopup_Detach"), popup, "OnClickDetachButton", 22);
    // Detach has exactly the place and size of attach. Create leaves both active, so the code that
    // fills the popup must show one and hide the other.
    Controls::Place(detach->gameObject(), {1, 0}, {1, 0}, {1, 0}, {200, 70}, {-24, 24});
    if (auto* image = detach->gameObject()->GetComponent<engine::ui::Image>())
        image->color = engine::Color(0.8f, 0.58f, 0.0f, 1.0f);
    popup->obj_attaching = detach->gameObject();

    // Mix tab.
    engine::GameObject* mix = widgets::Area(w, "obj_mixPanel", {0, 0}, {1, 1}, {0.5f, 1}, {0, -190}, {0, -190});
    popup->obj_mixPanel = mix;
    engine::Transform* m = mix->transform();
    // The quarter point of the panel is the middle of its left half, 170 of 680. The next icon
    // sits in the middle of obj_MixUI, which spans the right half, so its centre is at 510.
    popup->img_mixPrevIcon = Icon(m, "img_mixPrevIcon", {0.25f, 1}, {0, -40});
    popup->txt_mixPrevRarity = PanelLayout::Label(m, "txt_mixPrevRarity", "", 20, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_mixPrevRarity->gameObject(), {0, 1}, {0.5f, 1}, {0.5f, 1}, {0, 28}, {0, -160});
    popup->txt_mixPrevName = PanelLayout::Label(m, "txt_mixPrevName", "", 22, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_mixPrevName->gameObject(), {0, 1}, {0.5f, 1}, {0.5f, 1}, {0, 32}, {0, -190});
    popup->txt_mixPrevAmount = PanelLayout::Label(m, "txt_mixPrevAmount", "", 22, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_mixPrevAmount->gameObject(), {0, 1}, {0.5f, 1}, {0.5f, 1}, {0, 32}, {0, -226});
    // Groups the result side, so that it can be hidden with one call. The arrow and the amount
    // controls are children of the panel itself and stay visible then.
    engine::GameObject* mixUi = widgets::Area(m, "obj_MixUI", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_MixUI = mixUi;
    engine::Transform* n = mixUi->transform();
    popup->img_mixNextIcon = Icon(n, "img_mixNextIcon", {0.5f, 1}, {0, -40});
    // The offsets 160, 190 and 226 repeat those of the left half, which keeps both sides level;
    // change them in pairs.
    popup->txt_mixNextRarity = Line(n, "txt_mixNextRarity", 20, TextAnchor::MiddleCenter, -160, 28);
    popup->txt_mixNextName = Line(n, "txt_mixNextName", 22, TextAnchor::MiddleCenter, -190, 32);
    popup->txt_mixNextAmount = Line(n, "txt_mixNextAmount", 22, TextAnchor::MiddleCenter, -226, 32);
    engine::ui::Text* arrow = PanelLayout::Label(m, "arrow", "▶", 36, TextAnchor::MiddleCenter, PanelLayout::Accent);
    Controls::Place(arrow->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {60, 60}, {0, -70});
    UIPressButton* minus = widgets::PressButton(m, "btn_mixMinus", "-");
    // Around the centre the minus button covers -190 to -110, the amount -80 to 80 and the plus
    // button 110 to 190, which leaves 30 between neighbours.
    Controls::Place(minus->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {80, 70}, {-150, 200});
    popup->pressMixMinusButton = minus;
    popup->txt_mixAmount = PanelLayout::Label(m, "txt_mixAmount", "0", 28, TextAnchor::MiddleCenter);
    Controls::Place(popup->txt_mixAmount->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {160, 70}, {0, 200});
    UIPressButton* plus = widgets::PressButton(m, "btn_mixPlus", "+");
    Controls::Place(plus->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {80, 70}, {150, 200});
    popup->pressMixPlusButton = plus;
    engine::ui::Button* mixButton =
        PanelLayout::Button(m, "btn_mix", T("UIConst_EquipPopup_Mix"), popup, "OnClickMix", 24);
    Controls::Place(mixButton->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {300, 70}, {0, 90});
    // This keeps the ButtonClickEvent component of the button object, not the Button. The click on
    // OnClickMix is bound separately, by name, in the call above.
    popup->btn_mix = mixButton->gameObject()->GetComponent<ButtonClickEvent>();

    // Card tab.
    engine::GameObject* card = widgets::Area(w, "obj_cardPanel", {0, 0}, {1, 1}, {0.5f, 1}, {0, -190}, {0, -190});
    popup->obj_cardPanel = card;
    engine::Transform* c = card->transform();
    popup->img_cardIcon = Icon(c, "img_cardIcon", {0.5f, 1}, {0, -6});
    popup->txt_cardRarity = Line(c, "txt_cardRarity", 20, TextAnchor::MiddleCenter, -120, 28);
    popup->txt_cardName = Line(c, "txt_cardName", 24, TextAnchor::MiddleCenter, -148, 34);
    popup->cardSlot1 = UIEquipPopup_cardSlot::Create(c, "cardSlot1");
    // With a panel 680 wide the slots are centred at 170 + 10 = 180 and 510 - 10 = 500. They cover
    // 40 to 320 and 360 to 640, so margins and gap are all 40.
    Controls::Place(popup->cardSlot1->gameObject(), {0.25f, 1}, {0.25f, 1}, {0.5f, 1}, {280, 300}, {10, -200});
    popup->cardSlot2 = UIEquipPopup_cardSlot::Create(c, "cardSlot2");
    Controls::Place(popup->cardSlot2->gameObject(), {0.75f, 1}, {0.75f, 1}, {0.5f, 1}, {280, 300}, {-10, -200});
    // The chooser's parent is the window, so it can cover the tabs too. Hiding the card panel does
    // not hide it; it needs its own Close. Its observer is not registered here either.
    popup->cardList = UIEquipPopup_cardList::Create(w);

    // The starting state matches the first tab. The backdrop is switched off last, so the finished
    // popup stays unseen until its panel is activated.
    enchant->SetActive(true);
    mix->SetActive(false);
    card->SetActive(false);
    shade->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
