/*
 * Runs a trading window whose goods come from a numbered shop, a pedlar or the player's own
 * sellable items. Opening it sets the source and calls OnRefresh, which fetches the list and fills
 * one row per entry. A clicked row passes back its position, and OnClickSlot looks the entry up
 * again and opens the amount popup. After a successful trade the popup reports position and amount
 * to OnClickBuyItem, which updates a pedlar's stock and redraws. Initialize must run first, as it
 * connects the popup to the window.
 */
#include "game/shop/ui/ui_npc_shop.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/math.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_contents_resource.hpp"
#include "game/town/npc.hpp"
#include "game/town/pedlar.hpp"
#include "game/ui/press_button.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

namespace {

// Does nothing when there is no message instance, so callers need not test for one.
void ShowTerm(const char* term) {
    if (UISystemMessage* messages = UISystemMessage::Instance())
        messages->CreateMessagePopup(GameUtil::GetLocalizedText(term));
}

// Returns -1 for a currency not handled here. Both callers test for a negative balance, so such
// goods show as unaffordable and cannot be bought.
double Balance(const Player& player, int32_t currency) {
    switch (currency) {
        case ScriptableContents::GoldIndex:
            return player.gold;
        case ScriptableContents::RubyIndex:
            return static_cast<double>(player.ruby);
        case ScriptableContents::GemIndex:
            return static_cast<double>(player.gem());
        default:
            return -1;
    }
}

}  // namespace

void UINpcShop_Slot::SetSlot(const Player& player, const NpcShopItem& item, int32_t index, bool isBuyTab,
                             std::function<void(int32_t)> handler) {
    widgets::Show(gameObject(), true);
    // The row keeps its position in the list, not the item, and hands that number to the handler
    // on a click.
    slotIndex = index;
    onClick = std::move(handler);
    itemInfo = item.itemInfo;
    if (itemInfo) {
        widgets::ShowSprite(img_icon.get(), itemInfo->image);
        if (txt_name) txt_name->SetText(itemInfo->GetName());
    }
    if (txt_amount) txt_amount->SetText(item.IsUnlimited() ? "" : std::to_string(item.stock));
    if (const ContentInfo* currency = ScriptableContents::GetContentInfo(item.currencyIndex))
        widgets::ShowSprite(img_price.get(), currency->image);
    const double balance = Balance(player, item.currencyIndex);
    // This only picks the price colour: a price of 500 takes the first colour with a balance of
    // 500 and the second with 300. The row stays clickable, and the popup works out its own limit.
    const bool affordable = balance >= 0 && item.price <= balance;
    if (txt_price)
        txt_price->SetText(std::string(affordable ? "<color=#FFBB00>" : "<color=#E5867F>") +
                           NumberText::Format(item.price) + "</Color>");
    if (txt_button)
        txt_button->SetText(GameUtil::GetLocalizedText(isBuyTab ? "UIConst_NPCShop_06" : "UIConst_NPCShop_07"));
    widgets::Show(obj_soldOut.get(), item.stock < 1);
    // This overlay is built with every row and switched off each time the row is filled.
    widgets::Show(obj_undetect.get(), false);
}

void UINpcShop_Slot::OnClickSelect() {
    if (onClick) onClick(slotIndex);
}

// Connects the popup to its owner and gives the two press buttons their actions. Until this has
// run, a trade is not reported and the plus and minus buttons have no action from here.
void UINpcShop_BuyPopup::Initialize(std::function<void(int32_t, int32_t)> handler) {
    onBuy = std::move(handler);
    if (press_left) press_left->Initialize([this] { return OnClickMinusAmount(); });
    if (press_right) press_right->Initialize([this] { return OnClickPlusAmount(); });
}

// Works out the largest amount that can be traded before showing anything, and refuses with a
// message when that is below one. Buying is limited by balance and stock, selling by what the
// player holds.
void UINpcShop_BuyPopup::Open(bool buy, int32_t index, const NpcShopItem& item) {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    isBuy = buy;
    if (txt_title) txt_title->SetText(GameUtil::GetLocalizedText(buy ? "UIConst_NPCShop_03" : "UIConst_NPCShop_08"));
    if (txt_priceButton)
        txt_priceButton->SetText(GameUtil::GetLocalizedText(buy ? "UIConst_NPCShop_02" : "UIConst_NPCShop_09"));
    if (buy) {
        const double balance = Balance(*player, item.currencyIndex);
        // In double, clamped to [0, stock] before the conversion, so no balance or price can overflow it.
        double units = balance < 0 || !(item.price > 0) ? 0.0 : std::floor(balance / item.price);
        // Written as a negation because NaN fails every ordered comparison, so this form catches
        // NaN as well as negative values.
        if (!(units >= 0)) units = 0;
        // A negative stock is treated as 0, so it cannot make the limit negative.
        units = std::min(units, static_cast<double>(std::max(item.stock, 0)));
        maxAmount = engine::SaturateToInt32(units);
    } else {
        // The held amount is looked up by the item's kind and key. Without item info there is
        // nothing to look up, and the limit of 0 leads to the refusal below.
        maxAmount = item.itemInfo ? engine::SaturateToInt32(static_cast<double>(
                                        player->GetItemAmount(item.itemInfo->GetItemType(), item.itemInfo->intKey)))
                                  : 0;
    }
    if (maxAmount < 1) {
        ShowTerm("UIConst_Common_1");
        return;
    }
    slotIndex = index;
    // The caller's item lives in a list local to OnClickSlot, so the popup keeps its own copy for
    // the amount text and the trade.
    shopItem = item;
    widgets::Show(panel.get(), true);
    if (item.itemInfo) {
        if (txt_name) txt_name->SetText(item.itemInfo->GetName());
        widgets::ShowSprite(img_icon.get(), item.itemInfo->image);
        if (txt_desc) txt_desc->SetText(item.itemInfo->GetDescription());
    }
    if (const ContentInfo* currency = ScriptableContents::GetContentInfo(item.currencyIndex))
        widgets::ShowSprite(img_priceIcon.get(), currency->image);
    // One is a valid start, since a limit below 1 has already returned.
    amount = 1;
    RefreshAmount(1);
}

// The second number is the stock, not the tradable limit. With 10 in stock and money for 3, the
// text runs from 1 / 10 to 3 / 10 and the plus button stops there. The price shown is the total,
// so 3 units at 250 show 750.
void UINpcShop_BuyPopup::RefreshAmount(int32_t n) {
    if (txt_amount)
        txt_amount->SetText(shopItem.IsUnlimited() ? std::to_string(n)
                                                   : engine::Format("{0} / {1}", n, shopItem.stock));
    if (txt_price) txt_price->SetText(NumberText::Format(shopItem.price * n));
}

// Returns whether the amount changed. At the lower bound of 1 it returns false and leaves the
// labels alone.
bool UINpcShop_BuyPopup::OnClickMinusAmount() {
    const int32_t next = std::max(amount - 1, 1);
    if (next == amount) return false;
    amount = next;
    RefreshAmount(amount);
    return true;
}

bool UINpcShop_BuyPopup::OnClickPlusAmount() {
    // The outer max is applied last, so the amount stays at least 1 whatever maxAmount holds.
    const int32_t next = std::max(std::min(amount + 1, maxAmount), 1);
    if (next == amount) return false;
    amount = next;
    RefreshAmount(amount);
    return true;
}

void UINpcShop_BuyPopup::OnClickBuy() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const bool done = isBuy ? player->BuyNPCShopItem(shopItem, amount) : player->SellNPCShopItem(shopItem, amount);
    // The owner hears only of trades that the player object reported as done. The popup closes
    // either way, so a failed trade also ends here.
    if (done && onBuy) onBuy(slotIndex, amount);
    Close();
}

void UINpcShop_BuyPopup::Close() { widgets::Show(panel.get(), false); }

// The panel's own active state is the record of being open, so there is no separate flag to keep
// in step.
bool UINpcShop_BuyPopup::IsShow() const { return panel && panel->activeSelf(); }

UINpcShop_BuyPopup* UINpcShop_BuyPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UINpcShop_BuyPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UINpcShop_BuyPopup>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    popup->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {600, 620}, {0, 0}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    popup->txt_title = shop_ui::Label(f, "txt_title", "", 30, {0.5f, 1}, {500, 56}, {0, -12}, shop_ui::kOnColor);
    shop_ui::Press(f, "btn_close", "X", {1, 1}, {64, 56}, {-10, -12}, [popup] { popup->Close(); });
    popup->img_icon = widgets::Icon(f, "img_icon", {0.5f, 1}, {110, 110}, {0, -80});
    popup->txt_name = shop_ui::Label(f, "txt_name", "", 26, {0.5f, 1}, {540, 44}, {0, -200});
    popup->txt_desc = shop_ui::Label(f, "txt_desc", "", 20, {0.5f, 1}, {540, 80}, {0, -250}, {0.8f, 0.8f, 0.8f, 1});
    // No click action is given to this button or to the plus button. Their work runs through the
    // UIPressButton added to each, which gets its action in Initialize.
    engine::ui::Button* minus = shop_ui::Press(f, "press_left", "-", {0.5f, 0.5f}, {80, 70}, {-170, -70}, nullptr);
    popup->press_left = minus->gameObject()->AddComponent<UIPressButton>();
    engine::ui::Button* plus = shop_ui::Press(f, "press_right", "+", {0.5f, 0.5f}, {80, 70}, {170, -70}, nullptr);
    popup->press_right = plus->gameObject()->AddComponent<UIPressButton>();
    popup->txt_amount = shop_ui::Label(f, "txt_amount", "1", 30, {0.5f, 0.5f}, {240, 60}, {0, -70});
    engine::ui::Button* trade =
        shop_ui::Press(f, "btn_buy", "", {0.5f, 0}, {340, 100}, {0, 30}, [popup] { popup->OnClickBuy(); });
    popup->txt_priceButton = widgets::ButtonLabel(trade);
    // The caption moves to the top of the button to leave room for the currency icon and the price
    // below it.
    if (popup->txt_priceButton)
        Controls::Place(popup->txt_priceButton->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {320, 44}, {0, -4});
    popup->img_priceIcon = widgets::Icon(trade->transform(), "img_priceIcon", {0, 0}, {36, 36}, {40, 10});
    popup->txt_price = shop_ui::Label(trade->transform(), "txt_price", "", 24, {0.5f, 0}, {200, 44}, {20, 6});
    panel->SetActive(false);
    return popup;
}

void UINpcShop::Initialize() {
    if (buyPopup) buyPopup->Initialize([this](int32_t index, int32_t n) { OnClickBuyItem(index, n); });
    // The resource display gets a way to ask whether this window is open, instead of a copy of the
    // flag that would go stale.
    if (contentsResource) contentsResource->InitializeObserver([this] { return IsShow(); });
}

void UINpcShop::Open(int32_t index) {
    if (!Player::localPlayer) return;
    widgets::Show(panel.get(), true);
    isShow = true;
    // Pedlar state from an earlier visit has to be cleared before OnRefresh, because
    // GetCurrentItemList looks at isPedlarShop first and would ignore the shop index.
    isPedlarShop = false;
    pedlar = nullptr;
    shopIndex = index;
    isBuyTab = true;
    OnRefresh();
    if (contentsResource) contentsResource->Open(1);
}

void UINpcShop::Open(Pedlar* shown) {
    if (!Player::localPlayer) return;
    // A null pedlar gives a message and leaves the window's state as it was.
    if (!shown) {
        ShowTerm("UIConst_NPCShop_15");
        return;
    }
    widgets::Show(panel.get(), true);
    pedlar = shown;
    isShow = true;
    isPedlarShop = true;
    isBuyTab = true;
    OnRefresh();
    if (contentsResource) contentsResource->Open(1);
}

void UINpcShop::DespawnPedlarShop(Pedlar* going) {
    // Closes only if the pedlar that is leaving is the one on display; another pedlar's departure,
    // or one while the window is closed, changes nothing.
    if (!isShow || !isPedlarShop || pedlar.get() != going) return;
    ShowTerm("UIConst_NPCShop_15");
    Close();
}

void UINpcShop::OpenForNpc(const std::vector<int32_t>& jobValues) {
    // Only the first value is used, as the shop index. An empty list opens shop 0.
    if (auto* npcShop = ShopScreens::Get().npcShop.get()) npcShop->Open(jobValues.empty() ? 0 : jobValues.front());
}

void UINpcShop::OnClickTab(int32_t tab) {
    // Tab 0 buys and any other number sells. For a pedlar, OnRefresh turns the choice back to
    // buying.
    isBuyTab = tab == 0;
    OnRefresh();
}

void UINpcShop::OnRefresh() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    // This correction comes before the tab highlights and the list lookup, so both already see the
    // buy tab.
    if (isPedlarShop && !isBuyTab) {
        // Pedlars only sell.
        ShowTerm("UIConst_NPCShop_14");
        isBuyTab = true;
    }
    if (tabInfos.size() >= 2) {
        tabInfos[0].SetSelected(isBuyTab);
        tabInfos[1].SetSelected(!isBuyTab);
    }
    std::vector<NpcShopItem> list = GetCurrentItemList();
    if (list.empty()) {
        // Rows from an earlier list are not removed here. Hiding their container takes them off
        // the screen until a list with entries comes.
        widgets::Show(obj_hasItem.get(), false);
        widgets::Show(obj_emptyItem.get(), true);
        if (txt_empty)
            txt_empty->SetText(GameUtil::GetLocalizedText(isBuyTab ? "UIConst_NPCShop_10" : "UIConst_NPCShop_11"));
        return;
    }
    widgets::Show(obj_hasItem.get(), true);
    widgets::Show(obj_emptyItem.get(), false);
    // The function passed in builds the widgets of one row. Texts, icons and prices stay blank
    // there, because SetSlot fills them on every refresh.
    auto rows = shop_ui::EnsureRows<UINpcShop_Slot>(content.get(), list.size(), [](engine::Transform* parent) {
        engine::GameObject* row =
            shop_ui::Box(parent, "UINpcShop_Slot", {0.5f, 1}, {640, 96}, {0, 0}, shop_ui::kSlotColor);
        auto* slot = row->AddComponent<UINpcShop_Slot>();
        engine::Transform* s = row->transform();
        slot->img_icon = widgets::Icon(s, "img_icon", {0, 0.5f}, {80, 80}, {15, 0});
        slot->txt_name = shop_ui::NameLabel(s, 24, 16, {0, 1}, {280, 44}, {110, -8});
        slot->txt_amount = shop_ui::Label(s, "txt_amount", "", 20, {0, 0}, {280, 36}, {110, 8});
        engine::ui::Button* select =
            shop_ui::Press(s, "btn_select", "", {1, 0.5f}, {200, 84}, {-15, 0}, [slot] { slot->OnClickSelect(); });
        slot->txt_button = widgets::ButtonLabel(select);
        if (slot->txt_button)
            Controls::Place(slot->txt_button->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {190, 40}, {0, -2});
        slot->img_price = widgets::Icon(select->transform(), "img_price", {0, 0}, {32, 32}, {14, 8});
        slot->txt_price = shop_ui::Label(select->transform(), "txt_price", "", 22, {0.5f, 0}, {150, 40}, {16, 4});
        slot->obj_soldOut = shop_ui::Box(s, "obj_soldOut", {0.5f, 0.5f}, {640, 110}, {0, 0}, {0, 0, 0, 0.6f});
        // The shade is kept from catching clicks, so a sold-out row can still be pressed. For a
        // purchase the popup then finds a limit of 0 and answers with its message.
        slot->obj_soldOut->GetComponent<engine::ui::Image>()->raycastTarget = false;
        slot->obj_undetect = shop_ui::Box(s, "obj_undetect", {0.5f, 0.5f}, {640, 110}, {0, 0}, {0, 0, 0, 0.8f});
        return slot;
    });
    // list is indexed by row position, so EnsureRows must not return more rows than the size it
    // was given.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (auto* rt = rows[i]->GetComponent<engine::ui::RectTransform>())
            rt->SetAnchoredPosition({0, -static_cast<float>(i) * 100.0f});
        rows[i]->SetSlot(*player, list[i], static_cast<int32_t>(i), isBuyTab,
                         [this](int32_t index) { OnClickSlot(index); });
    }
}

std::vector<NpcShopItem> UINpcShop::GetCurrentItemList() const {
    // The pedlar case is decided first, whatever the tab. If the pedlar reference has become null
    // the list is empty, and OnRefresh shows its empty text.
    if (isPedlarShop) return pedlar ? pedlar->GetItemList() : std::vector<NpcShopItem>{};
    if (isBuyTab) return Npc::GetShopItemList(shopIndex);
    Player* player = Player::localPlayer.get();
    return player ? player->GetSellItemList() : std::vector<NpcShopItem>{};
}

void UINpcShop::OnClickSlot(int32_t index) {
    // The list is fetched anew, as it may have changed since the rows were drawn. The bounds test
    // drops a click whose position no longer exists.
    std::vector<NpcShopItem> list = GetCurrentItemList();
    if (index >= 0 && static_cast<size_t>(index) < list.size() && buyPopup)
        buyPopup->Open(isBuyTab, index, list[static_cast<size_t>(index)]);
}

void UINpcShop::OnClickBuyItem(int32_t index, int32_t amount) {
    if (isPedlarShop) {
        if (!pedlar) return;
        // The pedlar's list is updated before OnRefresh below reads it, so the redrawn rows show
        // the result of the trade. A numbered shop needs no such step here.
        pedlar->SetItemList(index, amount);
    }
    if (contentsResource) contentsResource->RestartTween();
    OnRefresh();
}

void UINpcShop::Close() {
    widgets::Show(panel.get(), false);
    // The pedlar and tab fields keep their values. With this flag down, DespawnPedlarShop ignores
    // them, and either Open sets them again.
    isShow = false;
}

UINpcShop* UINpcShop::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UINpcShop", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* shop = root->AddComponent<UINpcShop>();
    engine::GameObject* panel = shop_ui::Fill(root->transform(), "panel", shop_ui::kDimColor);
    shop->panel = panel;
    engine::GameObject* frame =
        shop_ui::Box(panel->transform(), "frame", {0.5f, 0.5f}, {680, 1000}, {0, 0}, shop_ui::kPanelColor);
    engine::Transform* f = frame->transform();
    shop_ui::Label(f, "txt_title", GameUtil::GetLocalizedText("UIConst_NPCShop_01"), 32, {0.5f, 1}, {400, 56}, {0, -12},
                   shop_ui::kOnColor);
    shop_ui::Press(f, "btn_close", "X", {1, 1}, {64, 56}, {-10, -12}, [shop] { shop->Close(); });
    const char* tabTerms[2] = {"UIConst_NPCShop_04", "UIConst_NPCShop_05"};
    for (int i = 0; i < 2; ++i) {
        engine::ui::Button* tab =
            shop_ui::Press(f, "tab_" + std::to_string(i), GameUtil::GetLocalizedText(tabTerms[i]), {0, 1}, {200, 60},
                           {20.0f + static_cast<float>(i) * 210.0f, -80}, [shop, i] { shop->OnClickTab(i); });
        TabInfo info;
        info.obj_on = shop_ui::Box(tab->transform(), "obj_on", {0.5f, 0}, {200, 6}, {0, 0}, shop_ui::kOnColor);
        info.obj_off = shop_ui::Box(tab->transform(), "obj_off", {0.5f, 0}, {200, 6}, {0, 0}, shop_ui::kOffColor);
        shop->tabInfos.push_back(info);
    }
    shop->contentsResource = UIContentsResource::Create(f);
    // The gold counter sits beside the tabs.
    Controls::Place(shop->contentsResource->gameObject(), {1, 1}, {1, 1}, {1, 1}, {220, 50}, {-20, -85});
    engine::GameObject* has = Controls::CreateUIObject("obj_hasItem", f);
    Controls::Place(has, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {640, 820}, {0, -160});
    shop->obj_hasItem = has;
    shop->content = has->transform();
    shop->txt_empty = shop_ui::Label(f, "obj_emptyItem", "", 26, {0.5f, 0.5f}, {600, 80}, {0, 0});
    // The empty-list object is the label's own object, so showing or hiding it does the same to
    // the text.
    shop->obj_emptyItem = shop->txt_empty->gameObject();
    shop->buyPopup = UINpcShop_BuyPopup::Create(root->transform());
    panel->SetActive(false);
    return shop;
}

}  // namespace game
