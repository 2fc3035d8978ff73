/*
 * Builds the popup's object tree in code and hands its parts to the component fields that the
 * popup's logic reads. Create registers the click handlers by name, then makes the window, the tab
 * strip, one header per tab, the list and the hidden row template. Buttons refer to their handlers
 * by string, so those strings must agree with RegisterMethods. Index order carries meaning
 * throughout: tab i, header i and choice i are matched by position with the numbers the handlers
 * receive.
 */
#include <string>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_layout.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/ui/widget_kit.hpp"

// How the item setting popup is laid out on the portrait screen: the tabs, the header of the food or potion tab
// with its automatic-use choices, and the rows of the tab's items.

namespace game {

using engine::ui::Controls;
using engine::ui::TextAnchor;

namespace {

// The list's cell width is derived from this width, and the vertical offsets in Create are chosen
// for this height, so a change here means checking them again.
constexpr engine::Vector2 WindowSize{640, 980};
// Used for the headers and again for the space kept clear above the list, so both move together
// when it changes.
constexpr float HeaderHeight = 200;

// A row of choice buttons calling `method` with their index; each has a lit mark shown when it is the choice.
void ChoiceRow(engine::Transform* parent, engine::Object* target, const char* method,
               const std::vector<std::string>& labels, float y, std::vector<engine::Ref<engine::GameObject>>& marks) {
    const int n = static_cast<int>(labels.size());
    for (int i = 0; i < n; ++i) {
        // Each button passes its own position, which lets a single handler serve the whole row.
        const engine::MethodArgument index = engine::MethodArgument::Int(i);
        engine::ui::Button* b =
            PanelLayout::Button(parent, "btn_choice", labels[static_cast<size_t>(i)], target, method, 18, &index);
        // Each button takes an equal share of the width, less 8 for the gap. With four choices,
        // button 1 spans 0.25 to 0.5 of the parent.
        Controls::Place(b->gameObject(), {static_cast<float>(i) / n, 0}, {static_cast<float>(i + 1) / n, 0}, {0.5f, 0},
                        {-8, 52}, {0, y});
        // The mark is a strip 5 high along the bottom edge of the button. It ignores pointer input
        // so that a tap on it still reaches the button.
        engine::ui::Image* lit = Controls::CreateImage(b->transform(), "mark", PanelLayout::Accent);
        Controls::Place(lit->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 5});
        lit->raycastTarget = false;
        // Marks start hidden; Refresh lights the one that matches the stored setting.
        lit->gameObject()->SetActive(false);
        // The order of the marks must equal the index passed above, since the popup lights
        // marks[type].
        marks.emplace_back(lit->gameObject());
    }
}

}  // namespace

// The strings here are what the buttons, the tab strip and the window are given as method names.
// Renaming one means changing it in both places.
void UIItemSettingPopup::RegisterMethods() {
    using engine::MethodRegistry;
    MethodRegistry::Register<UIItemSettingPopup>("Close", &UIItemSettingPopup::Close);
    MethodRegistry::Register<UIItemSettingPopup>("OnClickTab", &UIItemSettingPopup::OnClickTab);
    MethodRegistry::Register<UIItemSettingPopup>("OnClickFoodSetting", &UIItemSettingPopup::OnClickFoodSetting);
    MethodRegistry::Register<UIItemSettingPopup>("OnClickHpPotionSetting", &UIItemSettingPopup::OnClickHpPotionSetting);
    MethodRegistry::Register<UIItemSettingPopup>("OnClickSelectFoodDetail",
                                                 &UIItemSettingPopup::OnClickSelectFoodDetail);
    // These two are the row's own handlers, which take no arguments. The popup's methods of the
    // same names need an item, so they are reached through the row's callbacks instead.
    MethodRegistry::Register<UIItemSettingPopup_itemSlot>("OnClickDetail", &UIItemSettingPopup_itemSlot::OnClickDetail);
    MethodRegistry::Register<UIItemSettingPopup_itemSlot>("OnClickAttach", &UIItemSettingPopup_itemSlot::OnClickAttach);
}

// Makes the one row that the list's rows are copied from. The child names matter, because BindRow
// uses them to find the parts in a copy.
UIItemSettingPopup_itemSlot* UIItemSettingPopup_itemSlot::CreateTemplate(engine::Transform* parent) {
    engine::ui::Image* row = Controls::CreateImage(parent, "originalItemSlot", PanelLayout::Row);
    Controls::Place(row->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 88});
    row->raycastTarget = false;
    // The component is added before the buttons because they need it as their click target.
    auto* slot = row->gameObject()->AddComponent<UIItemSettingPopup_itemSlot>();
    slot->img_icon = crafting_layout::Icon(row->transform(), "img_icon", {0, 1}, {68, 68}, {48, -10});
    slot->txt_name = PanelLayout::Label(row->transform(), "txt_name", "", 19, TextAnchor::MiddleLeft);
    // In a cell 592 wide the name runs from 96 to 352, the detail button from 360 to 464 and the
    // attach button from 476 to 580. Widening one of them means moving the others.
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 1}, {0, 0.5f}, {-336, 0}, {96, 0});
    slot->btn_detailButton =
        PanelLayout::Button(row->transform(), "btn_detailButton",
                            GameUtil::GetLocalizedText("UIConst_ItemSetting_Detail"), slot, "OnClickDetail", 18);
    Controls::Place(slot->btn_detailButton->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {104, 56}, {-128, 0});
    // The caption is left blank because SetSlot writes it according to whether the item is chosen.
    slot->btn_attachButton = PanelLayout::Button(row->transform(), "btn_attachButton", "", slot, "OnClickAttach", 18);
    Controls::Place(slot->btn_attachButton->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {104, 56}, {-12, 0});
    slot->txt_attach = widgets::ButtonLabel(slot->btn_attachButton.get());
    // The template itself stays hidden; SetSlot activates the rows that are filled.
    row->gameObject()->SetActive(false);
    return slot;
}

UIItemSettingPopup* UIItemSettingPopup::Create(engine::Transform* parent) {
    // The handler names are registered before any button that refers to them is built.
    RegisterMethods();
    engine::GameObject* root = PanelLayout::Fill(parent, "UIItemSettingPopup");
    auto* popup = root->AddComponent<UIItemSettingPopup>();
    const crafting_layout::Window window = crafting_layout::MakeWindow(
        parent, root, WindowSize, GameUtil::GetLocalizedText("UIConst_ItemSetting_Title"), popup, "Close");
    // The component sits on root, while Open and Close switch only this panel.
    popup->panel = window.panel;
    engine::Transform* w = window.frame;

    engine::GameObject* tabs = widgets::Area(w, "tabs", {0, 1}, {1, 1}, {0.5f, 1}, {-24, 56}, {0, -70});
    std::vector<engine::Ref<engine::GameObject>> on;
    std::vector<engine::Ref<engine::GameObject>> off;
    PanelLayout::TabRow(tabs->transform(), popup, "OnClickTab",
                        {"UIConst_ItemSetting_Tab_0", "UIConst_ItemSetting_Tab_1", "UIConst_ItemSetting_Tab_2"}, 56, on,
                        off);
    // Child 1 is the stone tab, which relies on the strip holding its buttons in label order with
    // nothing before them.
    popup->btn_summonStoneTab = tabs->transform()->GetChild(1)->gameObject()->GetComponent<engine::ui::Button>();

    // Each tab's own header.
    std::vector<engine::GameObject*> areas;
    // The three headers share one place below the tabs: the strip ends at 70 + 56 = 126 from the
    // top and the headers begin at 134. TabRow must have filled both vectors with at least
    // TabCount entries, as they are indexed without a check.
    for (int i = 0; i < TabCount; ++i) {
        engine::ui::Image* area = Controls::CreateImage(w, "tabPanel", PanelLayout::Row);
        Controls::Place(area->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-24, HeaderHeight}, {0, -134});
        area->raycastTarget = false;
        areas.push_back(area->gameObject());
        // Entry i must belong to tab i, because Refresh compares this position with the tab
        // number.
        popup->tabInfo.push_back({on[static_cast<size_t>(i)], off[static_cast<size_t>(i)], area->gameObject()});
    }
    // Food: the chosen food (its detail on a tap) and whether it is eaten by itself.
    engine::Transform* food = areas[0]->transform();
    engine::ui::Button* chosen = PanelLayout::Button(food, "btn_selectFood", "", popup, "OnClickSelectFoodDetail");
    Controls::Place(chosen->gameObject(), {0, 1}, {0, 1}, {0, 1}, {96, 96}, {14, -12});
    if (auto* image = chosen->gameObject()->GetComponent<engine::ui::Image>()) image->color = PanelLayout::Frame;
    popup->img_foodIcon = crafting_layout::Icon(chosen->transform(), "obj_foodSelect", {0.5f, 1}, {84, 84}, {0, -6});
    // The icon's own object serves as the "food chosen" state, and the "?" label below is its
    // counterpart; Refresh shows one and hides the other.
    popup->obj_foodSelect = popup->img_foodIcon->gameObject();
    engine::ui::Text* none = PanelLayout::Label(chosen->transform(), "obj_foodDefault", "?", 40,
                                                TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(none->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    popup->obj_foodDefault = none->gameObject();
    popup->txt_foodName = PanelLayout::Label(food, "txt_foodName", "", 21, TextAnchor::MiddleLeft, PanelLayout::Accent);
    // The text starts at 126, which is the frame's offset 14 plus its width 96 plus a gap of 16.
    Controls::Place(popup->txt_foodName->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-140, 40}, {126, -20});
    engine::ui::Text* foodHint =
        PanelLayout::Label(food, "txt_hint", GameUtil::GetLocalizedText("UIConst_ItemSetting_FoodAuto"), 17,
                           TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(foodHint->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-140, 40}, {126, -62});
    // Off is type 0 and On is type 1, the values passed to SetAutoFoodType.
    ChoiceRow(
        food, popup, "OnClickFoodSetting",
        {GameUtil::GetLocalizedText("UIConst_ItemSetting_Off"), GameUtil::GetLocalizedText("UIConst_ItemSetting_On")},
        12, popup->foodEnableButtons);
    // Summon stones: no header of their own, a line on what the choice does.
    engine::ui::Text* stoneHint = PanelLayout::Label(areas[1]->transform(), "txt_hint",
                                                     GameUtil::GetLocalizedText("UIConst_ItemSetting_StoneHint"), 19,
                                                     TextAnchor::MiddleCenter, PanelLayout::SubText);
    Controls::Place(stoneHint->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-24, 0});
    // Kept in a field because Refresh replaces this text with the chosen stone's name.
    popup->txt_stoneHint = stoneHint;
    // Potions: the chosen potion and the health share under which it is drunk by itself.
    engine::Transform* potion = areas[2]->transform();
    engine::ui::Image* potionFrame = Controls::CreateImage(potion, "potionFrame", PanelLayout::Frame);
    Controls::Place(potionFrame->gameObject(), {0, 1}, {0, 1}, {0, 1}, {96, 96}, {14, -12});
    potionFrame->raycastTarget = false;
    popup->img_potionIcon =
        crafting_layout::Icon(potionFrame->transform(), "img_potionIcon", {0.5f, 1}, {84, 84}, {0, -6});
    // Stands in, faded, when no potion is chosen.
    popup->potionDefaultIcon = engine::LoadSprite("sprites/items#potion_01");
    engine::ui::Text* potionHint =
        PanelLayout::Label(potion, "txt_hint", GameUtil::GetLocalizedText("UIConst_ItemSetting_PotionAuto"), 18,
                           TextAnchor::MiddleLeft, PanelLayout::SubText);
    Controls::Place(potionHint->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-140, 60}, {126, -30});
    // The labels follow the order of AutoUseType, so "50%" in third place sends 2, which is use50.
    // Inserting a label in the middle would shift the meaning of the types after it.
    ChoiceRow(potion, popup, "OnClickHpPotionSetting",
              {GameUtil::GetLocalizedText("UIConst_ItemSetting_Off"), "30%", "50%", "70%"}, 12,
              popup->hpPotionEnableButtons);

    // The rows of the tab's items.
    engine::GameObject* has =
        widgets::Area(w, "obj_hasItem", {0, 0}, {1, 1}, {0.5f, 0}, {-24, -(HeaderHeight + 160)}, {0, 16});
    popup->obj_hasItem = has;
    // The cell height of 88 equals the template's height, so the two should change together.
    popup->itemContent = PanelLayout::GridList(has->transform(), "scroll", {WindowSize.x - 48, 88}, 0, 6);
    // The template hangs under the window, not under itemContent, so it is not counted among the
    // list's rows or returned by FirstRow.
    popup->originalItemSlot = UIItemSettingPopup_itemSlot::CreateTemplate(w);
    engine::ui::Text* empty =
        PanelLayout::Label(w, "obj_emptyItem", GameUtil::GetLocalizedText("UIConst_ItemSetting_Empty"), 20,
                           TextAnchor::MiddleCenter, PanelLayout::SubText);
    // Fills the same area as the list, as Refresh shows only one of the two at a time.
    Controls::Place(empty->gameObject(), {0, 0}, {1, 1}, {0.5f, 0}, {-24, -(HeaderHeight + 160)}, {0, 16});
    popup->obj_emptyItem = empty->gameObject();
    empty->gameObject()->SetActive(false);
    return popup;
}

}  // namespace game
