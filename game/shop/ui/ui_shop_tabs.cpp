/*
 * Builds the gem, etc and package pages of the shop popup and drives them. CreateGemTab and
 * CreateEtcTab make one slot per catalogue record and store its intKey; Open then looks the
 * records up and fills the slots. Package rows are made during Open instead, from the local
 * player's offers. A click runs from the button to the slot's OnClickSlot, through the handler
 * given in Open to the tab, and on to the purchase check, the buy popup or the detail screen. The
 * first package row also watches for the end of the day and asks for a refill by message.
 */
#include "game/shop/ui/ui_shop_tabs.hpp"

#include <fmt/format.h>

#include <chrono>

#include "engine/core/clock.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/panel/ui/util/ui_utility.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_package_detail.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/ui/widget_kit.hpp"

namespace game {

using engine::ui::Controls;

namespace {

engine::GameObject* MakePage(engine::Transform* parent, const char* name) {
    engine::GameObject* page = Controls::CreateUIObject(name, parent);
    Controls::Place(page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    return page;
}

// Whole seconds, with the fraction dropped. The package countdown treats multiples of 86400 in
// this count as day starts, so it relies on the epoch falling on a UTC midnight.
int64_t UtcSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(engine::Clock::UtcNow().time_since_epoch()).count();
}

// Row builder handed to EnsureRows by the package tab. The labels start blank and the position is
// only a starting value, because Open fills and places each row afterwards.
UIShopPopup_packageItem* BuildPackageItem(engine::Transform* parent) {
    engine::GameObject* row = shop_ui::Box(parent, "packageItem", {0.5f, 1}, {660, 160}, {0, -20}, shop_ui::kSlotColor);
    auto* item = row->AddComponent<UIShopPopup_packageItem>();
    engine::Transform* s = row->transform();
    item->img_icon = widgets::Icon(s, "img_icon", {0, 0.5f}, {100, 100}, {20, 0});
    item->txt_name = shop_ui::NameLabel(s, 26, 16, {0, 1}, {320, 44}, {140, -10});
    item->obj_sale = shop_ui::Box(s, "obj_sale", {0, 0.5f}, {320, 36}, {140, -10}, {0, 0, 0, 0.35f});
    item->txt_sale = shop_ui::Label(item->obj_sale->transform(), "txt_sale", "", 20, {0.5f, 0.5f}, {320, 36}, {0, 0});
    item->txt_time = shop_ui::Label(s, "txt_time", "", 20, {0, 0}, {320, 34}, {140, 10});
    // The handler looks up onClickSlot when the button is pressed, so it can be wired here before
    // Initialize supplies that callback.
    engine::ui::Button* buy =
        shop_ui::Press(s, "btn_buy", "", {1, 0.5f}, {180, 70}, {-20, 0}, [item] { item->OnClickSlot(); });
    item->txt_price = widgets::ButtonLabel(buy);
    return item;
}

}  // namespace

// Gem tab.

void UIShopPopup_gemItem::Initialize(std::function<void(const ShopGemInfo*)> handler) {
    onClick = std::move(handler);
    // A key without a gem record leaves gemInfo null: the slot is hidden and its old texts are not
    // touched.
    gemInfo = ScriptableShop::Instance().Find<ShopGemInfo>(gemInex);
    widgets::Show(gameObject(), gemInfo != nullptr);
    if (!gemInfo) return;
    if (txt_name) txt_name->SetText(gemInfo->GetName());
    widgets::ShowSprite(img_icon.get(), gemInfo->image);
    // gemAmount already includes the bonus, so the base is found by subtraction: an amount of 110
    // with a plusGemDesc of 10 reads 100 + 10. Below 1 there is no bonus line at all.
    const bool bonus = gemInfo->plusGemDesc >= 1;
    widgets::Show(obj_sale.get(), bonus);
    if (bonus && txt_sale)
        txt_sale->SetText(engine::Format("{0} + {1}{2}</color>", gemInfo->gemAmount - gemInfo->plusGemDesc,
                                         UIUtility::HighlightColorTag, gemInfo->plusGemDesc));
    if (txt_price) txt_price->SetText(gemInfo->GetPriceText());
}

void UIShopPopup_gemItem::OnClickSlot() {
    if (onClick) onClick(gemInfo);
}

void UIShopPopup_gem::Open() {
    UIShopPopup_base::Open();
    // Every opening binds the slots again, so they pick up the current catalogue records and a
    // handler that points at this tab.
    for (auto& item : items)
        if (item) item->Initialize([this](const ShopGemInfo* info) { OnClickSlot(info); });
}

// Buys at once if IsPurchaseAuth already holds or there is no purchaseAuth screen. Otherwise that
// screen receives the product together with BuyGemProduct as its callback, and nothing is bought
// from here.
void UIShopPopup_gem::OnClickSlot(const ShopGemInfo* info) {
    if (!info) return;
    if (UIPurchaseAuth::IsPurchaseAuth() || !ShopScreens::Get().purchaseAuth) {
        BuyGemProduct(info);
        return;
    }
    ShopScreens::Get().purchaseAuth->Open(info, [this](const ShopGemInfo* gem) { BuyGemProduct(gem); });
}

// Does nothing when there is no local player. The slots stay as they are, since the purchase is
// left to the player object.
void UIShopPopup_gem::BuyGemProduct(const ShopGemInfo* info) {
    if (Player* player = Player::localPlayer.get()) player->BuyProduct(info);
}

UIShopPopup_gem* CreateGemTab(engine::Transform* parent) {
    engine::GameObject* page = MakePage(parent, "UIShopPopup_gem");
    auto* tab = page->AddComponent<UIShopPopup_gem>();
    const auto& gems = ScriptableShop::Instance().shopGemInfos;
    for (size_t i = 0; i < gems.size(); ++i) {
        // Two columns, filled left to right. Slot 3 lands at x 170, y -270: the second column of
        // the second row. Slots of 320 by 230 on steps of 340 by 250 leave gaps of 20 both ways.
        const float x = i % 2 == 0 ? -170.0f : 170.0f;
        const float y = -20.0f - static_cast<float>(i / 2) * 250.0f;
        engine::GameObject* slot = shop_ui::Box(page->transform(), "gemItem_" + std::to_string(i), {0.5f, 1},
                                                {320, 230}, {x, y}, shop_ui::kSlotColor);
        auto* item = slot->AddComponent<UIShopPopup_gemItem>();
        item->gemInex = gems[i]->intKey;
        engine::Transform* s = slot->transform();
        item->txt_name = shop_ui::NameLabel(s, 24, 16, {0.5f, 1}, {300, 40}, {0, -8});
        item->img_icon = widgets::Icon(s, "img_icon", {0.5f, 0.5f}, {80, 80}, {0, 20});
        item->obj_sale = shop_ui::Box(s, "obj_sale", {0.5f, 0.5f}, {260, 34}, {0, -42}, {0, 0, 0, 0.4f});
        // The label is a child of the sale box, so hiding obj_sale in Initialize hides the text
        // with it.
        item->txt_sale =
            shop_ui::Label(item->obj_sale->transform(), "txt_sale", "", 22, {0.5f, 0.5f}, {260, 34}, {0, 0});
        engine::ui::Button* buy =
            shop_ui::Press(s, "btn_buy", "", {0.5f, 0}, {280, 50}, {0, 10}, [item] { item->OnClickSlot(); });
        item->txt_price = widgets::ButtonLabel(buy);
        tab->items.push_back(item);
    }
    return tab;
}

// Etc tab.

void UIShopPopup_etcItem::Initialize(int32_t position, std::function<void(int32_t)> handler) {
    // The click reports this position, the slot's place in the tab's items, and not the catalogue
    // key.
    slotIndex = position;
    onClick = std::move(handler);
    const auto* info = ScriptableShop::Instance().Find<ShopEtcInfo>(infoIntKey);
    widgets::Show(gameObject(), info != nullptr);
    if (!info) return;
    if (txt_name) txt_name->SetText(info->GetName());
    // The record's own image comes first, then the image of the item it sells. With neither, the
    // icon is left as it was.
    if (info->image) {
        widgets::ShowSprite(img_icon.get(), info->image);
    } else if (ItemInfoPtr goods = info->itemInfo.itemInfo()) {
        widgets::ShowSprite(img_icon.get(), goods->image);
    }
    if (txt_price) txt_price->SetText(std::to_string(info->shopPrice));
    // An unknown price type leaves the currency icon alone; the tab's OnClickSlot also refuses to
    // open the buy popup for such a record.
    if (const ContentInfo* currency = ScriptableContents::GetContentInfo(info->priceType))
        widgets::ShowSprite(img_price.get(), currency->image);
}

void UIShopPopup_etcItem::OnClickSlot() {
    if (onClick) onClick(slotIndex);
}

void UIShopPopup_etc::Initialize(ShownCheck check) {
    UIShopPopup_base::Initialize(std::move(check));
    // Wires the popup's confirm callback once, so rubyPopup must be set by then; CreateEtcTab does
    // this before it returns the tab.
    if (rubyPopup) rubyPopup->Initialize([this](int32_t position, int32_t n) { OnClickBuyItem(position, n); });
}

void UIShopPopup_etc::Open() {
    UIShopPopup_base::Open();
    // The popup hangs under its own root, not under this page, so one left open from an earlier
    // visit has to be closed explicitly.
    if (rubyPopup) rubyPopup->Close();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i])
            items[i]->Initialize(static_cast<int32_t>(i), [this](int32_t position) { OnClickSlot(position); });
}

void UIShopPopup_etc::OnClickSlot(int32_t position) {
    // The position is an index into items, so it is checked for range and for an empty reference
    // before use.
    if (position < 0 || static_cast<size_t>(position) >= items.size() || !items[static_cast<size_t>(position)]) return;
    auto record = ScriptableShop::Instance().GetShopInfoShared(items[static_cast<size_t>(position)]->infoIntKey);
    // The cast turns away a key that belongs to another kind of shop record. The shared pointer
    // then goes into the popup's line, which keeps the record alive as long as the line does.
    auto etc = std::dynamic_pointer_cast<const ShopEtcInfo>(record);
    if (!etc) return;
    if (!ScriptableContents::GetContentInfo(etc->priceType)) return;
    // The buy popup works on NPC shop lines, so the record is presented as one, with its own price
    // and currency and no stock limit.
    NpcShopItem line;
    line.itemInfo = etc;
    line.stock = NpcShopItem::UnlimitedStock;
    line.price = etc->shopPrice;
    line.currencyIndex = etc->priceType;
    if (rubyPopup) rubyPopup->Open(true, position, line);
}

// The tab is not refreshed after a purchase; the balances follow through their messages.
void UIShopPopup_etc::OnClickBuyItem(int32_t, int32_t) {}

UIShopPopup_etc* CreateEtcTab(engine::Transform* parent, engine::Transform* popupRoot) {
    engine::GameObject* page = MakePage(parent, "UIShopPopup_etc");
    auto* tab = page->AddComponent<UIShopPopup_etc>();
    const auto& etcs = ScriptableShop::Instance().shopEtcInfos;
    for (size_t i = 0; i < etcs.size(); ++i) {
        // A single column on a step of 150, so slots 140 high stay 10 apart; slot 2 sits at y
        // -320.
        const float y = -20.0f - static_cast<float>(i) * 150.0f;
        engine::GameObject* slot = shop_ui::Box(page->transform(), "etcItem_" + std::to_string(i), {0.5f, 1},
                                                {660, 140}, {0, y}, shop_ui::kSlotColor);
        auto* item = slot->AddComponent<UIShopPopup_etcItem>();
        item->infoIntKey = etcs[i]->intKey;
        engine::Transform* s = slot->transform();
        item->img_icon = widgets::Icon(s, "img_icon", {0, 0.5f}, {90, 90}, {20, 0});
        // Two lines fit beside the icon: "Bundle of 10 enchant stones" reads whole.
        item->txt_name = shop_ui::NameLabel(s, 26, 18, {0, 0.5f}, {300, 110}, {130, 0});
        engine::ui::Button* buy =
            shop_ui::Press(s, "btn_buy", "", {1, 0.5f}, {200, 70}, {-20, 0}, [item] { item->OnClickSlot(); });
        item->img_price = widgets::Icon(buy->transform(), "img_price", {0, 0.5f}, {40, 40}, {10, 0});
        item->txt_price = widgets::ButtonLabel(buy);
        tab->items.push_back(item);
    }
    tab->rubyPopup = UINpcShop_BuyPopup::Create(popupRoot);
    return tab;
}

// Package tab.

void UIShopPopup_packageItem::Initialize(const ShopPackageInfo* package, bool first,
                                         std::function<void(const ShopPackageInfo*)> onClick) {
    packageInfo = package;
    isFirstItem = first;
    onClickSlot = std::move(onClick);
    const int64_t now = UtcSeconds();
    // Rounds down to the start of the day: 90000 gives a remainder of 3600 and a start of 86400.
    // Adding 86400 before the second modulo keeps the remainder non-negative for times before the
    // epoch, so -1 gives -86400.
    offerDayStart = now - ((now % 86400) + 86400) % 86400;
    if (!package) return;
    if (txt_name) txt_name->SetText(package->GetName());
    widgets::ShowSprite(img_icon.get(), package->image);
    // Needs offerDayStart, which is why the day is worked out first.
    RefreshTime();
    widgets::Show(obj_sale.get(), package->showSaleDesc);
    if (package->showSaleDesc && txt_sale) txt_sale->SetText(package->GetSaleDescText());
    if (txt_price) txt_price->SetText(package->GetPriceText());
}

// Shows the hours and minutes left until the offers' day ends, or reports that it has ended.
// Called once on filling and then about once a second from Update.
void UIShopPopup_packageItem::RefreshTime() {
    refreshTimer = 0;
    const int64_t remaining = offerDayStart + 86400 - UtcSeconds();
    if (remaining > 0) {
        // With 5430 seconds left this gives 1 hour and 30 minutes, shown as 01 : 30. Leftover
        // seconds are dropped.
        const int64_t hours = (remaining / 3600) % 24;
        const int64_t minutes = (remaining / 60) % 60;
        if (txt_time) txt_time->SetText(fmt::format("{:02} <color=#D5D5D5>:</color> {:02}", hours, minutes));
        return;
    }
    // All rows of one filling run out together, so only the first one sends the message; otherwise
    // the list would be rebuilt once per row. The tab answers by running Open, which gives the
    // rows a new day start.
    if (isFirstItem) ObserverManager::Instance().Notify(PackageShowListMessage());
}

void UIShopPopup_packageItem::OnClickSlot() {
    if (onClickSlot) onClickSlot(packageInfo);
}

void UIShopPopup_packageItem::Update() {
    refreshTimer += engine::Time::deltaTime();
    // The text changes by the minute at most, so one refresh a second is enough. RefreshTime sets
    // the timer back to zero.
    if (refreshTimer >= 1.0f) RefreshTime();
}

void UIShopPopup_package::Open() {
    UIShopPopup_base::Open();
    Player* player = Player::localPlayer.get();
    if (!player) return;
    const int32_t today = GameUtil::GetDaysSince1970();
    std::vector<PackageSlot> offers;
    // Keeps only slots whose State is 0 and whose day number is today's. The slots are copied, so
    // the list below does not depend on the player's own.
    for (const PackageSlot& slot : player->packages)
        if (slot.State == 0 && slot.IptTotalDay == today) offers.push_back(slot);
    widgets::Show(obj_hasItem.get(), !offers.empty());
    widgets::Show(obj_empty.get(), offers.empty());
    // Rows from an earlier filling need no clean-up here: content is the transform of obj_hasItem,
    // which has just been hidden.
    if (offers.empty() || !content) return;
    // Rows and offers are paired by index below, so the returned list must not be longer than
    // offers.
    auto rows = shop_ui::EnsureRows<UIShopPopup_packageItem>(content.get(), offers.size(), BuildPackageItem);
    for (size_t j = 0; j < rows.size(); ++j) {
        // Each row sits below the one before it.
        if (auto* rt = rows[j]->GetComponent<engine::ui::RectTransform>())
            rt->SetAnchoredPosition({0, -20.0f - static_cast<float>(j) * 170.0f});
        // An offer whose index has no package record keeps its place in the column, but its row is
        // hidden and not filled.
        const auto* info = ScriptableShop::Instance().Find<ShopPackageInfo>(offers[j].Index);
        widgets::Show(rows[j]->gameObject(), info != nullptr);
        if (info) rows[j]->Initialize(info, j == 0, [this](const ShopPackageInfo* p) { OnClickSlot(p); });
    }
}

void UIShopPopup_package::InitializeObserver() {
    UIShopPopup_base::InitializeObserver();
    ObserverManager::Instance().AddObserver<PackageShowListMessage>(
        ObserverCallback(this, &UIShopPopup_package::RefreshPackageShowList));
}

void UIShopPopup_package::RefreshPackageShowList(const PackageShowListMessage&) {
    // A hidden tab ignores the message, because its next Open reads the offers afresh anyway.
    if (IsShow()) Open();
}

void UIShopPopup_package::OnClickSlot(const ShopPackageInfo* package) {
    if (auto* packageDetail = ShopScreens::Get().packageDetail.get()) packageDetail->Open(package);
}

UIShopPopup_package* CreatePackageTab(engine::Transform* parent) {
    engine::GameObject* page = MakePage(parent, "UIShopPopup_package");
    auto* tab = page->AddComponent<UIShopPopup_package>();
    engine::GameObject* has = Controls::CreateUIObject("obj_hasItem", page->transform());
    Controls::Place(has, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    // Both widgets fill the same page area, and Open shows exactly one of them once there is a
    // local player.
    tab->obj_hasItem = has;
    tab->content = has->transform();
    tab->obj_empty = shop_ui::Label(page->transform(), "obj_empty", GameUtil::GetLocalizedText("UIConst_Shop_20"), 26,
                                    {0.5f, 0.5f}, {600, 80}, {0, 0})
                         ->gameObject();

    return tab;
}

}  // namespace game
