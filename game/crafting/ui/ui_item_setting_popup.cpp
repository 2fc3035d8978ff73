/*
 * Drives a popup with three tabs (0 food, 1 summon stones, 2 potions) in which the player picks an
 * item to use and sets automatic use for food and potions. The choices live in UIOption, not in
 * the popup, so Refresh reads them again each time it redraws the header and rows. A tap on a row
 * goes through the callback given in SetSlot to the popup's handler, which for a choice writes
 * UIOption and then calls Refresh. Rows are shared by the three tabs, so each redraw must bind and
 * fill them before they are used.
 */
#include "game/crafting/ui/ui_item_setting_popup.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

// The chosen key of the item's kind: food, potion, or summon stone for anything else.
int32_t ChosenKeyFor(const ItemInfo& item) {
    if (dynamic_cast<const SkillItemContentData*>(&item)) return UIOption::useFoodIntKey;
    if (dynamic_cast<const PotionContentItem*>(&item)) return UIOption::usePotionIntKey;
    return UIOption::useStoneIntKey;
}

// Null covers a missing key, an empty entry and an entry of another kind, since dynamic_cast turns
// both a null and a mismatch into null.
const SkillItemContentData* FindFood(int32_t key) {
    const auto& data = ScriptableContents::Instance().dataDict;
    auto found = data.find(key);
    return found == data.end() ? nullptr : dynamic_cast<const SkillItemContentData*>(found->second.get());
}

// The part of a row of this name and kind; a row copied from the template finds its parts again by name.
template <typename T>
void Rebind(engine::Ref<T>& part, const engine::Component& row, const char* name) {
    // A part already set is kept, so refilling the same row costs no further lookups by name.
    if (part) return;
    if (engine::Transform* child = row.transform()->Find(name)) part = child->gameObject()->GetComponent<T>();
}

// These names must match the ones CreateTemplate gives the row's children. The attach caption
// needs a path because it sits inside its button, not directly under the row.
void BindRow(UIItemSettingPopup_itemSlot& row) {
    Rebind(row.img_icon, row, "img_icon");
    Rebind(row.txt_name, row, "txt_name");
    Rebind(row.btn_detailButton, row, "btn_detailButton");
    Rebind(row.btn_attachButton, row, "btn_attachButton");
    Rebind(row.txt_attach, row, "btn_attachButton/Text");
}

}  // namespace

// ---- row ----

void UIItemSettingPopup_itemSlot::SetSlot(const ItemInfo& item, int64_t count,
                                          std::function<void(const ItemInfo&)> detail,
                                          std::function<void(const ItemInfo&)> attach) {
    // The template is kept inactive, so a row has to be switched on here to be seen.
    gameObject()->SetActive(true);
    // Only the address is kept, so the item must outlive the row. Refresh passes content data
    // here, not its local entries, which are gone once it returns.
    itemInfo = &item;
    detailAction = std::move(detail);
    attachAction = std::move(attach);
    widgets::ShowSprite(img_icon, item.image);
    // A count of 3 gives "name x 3"; a count of 0, as for a food that can't be crafted now, gives
    // the bare name.
    if (txt_name) txt_name->SetText(count > 0 ? engine::Format("{0} x {1}", item.GetName(), count) : item.GetName());
    SetAttachButtonText(ChosenKeyFor(item) != item.intKey);
}

void UIItemSettingPopup_itemSlot::SetAttachButtonText(bool notChosen) {
    if (txt_attach)
        txt_attach->SetText(
            GameUtil::GetLocalizedText(notChosen ? "UIConst_PlayerController_06" : "UIConst_PlayerController_09"));
}

void UIItemSettingPopup_itemSlot::OnClickDetail() {
    // Does nothing until SetSlot has supplied both the item and the callback.
    if (detailAction && itemInfo) detailAction(*itemInfo);
}

void UIItemSettingPopup_itemSlot::OnClickAttach() {
    if (attachAction && itemInfo) attachAction(*itemInfo);
}

// ---- popup ----

void UIItemSettingPopup::Open() {
    // The lists are built from the player's recipes and resources, so without a local player the
    // panel is not shown at all. Opening starts on the food tab, whichever tab was left last.
    const Player* player = Player::localPlayer.get();
    if (!player) return;
    widgets::Show(panel, true);
    Refresh(*player, 0);
}

void UIItemSettingPopup::Close() { widgets::Show(panel, false); }

bool UIItemSettingPopup::IsShow() const { return panel && panel->activeSelf(); }

void UIItemSettingPopup::OnClickTab(int tab) {
    if (const Player* player = Player::localPlayer.get()) Refresh(*player, tab);
}

// Redraws everything for one tab: selected tab, header, then rows. currentTab is stored first
// because OnClickAttach redraws the same tab from it and the first-row getters test it.
void UIItemSettingPopup::Refresh(const Player& player, int tab) {
    currentTab = tab;
    for (size_t i = 0; i < tabInfo.size(); ++i) tabInfo[i].SetSelected(static_cast<int>(i) == tab);
    if (tab == 0) {
        SetSkillItemSettingUI(UIOption::autoFoodType);
        const auto& data = ScriptableContents::Instance().dataDict;
        auto found = data.find(UIOption::useFoodIntKey);
        // With no entry under the chosen key, the header falls back to the default look. Both
        // branches set both objects, as an earlier redraw may have left either one showing.
        if (found != data.end() && found->second) {
            widgets::Show(obj_foodDefault, false);
            widgets::Show(obj_foodSelect, true);
            widgets::ShowSprite(img_foodIcon, found->second->image);
            if (txt_foodName) txt_foodName->SetText(found->second->GetName());
        } else {
            widgets::Show(obj_foodDefault, true);
            widgets::Show(obj_foodSelect, false);
            if (txt_foodName) txt_foodName->SetText(GameUtil::GetLocalizedText("UIConst_PlayerController_12"));
        }
    }
    // Once the stone is cleared, the line returns to the general hint, because the key must be
    // above 0 as well as known.
    if (tab == 1 && txt_stoneHint) {
        const ContentInfo* stone = ScriptableContents::GetContentInfo(UIOption::useStoneIntKey);
        txt_stoneHint->SetText(
            stone && UIOption::useStoneIntKey > 0
                ? engine::Format(GameUtil::GetLocalizedText("UIConst_ItemSetting_StoneChosen"), stone->GetName())
                : GameUtil::GetLocalizedText("UIConst_ItemSetting_StoneHint"));
    }
    // The potion header follows the choice on the stone and potion tabs alike.
    if (tab == 1 || tab == 2) {
        SetHpPotionSettingUI(UIOption::autoPotionType);
        const ContentInfo* potion = ScriptableContents::GetContentInfo(UIOption::usePotionIntKey);
        if (img_potionIcon) {
            img_potionIcon->SetSprite(potion ? SpriteOf(&potion->image) : potionDefaultIcon);
            // The default look is a faded potion.
            img_potionIcon->color = engine::Color(1, 1, 1, potion ? 1.0f : 0.25f);
        }
    }
    const std::vector<ItemSettingEntry> entries = GetItemList(player, tab);
    if (entries.empty()) {
        widgets::Show(obj_hasItem, false);
        widgets::Show(obj_emptyItem, true);
        return;
    }
    widgets::Show(obj_hasItem, true);
    widgets::Show(obj_emptyItem, false);
    // The number of children is set before the loop, which pairs child i with entry i.
    UIUtility::SetChildCount(originalItemSlot ? originalItemSlot->gameObject() : nullptr,
                             static_cast<int>(entries.size()), itemContent.get());
    // The callbacks stay in the rows after Refresh returns, so they hold a Ref and test it before
    // each call instead of using a bare this.
    engine::Ref<UIItemSettingPopup> self(this);
    for (size_t i = 0; itemContent && i < entries.size(); ++i) {
        // With 5 entries but 3 children, the loop fills rows 0 to 2 and stops instead of asking
        // for a child that isn't there.
        if (static_cast<int>(i) >= itemContent->childCount()) break;
        auto* row =
            itemContent->GetChild(static_cast<int>(i))->gameObject()->GetComponent<UIItemSettingPopup_itemSlot>();
        if (!row) continue;
        // Binding comes first: SetSlot skips the name and attach caption when their parts are not
        // set.
        BindRow(*row);
        row->SetSlot(
            *entries[i].itemInfo, entries[i].count,
            [self](const ItemInfo& item) {
                if (self) self->OnClickDetail(item);
            },
            [self](const ItemInfo& item) {
                if (self) self->OnClickAttach(item);
            });
    }
}

// Food comes from the full content list, while stones and potions come from what the player holds.
// Any other tab number gives an empty list, which Refresh shows as the empty message.
std::vector<ItemSettingEntry> UIItemSettingPopup::GetItemList(const Player& player, int tab) {
    std::vector<ItemSettingEntry> entries;
    if (tab == 0) {
        std::vector<ItemSettingEntry> unpaid;
        for (const SkillItemContentData* food : ScriptableContents::Instance().cachedSkillItemDatas) {
            if (!food) continue;
            // Foods the player can craft at least once go first, with the craftable amount as
            // count. If A can be made twice, B not at all and C once, the result is A 2, C 1, B 0,
            // with each group in its original order.
            if (player.HasRecipeItems(food->recipeInfo, 1))
                entries.push_back({food, player.GetMaxCraftRecipeAmount(food->recipeInfo)});
            else
                unpaid.push_back({food, 0});
        }
        entries.insert(entries.end(), unpaid.begin(), unpaid.end());
        return entries;
    }
    if (tab != 1 && tab != 2) return entries;
    for (const ContentResourceSlot& slot : player.ContentResources) {
        const ContentInfo* info = ScriptableContents::GetContentInfo(slot.Index);
        const bool wanted = tab == 1 ? dynamic_cast<const StoneContentItem*>(info) != nullptr
                                     : dynamic_cast<const PotionContentItem*>(info) != nullptr;
        // An unknown index gives a null info, fails the cast and is left out. The amount isn't
        // tested, so a matching slot holding 0 is still listed, without a number.
        if (wanted) entries.push_back({info, slot.Amount});
    }
    return entries;
}

// The type doubles as an index into the marks, so at most one stays lit; a type outside the range
// hides them all.
void UIItemSettingPopup::SetSkillItemSettingUI(int type) {
    for (size_t i = 0; i < foodEnableButtons.size(); ++i)
        widgets::Show(foodEnableButtons[i], static_cast<int>(i) == type);
}

void UIItemSettingPopup::SetHpPotionSettingUI(int type) {
    for (size_t i = 0; i < hpPotionEnableButtons.size(); ++i)
        widgets::Show(hpPotionEnableButtons[i], static_cast<int>(i) == type);
}

void UIItemSettingPopup::OnClickFoodSetting(int type) {
    // The marks are switched directly, with no Refresh, since neither the rows nor the rest of the
    // header depend on this type.
    SetSkillItemSettingUI(type);
    UIOption::SetAutoFoodType(type);
}

void UIItemSettingPopup::OnClickHpPotionSetting(int type) {
    SetHpPotionSettingUI(type);
    UIOption::SetAutoPotionType(type);
}

void UIItemSettingPopup::OnClickAttach(const ItemInfo& item) {
    const Player* player = Player::localPlayer.get();
    if (!player) return;
    // Tapping the chosen item clears the choice. With key 7 chosen, tapping item 7 stores 0, while
    // tapping item 9 stores 9 and so replaces 7.
    const int32_t value = item.intKey == ChosenKeyFor(item) ? 0 : item.intKey;
    if (dynamic_cast<const SkillItemContentData*>(&item))
        UIOption::SetUseFood(value);
    else if (dynamic_cast<const PotionContentItem*>(&item))
        UIOption::SetUsePotion(value);
    else
        UIOption::SetUseStone(value);
    // The whole tab is redrawn, not just the tapped row, because the row chosen before must change
    // its caption too.
    Refresh(*player, currentTab);
}

void UIItemSettingPopup::OnClickDetail(const ItemInfo& item) {
    const Player* player = Player::localPlayer.get();
    GameUIManager* ui = GameUIManager::Instance();
    if (!player || !ui) return;
    // Food opens the crafting detail popup; stones and potions open the general one, which is also
    // given the amount held.
    if (const auto* food = dynamic_cast<const SkillItemContentData*>(&item)) {
        if (auto* skillItemDetailPopup = CraftingScreens::Get().skillItemDetailPopup.get())
            skillItemDetailPopup->Open(*food);
    } else if (PanelScreens::Of(*ui).contentItemDetailPopup) {
        PanelScreens::Of(*ui).contentItemDetailPopup->Open(&item, player->GetContentResourceAmount(item.intKey));
    }
}

void UIItemSettingPopup::OnClickSelectFoodDetail() {
    // A cleared choice is stored as 0, so there is no food to look up.
    if (UIOption::useFoodIntKey < 1) return;
    const SkillItemContentData* food = FindFood(UIOption::useFoodIntKey);
    if (food && CraftingScreens::Get().skillItemDetailPopup) CraftingScreens::Get().skillItemDetailPopup->Open(*food);
}

UIItemSettingPopup_itemSlot* UIItemSettingPopup::FirstRow() const {
    if (!itemContent || itemContent->childCount() < 1) return nullptr;
    return itemContent->GetChild(0)->gameObject()->GetComponent<UIItemSettingPopup_itemSlot>();
}

// The tab is checked because the same rows serve all three tabs; on another tab the first row
// would not be a food.
engine::ui::Button* UIItemSettingPopup::GetFoodFirstItemDetailButton() const {
    if (currentTab != 0) return nullptr;
    UIItemSettingPopup_itemSlot* row = FirstRow();
    return row ? row->btn_detailButton.get() : nullptr;
}

engine::ui::Button* UIItemSettingPopup::GetSummonStoneFirstItemAttachButton() const {
    if (currentTab != 1) return nullptr;
    UIItemSettingPopup_itemSlot* row = FirstRow();
    return row ? row->btn_attachButton.get() : nullptr;
}

}  // namespace game
