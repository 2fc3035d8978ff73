/*
 * Shows the weapon or armour table as a grid of cells and overlays what the local player holds.
 * One class serves both kinds: equipType decides which table fills the slots, which player list is
 * matched against them and which attach message triggers a refresh, so it has to be set before any
 * of these run. Initalize puts a cell in the not-owned state, and RefreshSlots then updates the
 * cells whose key appears in the player's list. A tap goes through OpenEquipPopupOn, which turns
 * the record into a table position for the popup.
 */
#include "game/panel/ui/equip/ui_bottom_equip_default.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/black_white_image.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/scriptable_equip.hpp"
#include "game/panel/ui/equip/equip_slot_list.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Puts the slot in its not-owned state: grey icon, no level, no copies, no worn mark. With a null
// record the grade label is left as it was and GetIntKey gives 0.
void UIBottomEquip_defaultSlot::Initalize(const EquipInfo* info, std::function<void(const EquipInfo*)> handler) {
    // Has to be stored before SetProgress below, which reads enableMix from it to choose the form
    // of the copies text.
    equipInfo = info;
    onClick = std::move(handler);
    widgets::ShowSprite(img_icon, info ? &info->image : nullptr);
    if (txt_grade && info) {
        txt_grade->SetText(ScriptableEquip::GetGradeText(info->grade));
        txt_grade->color = ScriptableEquip::GetGradeColor(info->grade);
    }
    if (obj_select) obj_select->SetActive(false);
    SetHasItem(false);
    SetLevel(0);
    SetProgress(0);
    gameObject()->SetActive(true);
}

void UIBottomEquip_defaultSlot::SetHasItem(bool has) { UIUtility::SetOwnedImage(has, img_icon.get(), grayImage); }

void UIBottomEquip_defaultSlot::SetLevel(int32_t level) {
    // Levels start at 1, so 0, as set for a piece not owned, leaves the label blank.
    if (txt_level) txt_level->SetText(level < 1 ? std::string() : engine::Format("Lv {0}", level));
}

void UIBottomEquip_defaultSlot::SetProgress(int32_t count) {
    ShowCopies(equipInfo && equipInfo->enableMix, count, slider_progress.get(), txt_progress.get());
}

void UIBottomEquip_defaultSlot::ShowCopies(bool mixable, int32_t count, engine::ui::Slider* slider,
                                           engine::ui::Text* text) {
    // The cap comes first and so applies to both forms: 12000 copies are shown as 9999.
    count = std::min(count, 9999);
    float fill;
    std::string shown;
    if (mixable) {
        // Against a mix of five, 3 copies fill 0.6 of the bar, and 7 fill it completely while the
        // text still reads "7 / 5".
        fill = std::min(1.0f, static_cast<float>(count) / ScriptableEquip::mixAmount);
        shown = engine::Format("{0} / {1}", count, ScriptableEquip::mixAmount);
    } else {
        // Without a mix there is nothing to count towards, so the bar is either empty or full: one
        // copy already fills it.
        fill = count > 0 ? 1.0f : 0.0f;
        shown = std::to_string(count) + " / MAX";
    }
    if (slider) slider->SetValueWithoutNotify(fill);
    if (text) text->SetText(std::move(shown));
}

void UIBottomEquip_defaultSlot::SetAttachItem(bool attached) {
    if (obj_select) obj_select->SetActive(attached);
}

void UIBottomEquip_defaultSlot::OnClickSlot() {
    if (onClick) onClick(equipInfo);
}

void UIBottomEquip_defaultSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_level", txt_level);
    v.Field("txt_grade", txt_grade);
    v.Field("slider_progress", slider_progress);
    v.Field("txt_progress", txt_progress);
    v.Field("obj_select", obj_select);
}

// The button is made first so that the icon, labels and bar are drawn over it. In the 160 high
// cell the grade and level share the row from 7 to 29 below the top, the icon takes 30 to 106, the
// bar 120 to 130 and the copies text 134 to 156.
UIBottomEquip_defaultSlot* UIBottomEquip_defaultSlot::CreateTemplate(engine::Transform* parent) {
    engine::MethodRegistry::Register<UIBottomEquip_defaultSlot>("OnClickSlot", &UIBottomEquip_defaultSlot::OnClickSlot);
    engine::GameObject* cell = widgets::Area(parent, "originalSlot", {0, 1}, {0, 1}, {0, 1}, {124, 160});
    auto* slot = cell->AddComponent<UIBottomEquip_defaultSlot>();
    // Everything in a cell lies inside it: clipping to it lets the drawing pass over the cells scrolled away.
    cell->AddComponent<engine::ui::RectMask2D>();
    PanelLayout::CellButton(cell, slot);
    slot->obj_select = PanelLayout::SelectMark(cell);
    engine::ui::Image* icon = Controls::CreateImage(cell->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(icon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {76, 76}, {0, -30});
    // The icon covers part of the button, so it must not take the taps meant for it.
    icon->raycastTarget = false;
    slot->img_icon = icon;
    slot->txt_grade = PanelLayout::Label(cell->transform(), "txt_grade", "", 16, engine::ui::TextAnchor::MiddleLeft);
    Controls::Place(slot->txt_grade->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-10, 22}, {6, -7});
    slot->txt_level = PanelLayout::Label(cell->transform(), "txt_level", "", 16, engine::ui::TextAnchor::MiddleRight,
                                         PanelLayout::Accent);
    Controls::Place(slot->txt_level->gameObject(), {0, 1}, {1, 1}, {1, 1}, {-10, 22}, {-6, -7});
    slot->slider_progress = PanelLayout::Bar(cell->transform(), "slider_progress", PanelLayout::Accent);
    Controls::Place(slot->slider_progress->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-16, 10}, {0, 30});
    slot->txt_progress =
        PanelLayout::Label(cell->transform(), "txt_progress", "", 16, engine::ui::TextAnchor::MiddleCenter);
    Controls::Place(slot->txt_progress->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 22}, {0, 4});
    cell->SetActive(false);
    return slot;
}

void UIBottomEquip_default::InitializeObserver() {
    UIBottomEquip_base::InitializeObserver();
    RefreshOn<EquipmentListMessage>();
    // Only the attach message of the listed kind matters here, so equipType must already be set;
    // Create does that right after adding the component.
    if (equipType == EquipType::armor)
        RefreshOn<AttachArmorMessage>();
    else if (equipType == EquipType::weapon)
        RefreshOn<AttachEquipmentMessage>();
}

void UIBottomEquip_default::CreateSlots() { CreateSlotsFor(ScriptableEquip::GetEquipInfos(equipType)); }

void UIBottomEquip_default::RefreshSlots() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // Generic over the list so that armour and weapons share one body. Each slot searches the
    // player's list for its own key, and a slot without a match is skipped and keeps what it
    // showed before.
    auto show = [this](const auto& list, int32_t attached) {
        for (auto& slot : slots) {
            if (!slot) continue;
            const int32_t key = slot->GetIntKey();
            auto found = std::find_if(list.begin(), list.end(), [key](const auto& s) { return s.Index == key; });
            if (found == list.end()) continue;
            // Set on each owned slot, so the mark leaves the previous piece in the same pass that
            // gives it to the new one.
            slot->SetAttachItem(key == attached);
            slot->SetHasItem(true);
            slot->SetLevel(found->Level);
            slot->SetProgress(found->Amount);
        }
    };
    if (equipType == EquipType::armor)
        show(player->armors, player->AttachArmorIndex);
    else if (equipType == EquipType::weapon)
        show(player->equipments, player->AttachEquipIndex);
}

void UIBottomEquip_default::OnClickSlot(const EquipInfo* info) { OpenEquipPopupOn(equipType, info); }

// Finds the record by intKey among those of the given type, because the popup takes a position and
// not a record. Null or an unknown key opens nothing, and the search ends at the first match even
// if there is no popup to open.
void OpenEquipPopupOn(EquipType type, const EquipInfo* info) {
    if (!info) return;
    const std::vector<const EquipInfo*> records = ScriptableEquip::GetEquipInfos(type);
    for (size_t p = 0; p < records.size(); ++p) {
        if (!records[p] || records[p]->intKey != info->intKey) continue;
        GameUIManager* ui = GameUIManager::Instance();
        if (ui && PanelScreens::Of(*ui).equipPopup)
            PanelScreens::Of(*ui).equipPopup->Open(type, static_cast<int32_t>(p));
        return;
    }
}

UIBottomEquip_default* UIBottomEquip_default::Create(engine::Transform* parent, EquipType type) {
    engine::GameObject* root =
        PanelLayout::Fill(parent, type == EquipType::weapon ? "UIBottomEquip_weapon" : "UIBottomEquip_armor");
    auto* list = root->AddComponent<UIBottomEquip_default>();
    // Lists, InitializeObserver, CreateSlots and RefreshSlots all branch on or pass on this type,
    // so it is set before the list is returned.
    list->equipType = type;
    list->content = PanelLayout::GridList(root->transform(), "scroll", {124, 160});
    list->originalSlot = UIBottomEquip_defaultSlot::CreateTemplate(root->transform());
    root->SetActive(false);
    return list;
}

}  // namespace game
