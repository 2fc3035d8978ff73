/*
 * Runs the crafting popup: a tab selects which craftable records are listed, a click on a record
 * chooses it, and the right side shows what the chosen number of crafts costs against what the
 * player holds. Clicks change selectTab, the selectItemKind and selectItemIndex pair or
 * craftAmount, and a refresh then redraws the widgets from that state. Refresh_List rebuilds the
 * entries on the left, while Refresh_Select fills the right side and decides whether the craft
 * button is covered. Holding plus or minus goes through StepAmount, whose step grows during the
 * press. Initialize has to run before those two buttons do anything, and Open starts a fresh
 * selection.
 */
#include "game/crafting/ui/ui_craft_popup.hpp"

#include <algorithm>

#include "engine/core/fields.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

// "held / need", the held amount in red when it falls short.
template <typename Held>
std::string HeldAgainstNeed(Held held, int64_t need, bool enough) {
    // The caller passes the verdict in, so the colour agrees with the test that also covers the
    // craft button. Held 3 against need 5 gives a red 3 followed by " / 5".
    return engine::Format(enough ? "{0} / {1}" : "<color=red>{0}</color> / {1}", held, need);
}

// Returns null both when there is no record for the pair and when the record is not a
// BaseContentItem, since a dynamic_cast of a null pointer is null as well.
const BaseContentItem* FindCraftRecord(ItemType kind, int32_t index) {
    const ItemInfoPtr info = GameUtil::GetItemInfo(kind, index);
    // Content records live as long as the content table; the shared pointer does not own them alone.
    return dynamic_cast<const BaseContentItem*>(info.get());
}

}  // namespace

// ---- material slot ----

bool UICraftPopup_sourceSlot::SetSlot(const Player& player, const RecipeContentItemInfo& material,
                                      int32_t craftAmount) {
    const ItemInfoPtr record = GameUtil::GetItemInfo(material.GetItemType(), material.itemIntKey);
    if (!record) {
        // A material without a record hides its row and counts as not enough, which keeps the
        // craft button covered.
        gameObject()->SetActive(false);
        return false;
    }
    // Rows are reused between recipes and copied from a hidden template, so a row has to be
    // switched on again here.
    gameObject()->SetActive(true);
    widgets::ShowSprite(img_icon.get(), record->image);
    widgets::SetText(txt_name, record->GetName());
    const int64_t held = player.GetItemAmount(material.GetItemType(), material.itemIntKey);
    // Widened before multiplying: 50,000 crafts of 50,000 pieces need 2,500,000,000, more than 32
    // bits hold.
    const int64_t need = static_cast<int64_t>(craftAmount) * material.amount;
    const bool enough = held >= need;
    widgets::SetText(txt_amount, HeldAgainstNeed(held, need, enough));
    return enough;
}

// Hands the row's references to the visitor under their member names, after those of the base
// class. A reference added to the row is not seen by the visitor until it is listed here.
void UICraftPopup_sourceSlot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("txt_amount", txt_amount);
}

// ---- list slot ----

void UICraftPopup_listSlot::UpdateScrollObject(const CraftListInfo& info, int32_t position) {
    ScrollEntry<CraftListInfo>::UpdateScrollObject(info, position);
    Fill(info);
}

// Only hides the cell; its kind, index and callback stay as they were until the next Fill.
void UICraftPopup_listSlot::ClearScrollObject(int32_t cellIndex) {
    ScrollEntry<CraftListInfo>::ClearScrollObject(cellIndex);
    if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void UICraftPopup_listSlot::Fill(const CraftListInfo& info) {
    if (!info.item) {
        // An entry without a record leaves the cell hidden and its earlier contents untouched.
        if (gameObject()->activeSelf()) gameObject()->SetActive(false);
        return;
    }
    // Kind and key are copied out of the record, so a click does not have to go back to the list
    // entry.
    itemKind = info.item->GetItemType();
    itemIndex = info.item->intKey;
    onClick = info.onClick;
    widgets::ShowSprite(img_icon.get(), info.item->image);
    widgets::SetText(txt_name, info.item->GetName());
    // Cells are reused for other entries, so the marks are set on each fill; otherwise the
    // highlight of the previous entry would stay.
    widgets::Show(obj_select, info.isSelect);
    widgets::Show(obj_disable, false);
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

// Fills the slot directly, without the list position that UpdateScrollObject hands to the base
// class.
void UICraftPopup_listSlot::SetSlot(const ItemInfo* item, bool isSelect, std::function<void(ItemType, int32_t)> click) {
    Fill(CraftListInfo{item, isSelect, std::move(click)});
}

void UICraftPopup_listSlot::OnClickSlot() {
    // Calling an empty std::function throws, so a slot without a callback ignores the click.
    if (onClick) onClick(itemKind, itemIndex);
}

void UICraftPopup_listSlot::VisitFields(engine::FieldVisitor& v) {
    ScrollEntry<CraftListInfo>::VisitFields(v);
    v.Field("img_icon", img_icon);
    v.Field("txt_name", txt_name);
    v.Field("obj_select", obj_select);
    v.Field("obj_disable", obj_disable);
}

// ---- popup ----

void UICraftPopup::Initialize() {
    if (pressAmountPlusButton) {
        pressAmountPlusButton->Initialize([this] { return OnClickAmount_Right(); });
        pressAmountPlusButton->SetButtonUpEvent([this] { ResetPressStep(); });
    }
    if (pressAmountMinusButton) {
        pressAmountMinusButton->Initialize([this] { return OnClickAmount_Left(); });
        pressAmountMinusButton->SetButtonUpEvent([this] { ResetPressStep(); });
    }
}

// Forgets the previous choice. Setting the index to -1 is enough to clear it, so selectItemKind
// keeps its old value, and the amount stays 0 until a record is clicked.
void UICraftPopup::Open() {
    widgets::Show(panel, true);
    selectTab = 0;
    selectItemIndex = -1;
    craftAmount = 0;
    Refresh(true);
}

void UICraftPopup::Close() { widgets::Show(panel, false); }

bool UICraftPopup::IsShow() const { return panel && panel->activeSelf(); }

// The right side needs a player and is left as it stands without one; the list is built from the
// content table alone. With resetList the scroll list is asked to start over.
void UICraftPopup::Refresh(bool resetList) {
    if (const Player* player = Player::localPlayer.get()) Refresh_Select(*player);
    Refresh_List(resetList);
}

// Collects the craftable records of the current tab in table order, skipping null entries. The
// pointers belong to the content table, and a tab number outside 0 to 2 gives an empty list.
std::vector<const ItemInfo*> UICraftPopup::BuildTabList() const {
    const ScriptableContents& table = ScriptableContents::Instance();
    std::vector<const ItemInfo*> records;
    auto take = [&records](const auto& list) {
        for (const auto* record : list)
            if (record && record->isCraft) records.push_back(record);
    };
    if (selectTab == 0)
        take(table.cachedResourceItems);
    else if (selectTab == 1)
        take(table.cachedPotionItems);
    else if (selectTab == 2)
        take(table.cachedStoneItems);
    return records;
}

void UICraftPopup::Refresh_List(bool resetList) {
    for (size_t i = 0; i < tabInfos.size(); ++i) tabInfos[i].SetSelected(static_cast<int>(i) == selectTab);
    listInfos.clear();
    // The entries hold a reference instead of a bare pointer, so that a click can check whether
    // the popup is still there.
    engine::Ref<UICraftPopup> self(this);
    for (const ItemInfo* record : BuildTabList())
        listInfos.push_back({record, record->GetItemType() == selectItemKind && record->intKey == selectItemIndex,
                             [self](ItemType kind, int32_t index) {
                                 if (self) self->OnClickListSlot(kind, index);
                             }});
    // An empty tab returns before the scroll list is touched: the old cells stay in it, hidden
    // with their holder. It also means that the scroll list is first set up by a tab that has
    // records.
    if (listInfos.empty()) {
        widgets::Show(obj_listItem_has, false);
        widgets::Show(obj_listItem_empty, true);
        return;
    }
    widgets::Show(obj_listItem_has, true);
    widgets::Show(obj_listItem_empty, false);
    if (isListInitiated) {
        listScroll.ChangeList(listInfos, 0, resetList);
        return;
    }
    // Without its scroll view or template the list is not marked as set up, so the next refresh
    // tries again.
    if (!dynamicScrollRect_listItem || !original_listItem) return;
    // Columns and spacing are set before Initiate, which builds the list; later refreshes go
    // through ChangeList and leave them alone.
    listScroll.columns = 2;
    listScroll.spacing = 7;
    listScroll.Initiate(dynamicScrollRect_listItem.get(), listInfos, 0, original_listItem->gameObject(), true);
    isListInitiated = true;
}

// Redraws the right side for the current choice and amount without changing either. It is called
// for each single step of the amount as well as from Refresh.
void UICraftPopup::Refresh_Select(const Player& player) {
    const ItemInfoPtr info = GameUtil::GetItemInfo(selectItemKind, selectItemIndex);
    if (!info) {
        SetEmptySelect(GameUtil::GetLocalizedText("UIConst_CraftPopup_09"));
        return;
    }
    const auto* record = dynamic_cast<const BaseContentItem*>(info.get());
    if (!record) return;
    const RecipeContentInfo& recipe = record->recipeInfos;
    widgets::SetText(txt_selectItemName, record->GetName());
    widgets::SetText(txt_selectItemDesc, record->GetDescription());
    widgets::ShowSprite(img_selectItemIcon.get(), record->image);
    // The chance is stored as a fraction: 0.25 is shown as 25.00%.
    widgets::SetText(txt_prob, GameUtil::GetLocalizedText("UIConst_CraftPopup_02") +
                                   engine::Format("{0:F2}", static_cast<double>(recipe.prob) * 100.0) + "%");
    // A recipe amount of 0 or 1 is shown as "X 1".
    widgets::SetText(txt_group_amount, engine::Format("X {0}", recipe.amount < 2 ? 1 : recipe.amount));
    widgets::SetText(txt_amount, std::to_string(craftAmount));
    widgets::Show(obj_selectItemIcon, true);

    // Needs in 64 bits: a large number of crafts never wraps into a negative need.
    const int64_t n = craftAmount;
    const double goldNeed = static_cast<double>(n) * recipe.gold;
    const int64_t rubyNeed = n * recipe.ruby;
    const int64_t gemNeed = n * recipe.gem;
    const bool goldOk = player.gold >= goldNeed;
    const bool rubyOk = player.ruby >= rubyNeed;
    const bool gemOk = player.gem() >= gemNeed;
    // The cast drops a fraction from the text only; the test above compares the full value. A need
    // of 2.5 would be shown as 2.
    widgets::SetText(txt_selectGold, HeldAgainstNeed(player.gold, static_cast<int64_t>(goldNeed), goldOk));
    widgets::SetText(txt_selectRuby, HeldAgainstNeed(player.ruby, rubyNeed, rubyOk));
    widgets::SetText(txt_selectGem, HeldAgainstNeed(player.gem(), gemNeed, gemOk));
    bool enough = goldOk && rubyOk && gemOk;

    if (!recipe.infos.empty()) {
        widgets::Show(obj_select_has, true);
        widgets::Show(obj_select_empty, false);
        UIUtility::SetChildCount(original_selectItem ? original_selectItem->gameObject() : nullptr,
                                 static_cast<int>(recipe.infos.size()), trans_selectContent.get());
        // Child i shows material i, which holds because the row template is not a child of the
        // content. The loop goes on after a shortage, so the remaining rows are filled too.
        for (size_t i = 0; i < recipe.infos.size(); ++i) {
            if (!trans_selectContent || static_cast<int>(i) >= trans_selectContent->childCount()) break;
            auto* slot = trans_selectContent->GetChild(static_cast<int>(i))
                             ->gameObject()
                             ->GetComponent<UICraftPopup_sourceSlot>();
            if (!slot || !slot->SetSlot(player, recipe.infos[i], craftAmount)) enough = false;
        }
    } else {
        // A recipe without materials can still be crafted; gold, rubies and gems alone decide
        // then.
        widgets::Show(obj_select_has, false);
        widgets::Show(obj_select_empty, true);
        widgets::SetText(txt_empty, GameUtil::GetLocalizedText("UIConst_CraftPopup_11"));
    }
    widgets::Show(obj_disableButton, !enough);
}

// Puts the right side in the state without a choice, with the given text in place of the
// materials. It changes widgets only, not the selection or the amount, and Create uses it for the
// first appearance.
void UICraftPopup::SetEmptySelect(const std::string& text) {
    widgets::Show(obj_selectItemIcon, false);
    widgets::SetText(txt_selectItemName, uiEmptyStr);
    widgets::SetText(txt_selectItemDesc, uiEmptyStr);
    widgets::SetText(txt_prob, GameUtil::GetLocalizedText("UIConst_CraftPopup_02") + uiEmptyStr);
    widgets::SetText(txt_group_amount, "");
    widgets::Show(obj_select_has, false);
    widgets::Show(obj_select_empty, true);
    widgets::SetText(txt_empty, text);
    widgets::SetText(txt_selectGold, uiEmptyStr);
    widgets::SetText(txt_selectRuby, uiEmptyStr);
    widgets::SetText(txt_selectGem, uiEmptyStr);
    widgets::SetText(txt_amount, uiEmptyStr);
    widgets::Show(obj_disableButton, true);
}

// The most crafts the player can make of the chosen record, used as the upper limit of the plus
// button; 0 without a choice or a craft record.
int32_t UICraftPopup::GetSelectItemAmount(const Player& player) const {
    if (selectItemIndex < 0) return 0;
    const BaseContentItem* record = FindCraftRecord(selectItemKind, selectItemIndex);
    return record ? player.GetMaxCraftRecipeAmount(record->recipeInfos) : 0;
}

// Counts the calls of one press and doubles the step after every 11 calls that follow the first.
// Calls 1 to 11 step by 1, the 12th by 2 and the 23rd by 4; after 64 the step is capped at 90.
void UICraftPopup::AdvancePressStep() {
    if (!isPressing) {
        isPressing = true;
        pressTickCount = 0;
        pressStep = 1;
        return;
    }
    if (++pressTickCount >= 11) {
        pressTickCount = 0;
        pressStep = std::min(pressStep * 2, 90);
    }
}

void UICraftPopup::ResetPressStep() {
    isPressing = false;
    pressTickCount = 0;
    pressStep = 1;
}

// Moves the amount by the current step, one unit at a time, and stops at the first unit that
// changes nothing. At 97 with a limit of 100 and a step of 8 it ends at 100 after three units. The
// result tells whether the amount moved at all.
bool UICraftPopup::StepAmount(bool up) {
    const Player* player = Player::localPlayer.get();
    if (selectItemIndex < 0 || !player) return false;
    const int32_t limit = up ? GetSelectItemAmount(*player) : 0;
    AdvancePressStep();
    bool changed = false;
    for (int32_t unit = 0; unit < pressStep; ++unit) {
        // The lower bound is 1 in both directions, even if the player can afford none: with a
        // limit of 0, plus gives max(1, 0) = 1. If the limit is below the current amount, plus
        // brings the amount down to it.
        const int32_t next = up ? std::max(1, std::min(craftAmount + 1, limit)) : std::max(craftAmount - 1, 1);
        if (next == craftAmount) break;
        craftAmount = next;
        changed = true;
        Refresh_Select(*player);
    }
    return changed;
}

bool UICraftPopup::OnClickAmount_Right() { return StepAmount(true); }
bool UICraftPopup::OnClickAmount_Left() { return StepAmount(false); }

void UICraftPopup::OnClickListSlot(ItemType kind, int32_t index) {
    // Clicking the chosen record again keeps the amount. Both values are compared, because an
    // index identifies a record only together with its kind.
    if (kind == selectItemKind && index == selectItemIndex) return;
    selectItemKind = kind;
    selectItemIndex = index;
    craftAmount = 1;
    // The tab's records are the same as before, so the list is refreshed for the highlight without
    // being reset.
    Refresh(false);
}

// Changes the list but not the choice: the right side keeps showing the chosen record, and its
// entry is highlighted again on returning to its tab.
void UICraftPopup::OnClickListTab(int tab) {
    if (tab == selectTab) return;
    selectTab = tab;
    Refresh(true);
}

void UICraftPopup::OnClickCraft() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    int32_t successes = 0;
    // The cover on the button is only a display; whether the craft goes ahead is decided by this
    // call. If it is refused, the amount and the widgets stay as they are.
    if (!player->TryCraftMonsterItems(selectItemKind, selectItemIndex, craftAmount, successes)) return;
    craftAmount = 1;
    // A craft changes what the player holds, so the held amounts and the cover have to be worked
    // out again.
    Refresh(true);
}

// Opens the shared item popup for the chosen record with the amount the player owns. Without a
// player, a choice, a craft record or that popup, the click does nothing.
void UICraftPopup::OnClickItemDetail() {
    const Player* player = Player::localPlayer.get();
    if (!player || selectItemIndex < 0) return;
    const BaseContentItem* record = FindCraftRecord(selectItemKind, selectItemIndex);
    if (!record) return;
    GameUIManager* ui = GameUIManager::Instance();
    if (ui && PanelScreens::Of(*ui).contentItemDetailPopup)
        PanelScreens::Of(*ui).contentItemDetailPopup->Open(record, player->GetContentResourceAmount(record->intKey));
}

// Besides the widget references, the tab, the chosen index and the amount are visited. The press
// counters and the list entries are working state and are left out.
void UICraftPopup::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v.Field("panel", panel);
    v.Field("txt_selectItemName", txt_selectItemName);
    v.Field("txt_selectItemDesc", txt_selectItemDesc);
    v.Field("obj_selectItemIcon", obj_selectItemIcon);
    v.Field("img_selectItemIcon", img_selectItemIcon);
    v.Field("txt_group_amount", txt_group_amount);
    v.Field("txt_prob", txt_prob);
    v.Field("obj_select_has", obj_select_has);
    v.Field("obj_select_empty", obj_select_empty);
    v.Field("trans_selectContent", trans_selectContent);
    v.Field("original_selectItem", original_selectItem);
    v.Field("txt_empty", txt_empty);
    v.Field("txt_selectGold", txt_selectGold);
    v.Field("txt_selectRuby", txt_selectRuby);
    v.Field("txt_selectGem", txt_selectGem);
    v.Field("txt_amount", txt_amount);
    v.Field("pressAmountPlusButton", pressAmountPlusButton);
    v.Field("pressAmountMinusButton", pressAmountMinusButton);
    v.Field("obj_disableButton", obj_disableButton);
    v.Field("original_listItem", original_listItem);
    v.Field("dynamicScrollRect_listItem", dynamicScrollRect_listItem);
    v.Field("obj_listItem_has", obj_listItem_has);
    v.Field("obj_listItem_empty", obj_listItem_empty);
    v.Field("selectTab", selectTab);
    v.Field("selectItemIndex", selectItemIndex);
    v.Field("craftAmount", craftAmount);
}

}  // namespace game
