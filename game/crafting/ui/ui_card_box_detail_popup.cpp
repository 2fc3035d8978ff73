/*
 * Shows the monsters a card box can be exchanged for and lets the player buy copies with the boxes
 * held. The popup fills one row per monster; a row's callbacks lead back to the popup, which opens
 * either the card view or the detail page. The detail page picks an amount and spends the boxes,
 * and a successful purchase calls back to the popup so the list shows the new counts. Initialize
 * must run before the first purchase, as it sets up that callback.
 */
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"

#include <algorithm>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/sprite.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/content_info.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/ui/color_utils.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

namespace {

void ShowTerm(const char* term) {
    if (UISystemMessage* messages = UISystemMessage::Instance())
        messages->CreateMessagePopup(GameUtil::GetLocalizedText(term));
}

int64_t BoxesHeld(const Player& player, const CardBoxContentItem& box) {
    return player.GetItemAmount(box.GetItemType(), box.intKey);
}

// The part of a row of this name and kind; a row copied from the template finds its parts again by name.
template <typename T>
void Rebind(engine::Ref<T>& part, const engine::Component& row, const char* name) {
    if (part) return;
    if (engine::Transform* child = row.transform()->Find(name)) part = child->gameObject()->GetComponent<T>();
}

// A GameObject is not a component of itself, so this version takes the child directly instead of
// asking it for one.
template <>
void Rebind(engine::Ref<engine::GameObject>& part, const engine::Component& row, const char* name) {
    if (part) return;
    if (engine::Transform* child = row.transform()->Find(name)) part = child->gameObject();
}

// Parts already bound are kept, so calling this on every refresh costs little after the first
// time.
void BindRow(UICardBoxDetailPopupSlot& row) {
    Rebind(row.txt_cardName, row, "txt_cardName");
    Rebind(row.img_amount, row, "img_amount");
    Rebind(row.txt_amount, row, "txt_amount");
    Rebind(row.obj_diable, row, "obj_diable");
}

void OpenCardView(const MonsterInfo& monster) {
    if (auto* cardDetailPopup = PanelScreens::Get().cardDetailPopup.get()) cardDetailPopup->Open(&monster, false);
}

}  // namespace

// ---- detail page ----

void UICardBoxDetailPopupDetail::Initialize(std::function<void()> callback) {
    // Each press handler returns whether the amount moved, so the button learns when a limit is
    // reached.
    onBuy = std::move(callback);
    if (press_left) press_left->Initialize([this] { return OnClickMinusAmount(); });
    if (press_right) press_right->Initialize([this] { return OnClickPlusAmount(); });
}

void UICardBoxDetailPopupDetail::Open(const CardBoxContentItem& box, const MonsterInfo& monster) {
    const Player* player = Player::localPlayer.get();
    if (!player) return;
    // Whole purchases only: 17 boxes at a price of 5 give 3. The result is capped before the cast
    // so that a very large holding cannot wrap to a negative amount.
    const int64_t most = BoxesHeld(*player, box) / CardBoxContentItem::GetCardPrice(monster.grade);
    maxAmount = static_cast<int32_t>(std::min<int64_t>(most, INT32_MAX));
    if (maxAmount < 1) {
        ShowTerm("UIConst_Common_1");
        return;
    }
    // Kept as plain pointers, so the box and the monster must outlive the page. They are set only
    // once a purchase is affordable; a refused Open leaves the earlier choice in place.
    cardBoxItem = &box;
    monsterInfo = &monster;
    if (panel) panel->SetActive(true);
    widgets::SetText(txt_name, monster.GetCardName());
    widgets::ShowSprite(img_priceIcon.get(), box.GetSmallIcon());
    amount = 1;
    RefreshAmount(1);
}

void UICardBoxDetailPopupDetail::Close() {
    if (panel) panel->SetActive(false);
}

bool UICardBoxDetailPopupDetail::IsShow() const { return panel && panel->activeSelf(); }

// Only redraws the texts; the callers store the amount. The price is multiplied as a double so
// that a large amount does not overflow an int.
void UICardBoxDetailPopupDetail::RefreshAmount(int32_t n) {
    widgets::SetText(txt_amount, engine::Format("{0} / {1}", n, maxAmount));
    if (monsterInfo)
        widgets::SetText(txt_price, NumberText::Format(static_cast<double>(n) *
                                                       CardBoxContentItem::GetCardPrice(monsterInfo->grade)));
}

// With maxAmount 3 the amount goes 1, 2, 3 and then stays, returning false without a redraw.
bool UICardBoxDetailPopupDetail::OnClickPlusAmount() {
    const int32_t next = std::max(1, std::min(amount + 1, maxAmount));
    const bool changed = next != amount;
    amount = next;
    if (changed) RefreshAmount(next);
    return changed;
}

bool UICardBoxDetailPopupDetail::OnClickMinusAmount() {
    const int32_t next = std::max(amount - 1, 1);
    const bool changed = next != amount;
    amount = next;
    if (changed) RefreshAmount(next);
    return changed;
}

void UICardBoxDetailPopupDetail::OnClickBuy() {
    Player* player = Player::localPlayer.get();
    if (!player || !cardBoxItem || !monsterInfo) return;
    // The purchase has to stand before the callback test, or a page without a callback would never
    // buy. The list is refreshed only on success, while the page closes either way.
    if (player->UseCardBox(*cardBoxItem, *monsterInfo, amount) && onBuy) onBuy();
    Close();
}

void UICardBoxDetailPopupDetail::OnClickItemDetail() {
    if (monsterInfo) OpenCardView(*monsterInfo);
}

// ---- row ----

void UICardBoxDetailPopupSlot::SetClickDetailSlotDelegate(const MonsterInfo& monster,
                                                          std::function<void(const MonsterInfo&)> cardInfo,
                                                          std::function<void(const MonsterInfo&)> detail) {
    // Replaces the monster and both callbacks together, so a row reused for another monster does
    // not act on its former one.
    monsterInfo = &monster;
    onClickCardInfo = std::move(cardInfo);
    onClickDetailSlot = std::move(detail);
}

void UICardBoxDetailPopupSlot::OnClickCardInfo() {
    if (onClickCardInfo && monsterInfo) onClickCardInfo(*monsterInfo);
}

void UICardBoxDetailPopupSlot::OnClickDetailSlot() {
    if (onClickDetailSlot && monsterInfo) onClickDetailSlot(*monsterInfo);
}

// ---- popup ----

void UICardBoxDetailPopup::Initialize() {
    // The callback holds a Ref and tests it instead of capturing a bare this, so it does nothing
    // once the popup is gone.
    engine::Ref<UICardBoxDetailPopup> self(this);
    if (detailPopup)
        detailPopup->Initialize([self] {
            if (self) self->OnClickBuyItem();
        });
}

void UICardBoxDetailPopup::Open(const CardBoxContentItem* box) {
    if (!box) return;
    if (panel) panel->SetActive(true);
    // Must be set before the refresh, which reads it. Close leaves it set.
    currentItem = box;
    RefreshCardList();
}

void UICardBoxDetailPopup::Close() {
    if (panel) panel->SetActive(false);
}

bool UICardBoxDetailPopup::IsShow() const { return panel && panel->activeSelf(); }

// Runs after a successful purchase, while the detail page is still open, to update the counts and
// the rows' covers.
void UICardBoxDetailPopup::OnClickBuyItem() { RefreshCardList(); }

// Rebuilds the whole list from the player's current holdings; without a local player or a chosen
// box it leaves everything as it was.
void UICardBoxDetailPopup::RefreshCardList() {
    const Player* player = Player::localPlayer.get();
    if (!player || !currentItem) return;
    const int64_t held = BoxesHeld(*player, *currentItem);
    widgets::SetText(txt_name, currentItem->GetName());
    widgets::ShowSprite(img_icon.get(), currentItem->image);
    const std::vector<const MonsterInfo*> monsters = currentItem->GetMonsterInfos();
    // Matches the number of rows to the monsters first, so that the loop can pair them by index.
    UIUtility::SetChildCount(originalSlot ? originalSlot->gameObject() : nullptr, static_cast<int>(monsters.size()),
                             content.get());
    engine::Ref<UICardBoxDetailPopup> self(this);
    for (size_t i = 0; i < monsters.size() && content; ++i) {
        // Stops if there are fewer rows than monsters, for example when no template row is set.
        if (static_cast<int>(i) >= content->childCount()) break;
        engine::GameObject* child = content->GetChild(static_cast<int>(i))->gameObject();
        auto* row = child->GetComponent<UICardBoxDetailPopupSlot>();
        if (!row) continue;
        BindRow(*row);
        child->SetActive(true);
        const MonsterInfo& m = *monsters[i];
        widgets::SetText(row->txt_cardName, m.GetCardName());
        widgets::ShowSprite(row->img_amount.get(), currentItem->GetSmallIcon());
        const int32_t price = CardBoxContentItem::GetCardPrice(m.grade);
        // The colour tag opens after the slash, so only the price is coloured: 3 boxes against a
        // price of 5 show it in red, 5 against 5 in green.
        widgets::SetText(
            row->txt_amount,
            engine::Format("{0} / {1}{2}</color>", held,
                           held < price ? ColorUtils::redColorString : ColorUtils::greenColorString, price));
        // Shown for monsters the player has no record of, the same test by which OnClickCardInfo
        // refuses the card view.
        if (row->obj_diable) row->obj_diable->SetActive(player->FindSummonSlot(m.intKey) == nullptr);
        row->SetClickDetailSlotDelegate(
            m,
            [self](const MonsterInfo& monster) {
                if (self) self->OnClickCardInfo(monster);
            },
            [self](const MonsterInfo& monster) {
                if (self) self->OnClickUse(monster);
            });
    }
}

void UICardBoxDetailPopup::OnClickCardInfo(const MonsterInfo& monster) {
    const Player* player = Player::localPlayer.get();
    if (!player) return;
    if (player->FindSummonSlot(monster.intKey))
        OpenCardView(monster);
    else
        ShowTerm("UIConst_CraftPopup_10");
}

// Ownership is not asked here, unlike for the card view: enough boxes for one copy are all it
// takes to open the detail page.
void UICardBoxDetailPopup::OnClickUse(const MonsterInfo& monster) {
    const Player* player = Player::localPlayer.get();
    if (!player || !currentItem) return;
    if (BoxesHeld(*player, *currentItem) >= CardBoxContentItem::GetCardPrice(monster.grade)) {
        if (detailPopup) detailPopup->Open(*currentItem, monster);
    } else {
        ShowTerm("UIConst_Common_1");
    }
}

}  // namespace game
