/*
 * Fills and drives the item popup. Open takes a table record and a held amount, one
 * OpenMissionItem takes ready-made display data, and the other looks up a quest item by key and
 * hands the result to that overload. All of them write the same widgets, set currentItem and
 * choose between obj_etc, a plain confirm button, and obj_potion, the action button. OnClickAttach
 * later works from currentItem alone and picks the action by the record's dynamic type.
 */
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/mission_item_kinds.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/missions/tables/scriptable_mission_item.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

// Both ends count: keys 1 and 4 get a plain number and a full bar, key 5 already gets the amount
// against AmountCap.
bool IsCurrency(int32_t key) { return key >= 1 && key <= 4; }

}  // namespace

void UIContentItemDetailPopup::ShowIcon(const SpriteRef& icon) {
    for (auto& image : img_icon) widgets::ShowSprite(image, icon);
}

void UIContentItemDetailPopup::ShowAmount(const std::string& text, float fill) {
    // The icon list sets the loop length: an amount text or slider with no icon at the same index
    // is not updated, while shorter text or slider lists are skipped by the bounds checks.
    for (size_t k = 0; k < img_icon.size(); ++k) {
        if (k < txt_amount.size() && txt_amount[k]) txt_amount[k]->SetText(text);
        if (k < slider_amount.size() && slider_amount[k]) slider_amount[k]->SetValueWithoutNotify(fill);
    }
}

void UIContentItemDetailPopup::Open(const ItemInfo* item, int64_t amount) {
    // A null record leaves the popup exactly as it was, open or closed.
    if (!item) return;
    widgets::Show(panel, true);
    // Table records outlive the popup: held without ownership.
    currentItem = ItemInfoPtr(ItemInfoPtr(), item);
    if (txt_name) txt_name->SetText(item->GetName());
    if (txt_desc) txt_desc->SetText(item->GetDescription());
    ShowIcon(item->image);
    // An amount over the cap keeps its real number while the bar stops at full: 12000 reads "12000
    // / 9999" with a fill of 1. The casts keep the division in floating point, so 5000 fills about
    // half.
    if (IsCurrency(item->intKey))
        ShowAmount(NumberText::Format(static_cast<double>(amount)), 1);
    else
        ShowAmount(engine::Format("{0} / {1}", amount, AmountCap),
                   std::min(1.0f, static_cast<float>(amount) / static_cast<float>(AmountCap)));
    const bool potion = dynamic_cast<const PotionContentItem*>(item) != nullptr;
    // Potions and stones share button and caption, but each is compared with its own in-use key,
    // so a stone whose number equals the potion in use is not marked.
    if (potion || dynamic_cast<const StoneContentItem*>(item)) {
        widgets::Show(obj_etc, false);
        widgets::Show(obj_potion, true);
        if (txt_button) txt_button->SetText(GameUtil::GetLocalizedText("UIConst_EquipPopup_05"));
        widgets::Show(obj_attaching, item->intKey == (potion ? UIOption::usePotionIntKey : UIOption::useStoneIntKey));
    } else if (dynamic_cast<const WarpContentItem*>(item)) {
        widgets::Show(obj_etc, false);
        widgets::Show(obj_potion, true);
        widgets::Show(obj_attaching, false);
        if (txt_button) txt_button->SetText(GameUtil::GetLocalizedText("UIConst_PlayerController_08"));
    } else {
        widgets::Show(obj_etc, true);
        widgets::Show(obj_potion, false);
    }
}

void UIContentItemDetailPopup::OpenMissionItem(ItemInfoPtr item, const SpriteRef& icon, const std::string& name,
                                               const std::string& description, int32_t amount, int32_t goal,
                                               bool usable) {
    if (txt_name) txt_name->SetText(name);
    ShowIcon(icon);
    // A goal below 1 gives a full bar and avoids dividing by zero; otherwise 2 of 5 reads "2 / 5"
    // and fills 0.4.
    ShowAmount(engine::Format("{0} / {1}", amount, goal),
               goal < 1 ? 1.0f : static_cast<float>(amount) / static_cast<float>(goal));
    if (txt_desc) txt_desc->SetText(description);
    // Takes over the caller's share, so a record built just for this popup lives until another one
    // replaces it. With a null item OnClickAttach does nothing.
    currentItem = std::move(item);
    if (usable) {
        widgets::Show(obj_etc, false);
        widgets::Show(obj_potion, true);
        widgets::Show(obj_attaching, false);
        if (txt_button) txt_button->SetText(GameUtil::GetLocalizedText("UIConst_PlayerController_08"));
    } else {
        widgets::Show(obj_etc, true);
        widgets::Show(obj_potion, false);
    }
    widgets::Show(panel, true);
}

void UIContentItemDetailPopup::OpenMissionItem(int32_t missionItemKey) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // Each lookup that fails returns before any widget is touched, so the popup keeps its present
    // state.
    const ProgressMissionSlot* slot = player->GetProgressMissionSlot(missionItemKey);
    if (!slot) return;
    const BaseMissionItemInfo* info = ScriptableMissionItem::Instance().Find(missionItemKey);
    if (!info) return;
    const std::string description = GameUtil::GetLocalizedText("Item_Desc_MissionItem");
    if (const auto* single = dynamic_cast<const ItemMissionItemInfo*>(info)) {
        OpenMissionItem(nullptr, single->itemImage, GameUtil::GetLocalizedText(single->itemName), description,
                        slot->Progress, single->goal, false);
    } else if (const auto* multi = dynamic_cast<const ItemMissionItemMultiInfo*>(info)) {
        OpenMissionItem(nullptr, multi->itemImage, GameUtil::GetLocalizedText(multi->itemName), description,
                        slot->Progress, multi->goal, false);
    } else if (const auto* talk = dynamic_cast<const TalkMissionItemInfo*>(info)) {
        // A talk mission counts no pieces: its item appears once progress reaches 1 and is shown
        // as 1 / 1. Before that, nothing opens.
        if (talk->getMissionItem && slot->Progress >= 1)
            OpenMissionItem(nullptr, talk->missionItemImage, GameUtil::GetLocalizedText(talk->missionItemName),
                            description, 1, 1, false);
    }
}

void UIContentItemDetailPopup::OnClickAttach() {
    const ItemInfo* item = currentItem.get();
    if (!item) return;
    if (dynamic_cast<const PotionContentItem*>(item)) {
        UIOption::SetUsePotion(item->intKey);
        Close();
    } else if (dynamic_cast<const StoneContentItem*>(item)) {
        UIOption::SetUseStone(item->intKey);
        Close();
    } else if (dynamic_cast<const WarpContentItem*>(item) || dynamic_cast<const MonsterPortalItemInfo*>(item)) {
        Player* player = Player::localPlayer.get();
        if (!player) return;
        // The use may close every window; the record is kept until the call returns.
        const ItemInfoPtr keep = currentItem;
        if (dynamic_cast<const WarpContentItem*>(item))
            player->UseContentItem_Warp(item->intKey);
        else
            player->UseContentItem_MonsterPortal(item->intKey);
        // Without a UI manager the popup can still hide itself.
        if (GameUIManager* ui = GameUIManager::Instance())
            ui->CloseAllUI();
        else
            Close();
    }
}

// currentItem is kept after hiding, so its record stays referenced until the next opening.
void UIContentItemDetailPopup::Close() { widgets::Show(panel, false); }

// Reads the panel's own active flag, so there is no second state to keep in step.
bool UIContentItemDetailPopup::IsShow() const { return panel && panel->activeSelf(); }

void UIContentItemDetailPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_desc", txt_desc);
    v.Field("txt_amount", txt_amount);
    v.Field("slider_amount", slider_amount);
    v.Field("obj_etc", obj_etc);
    v.Field("obj_potion", obj_potion);
    v.Field("obj_attaching", obj_attaching);
    v.Field("txt_button", txt_button);
}

}  // namespace game
