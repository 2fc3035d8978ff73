/*
 * Fills the pet list: one entry for each definition of the list's equipment family, matched by key
 * with the player's armour records. Creating an entry sets what comes from the definition, and a
 * later refresh adds what depends on the player, so the entries must exist before RefreshSlots has
 * anything to do. A tap travels from the entry's button through its stored handler and ends in the
 * equipment popup. The equipment type picks the definitions, the messages that cause a refresh and
 * the popup's family, so it has to be set before these are used.
 */
#include "game/panel/ui/equip/ui_bottom_equip_pet.hpp"

#include <algorithm>
#include <string>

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
#include "game/panel/ui/equip/ui_bottom_equip_default.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/util/panel_layout.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

// Binds the entry to a definition and shows it. `info` is kept as a plain pointer, so the
// definition must outlive the entry. With a null `info` the entry still becomes visible and keeps
// its handler, but its picture and texts are not touched.
void UIBottomEquip_petSlot::Initalize(const EquipInfo* info, std::function<void(const EquipInfo*)> handler) {
    equipInfo = info;
    onClick = std::move(handler);
    gameObject()->SetActive(true);
    // An entry shows what it lists from the start; ownership, the worn mark and the copies come with the refresh.
    if (!info) return;
    widgets::ShowSprite(img_icon, info->image);
    if (txt_grade) {
        txt_grade->SetText(ScriptableEquip::GetGradeText(info->grade));
        txt_grade->color = ScriptableEquip::GetGradeColor(info->grade);
    }
    if (txt_name) txt_name->SetText(info->GetName());
}

void UIBottomEquip_petSlot::SetHasItem(bool has) { UIUtility::SetOwnedImage(has, img_icon.get(), blackWhiteIcon); }

// Switches the mark only when its state differs, so repeated refreshes do not toggle an object
// that is already right.
void UIBottomEquip_petSlot::SetSelect(bool selected) {
    if (obj_select && obj_select->activeSelf() != selected) obj_select->SetActive(selected);
}

// Uses the default equipment list's way of showing copies, with this definition's enableMix
// deciding together with the count. An entry without a definition is skipped.
void UIBottomEquip_petSlot::SetProgress(int32_t count) {
    if (equipInfo)
        UIBottomEquip_defaultSlot::ShowCopies(equipInfo->enableMix, count, slider_progress.get(), txt_progress.get());
}

void UIBottomEquip_petSlot::OnClickSlot() {
    if (onClick) onClick(equipInfo);
}

// Lists the widget references only. equipInfo and onClick are left out, as Initalize supplies
// them.
void UIBottomEquip_petSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("obj_select", obj_select);
    v.Field("txt_grade", txt_grade);
    v.Field("txt_name", txt_name);
    v.Field("img_icon", img_icon);
    v.Field("slider_progress", slider_progress);
    v.Field("txt_progress", txt_progress);
}

// Heights in the 190 high cell, from the top: grade 8 to 30, icon 32 to 112. From the bottom:
// copies text 6 to 28, bar 32 to 42, name 54 to 76, which stays just under the icon's lower edge
// at 78.
UIBottomEquip_petSlot* UIBottomEquip_petSlot::CreateTemplate(engine::Transform* parent) {
    engine::MethodRegistry::Register<UIBottomEquip_petSlot>("OnClickSlot", &UIBottomEquip_petSlot::OnClickSlot);
    engine::GameObject* cell = widgets::Area(parent, "originalSlot", {0, 1}, {0, 1}, {0, 1}, {156, 190});
    auto* slot = cell->AddComponent<UIBottomEquip_petSlot>();
    PanelLayout::CellButton(cell, slot);
    slot->obj_select = PanelLayout::SelectMark(cell);
    slot->obj_select->SetActive(false);
    slot->txt_grade = PanelLayout::Label(cell->transform(), "txt_grade", "", 16, engine::ui::TextAnchor::MiddleLeft);
    Controls::Place(slot->txt_grade->gameObject(), {0, 1}, {1, 1}, {0, 1}, {-12, 22}, {6, -8});
    engine::ui::Image* icon = Controls::CreateImage(cell->transform(), "img_icon", engine::Color(1, 1, 1, 1));
    Controls::Place(icon->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {80, 80}, {0, -32});
    icon->raycastTarget = false;
    slot->img_icon = icon;
    slot->txt_name = PanelLayout::Label(cell->transform(), "txt_name", "", 16, engine::ui::TextAnchor::MiddleCenter);
    Controls::Place(slot->txt_name->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-8, 22}, {0, 54});
    slot->slider_progress = PanelLayout::Bar(cell->transform(), "slider_progress", PanelLayout::Accent);
    Controls::Place(slot->slider_progress->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-16, 10}, {0, 32});
    slot->txt_progress =
        PanelLayout::Label(cell->transform(), "txt_progress", "", 16, engine::ui::TextAnchor::MiddleCenter);
    Controls::Place(slot->txt_progress->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 22}, {0, 6});
    cell->SetActive(false);
    return slot;
}

// The type is read once, here: changing equipType afterwards does not add or drop the worn-armour
// message.
void UIBottomEquip_pet::InitializeObserver() {
    UIBottomEquip_base::InitializeObserver();
    RefreshOn<EquipmentListMessage>();
    if (equipType == EquipType::armor) RefreshOn<AttachArmorMessage>();
}

// True when the family has at least one definition.
bool UIBottomEquip_pet::Lists() const { return !ScriptableEquip::GetEquipInfos(equipType).empty(); }

void UIBottomEquip_pet::CreateSlots() { CreateSlotsFor(ScriptableEquip::GetEquipInfos(equipType)); }

// Walks the entries, not the records, so a record whose key has no entry is ignored. Without a
// local player nothing changes.
void UIBottomEquip_pet::RefreshSlots() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // The armour records answer for every family this list can show.
    for (auto& slot : slots) {
        if (!slot) continue;
        const int32_t key = slot->GetIntKey();
        // A linear search by key for each entry. The key is copied into the lambda, and an entry
        // without a definition searches for 0.
        auto found = std::find_if(player->armors.begin(), player->armors.end(),
                                  [key](const ArmorSlot& s) { return s.Index == key; });
        // An entry without a record is passed over and keeps the look it has. For the others the
        // record's presence marks the item as owned, while its Amount goes only to the copies
        // display.
        if (found == player->armors.end()) continue;
        slot->SetHasItem(true);
        slot->SetSelect(key == player->AttachArmorIndex);
        slot->SetProgress(found->Amount);
    }
}

void UIBottomEquip_pet::OnClickSlot(const EquipInfo* info) { OpenEquipPopupOn(equipType, info); }

UIBottomEquip_pet* UIBottomEquip_pet::Create(engine::Transform* parent) {
    engine::GameObject* root = PanelLayout::Fill(parent, "UIBottomEquip_pet");
    auto* list = root->AddComponent<UIBottomEquip_pet>();
    list->equipType = EquipType::armor;
    // The grid's cell size repeats the template's 156 by 190; change both together.
    list->content = PanelLayout::GridList(root->transform(), "scroll", {156, 190});
    list->originalSlot = UIBottomEquip_petSlot::CreateTemplate(root->transform());
    root->SetActive(false);
    return list;
}

}  // namespace game
