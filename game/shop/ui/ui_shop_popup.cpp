/*
 * Runs the shop popup: tab switching, the three balance texts, and the answers to store purchases.
 * Create builds the window and its pages hidden; Open shows it, opens the current page and sends
 * the balances through the observer hub, which brings them to the text handlers. Purchases follow
 * their own path: OnEnable hooks the store's callbacks, Update steps the store, and a completed
 * order is granted and saved before it is acknowledged. That path does not look at whether the
 * window is shown, but it does need a local player. The pages, tab buttons and tab marks share one
 * index, so their lists must keep the same order.
 */
#include "game/shop/ui/ui_shop_popup.hpp"

#include <fmt/format.h>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/log/log.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/number_text.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/save/local_database.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/shop/ui/shop_ui_build.hpp"
#include "game/shop/ui/ui_shop_gacha.hpp"
#include "game/shop/ui/ui_shop_tabs.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/widget_kit.hpp"
#include "platform/store/purchase_store.hpp"

namespace game {

using engine::ui::Controls;

// Switches the page's whole object, unlike the popup, which hides a child panel and keeps its own
// object active.
void UIShopPopup_base::Close() {
    widgets::Show(gameObject(), false);
    isShow = false;
}

void UIShopPopup_base::Open() {
    widgets::Show(gameObject(), true);
    isShow = true;
}

// Gives the pages a check that asks this popup at call time; the base page stores it in
// shownCheck.
void UIShopPopup::Initialize() {
    for (auto& page : contents)
        if (page) page->Initialize([this] { return IsShow(); });
}

// The balance handlers registered here ignore messages while the popup is hidden, which is why
// Open sends the totals again.
void UIShopPopup::InitializeObserver() {
    for (auto& page : contents)
        if (page) page->InitializeObserver();
    ObserverManager& hub = ObserverManager::Instance();
    hub.AddObserver<GoldMessage>(ObserverCallback(this, &UIShopPopup::OnGoldChanged));
    hub.AddObserver<RubyMessage>(ObserverCallback(this, &UIShopPopup::OnRubyChanged));
    hub.AddObserver<GemMessage>(ObserverCallback(this, &UIShopPopup::OnGemChanged));
}

void UIShopPopup::Open() {
    // Must come first: SelectTab and the balance handlers do nothing useful while isShow is false.
    isShow = true;
    widgets::Show(panel.get(), true);
    // Forced, because the tab equals currentTab here and would otherwise be skipped without
    // opening its page.
    SelectTab(currentTab, true);
    if (Player* player = Player::localPlayer.get()) {
        ObserverManager& hub = ObserverManager::Instance();
        hub.Notify(GoldMessage(player->gold, 0));
        hub.Notify(RubyMessage(player->ruby, 0, false, {}));
        hub.Notify(GemMessage(player->gem(), 0, false, {}));
    }
}

// currentTab is kept, so the next Open returns to the same page.
void UIShopPopup::Close() {
    isShow = false;
    widgets::Show(panel.get(), false);
}

void UIShopPopup::OnClickTab(int32_t tab) {
    if (tab != currentTab) SelectTab(tab, false);
}

// Close runs whether or not the bottom panel was asked first. It only clears a flag and hides the
// panel, so a second call changes nothing.
void UIShopPopup::OnClickClose() {
    if (GameUIManager* ui = GameUIManager::Instance(); ui && PanelScreens::Of(*ui).bottom)
        PanelScreens::Of(*ui).bottom->Close();
    // Without the bottom panel the popup closes itself.
    Close();
}

void UIShopPopup::RefreshTabButtons(int32_t tab) {
    for (size_t i = 0; i < tabOns.size(); ++i) {
        const bool on = static_cast<int32_t>(i) == tab;
        widgets::Show(tabOns[i].get(), on);
        if (i < tabOffs.size()) widgets::Show(tabOffs[i].get(), !on);
    }
}

// Opens the page at the given index and closes all others. While the popup is hidden only the
// marks change; currentTab stays, and the forced call in Open paints the marks for it again.
void UIShopPopup::SelectTab(int32_t tab, bool force) {
    RefreshTabButtons(tab);
    if (!isShow) return;
    if (!force && tab == currentTab) return;
    currentTab = tab;
    for (size_t i = 0; i < contents.size(); ++i) {
        if (!contents[i]) continue;
        if (static_cast<int32_t>(i) == tab)
            contents[i]->Open();
        else
            contents[i]->Close();
    }
}

// Finds the gacha page by its type, so this does not depend on the page's place in contents. An
// empty entry casts to null and is passed over.
void UIShopPopup::OpenGachaResult(const std::vector<Player::GachaResult>& results, EquipType type, int32_t gachaLevel,
                                  int32_t gachaExp) {
    for (auto& page : contents)
        if (auto* gacha = dynamic_cast<UIShopPopup_gacha*>(page.get()))
            gacha->OpenGachaResult(results, type, gachaLevel, gachaExp);
}

void UIShopPopup::OnGoldChanged(const GoldMessage& message) {
    if (isShow && txt_gold) txt_gold->SetText(NumberText::Format(message.total));
}

void UIShopPopup::OnRubyChanged(const RubyMessage& message) {
    if (isShow && txt_ruby) txt_ruby->SetText(std::to_string(message.total));
}

void UIShopPopup::OnGemChanged(const GemMessage& message) {
    if (isShow && txt_gem) txt_gem->SetText(std::to_string(message.total));
}

void UIShopPopup::OnPurchaseCompleted(const platform::StorePurchase& purchase) {
    Player* player = Player::localPlayer.get();
    platform::PurchaseStore* store = platform::PurchaseStore::Instance();
    if (!player) {
        // Left pending: the store reports it again once a character is in play.
        engine::Log::Error("PurchaseCompletedHandler - player is Null");
        return;
    }
    // The store can report an order more than once, for instance when the game stopped between the
    // saved grant and the acknowledgement. The ledger then stops a second reward, and only the
    // acknowledgement is repeated.
    if (PurchaseLedger::IsGranted(purchase.orderId)) {
        engine::Log::Info("Order {} was granted before; the store's report is acknowledged.", purchase.orderId);
        if (store) store->Acknowledge(purchase.orderId);
        return;
    }
    const ShopCashProductID id = Player::IAPConstantsToShopCashProductID(purchase.product.name);
    const ShopCashInfo* found = nullptr;
    if (id == ShopCashProductID::none) {
        engine::Log::Error("shopCashProductID is None - {}", purchase.product.name);
    } else {
        // The catalogue mixes record kinds, so the cast filters out those not sold for money; the
        // first with a matching product id wins.
        for (const auto& record : ScriptableShop::Instance().dictOrder) {
            auto* cash = dynamic_cast<const ShopCashInfo*>(record.get());
            if (cash && cash->productID == id) {
                found = cash;
                break;
            }
        }
        if (!found) engine::Log::Error("ScriptableShopBase is Null - {}", ShopCashProductIDName(id));
    }
    // Read before the grant, which raises TotalPayValue: a player at 0 who buys for 5 would no
    // longer count as a first buyer afterwards.
    const bool firstBuy = player->TotalPayValue < 1;
    // The grant is saved with its order before the store is told, so a crash before that reports it again; a
    // refused save grants nothing and leaves the order with the store, which hands it over at the next start.
    const bool granted = PurchaseLedger::Grant(*player, purchase.orderId, [&] {
        if (!found) return;
        player->TotalPayValue += found->shopPrice;
        if (auto* gem = dynamic_cast<const ShopGemInfo*>(found))
            player->RewardShopGemItem(gem);
        else if (auto* package = dynamic_cast<const ShopPackageInfo*>(found))
            player->RewardShopPackageItem(package);
    });
    // Returns before Acknowledge, since an acknowledged order would not be offered again. The
    // player sees the same message as for a failed purchase.
    if (!granted) {
        OnPurchaseFailed(purchase.product, "the grant of order " + purchase.orderId + " could not be saved");
        return;
    }
    if (found && firstBuy)
        LocalDatabase::AddServerLog("BMUnlock", fmt::format("First_BM_Buy Price: {0}", found->shopPrice));
    if (store) store->Acknowledge(purchase.orderId);
    player->PlayerServerSave();
    ServerTableUtil::InsertPurchaseRecord(purchase.product.storeId, purchase.product.name, purchase.receipt,
                                          purchase.product.priceText);
}

// Serves both the store's own failures and a grant that could not be saved. The reason goes to the
// log; the player is shown the product name.
void UIShopPopup::OnPurchaseFailed(const platform::StoreProduct& product, const std::string& reason) {
    engine::Log::Error("PurchaseFailedHandler - {}", reason);
    if (UISystemMessage* messages = UISystemMessage::Instance())
        messages->CreateMessagePopup(
            engine::Format(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_3"), product.name),
            UISystemMessage::kRed);
}

void UIShopPopup::OnEnable() {
    if (platform::PurchaseStore* store = platform::PurchaseStore::Instance()) {
        // The callbacks outlive this call inside the store, so they hold a Ref and test it before
        // each use instead of capturing this.
        engine::Ref<UIShopPopup> self(this);
        store->onPurchaseCompleted = [self](const platform::StorePurchase& p) {
            if (self) self->OnPurchaseCompleted(p);
        };
        store->onPurchaseFailed = [self](const platform::StoreProduct& p, const std::string& reason) {
            if (self) self->OnPurchaseFailed(p, reason);
        };
    }
}

// Clears the callbacks set in OnEnable, so the store no longer calls into a disabled popup.
void UIShopPopup::OnDisable() {
    engine::Log::Debug("퍼체이스 핸들러 리무브");
    if (platform::PurchaseStore* store = platform::PurchaseStore::Instance()) {
        store->onPurchaseCompleted = nullptr;
        store->onPurchaseFailed = nullptr;
    }
}

void UIShopPopup::Update() {
    platform::PurchaseStore* store = platform::PurchaseStore::Instance();
    // Returning here leaves hadPlayer_ untouched, so a player who appears while there is no store
    // still triggers the redelivery once a store exists.
    if (!store) return;
    const bool hasPlayer = static_cast<bool>(Player::localPlayer);
    // Acts on the change from no player to player, not on each frame with one. This brings back
    // the orders that OnPurchaseCompleted left pending; when the player goes and returns, it fires
    // again.
    if (hasPlayer && !hadPlayer_) store->RedeliverPending();
    hadPlayer_ = hasPlayer;
    store->Update();
}

UIShopPopup* UIShopPopup::Create(engine::Transform* parent) {
    engine::GameObject* root = Controls::CreateUIObject("UIShopPopup", parent);
    Controls::Place(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    auto* popup = root->AddComponent<UIShopPopup>();

    // The window covers the screen above the bottom tab bar.
    engine::GameObject* panel = Controls::CreateUIObject("panel", root->transform());
    // The height shrinks by 130 and the center moves up by 65, so the top edge stays in place and
    // the bottom edge rises by 130.
    Controls::Place(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -130}, {0, 65});
    panel->AddComponent<engine::ui::Image>()->color = shop_ui::kPanelColor;
    popup->panel = panel;
    engine::Transform* p = panel->transform();

    shop_ui::Label(p, "txt_title", GameUtil::GetLocalizedText("UIConst_Shop_01"), 34, {0.5f, 1}, {400, 60}, {0, -10},
                   shop_ui::kOnColor);
    shop_ui::Press(p, "btn_close", "X", {1, 1}, {70, 60}, {-10, -10}, [popup] { popup->OnClickClose(); });

    // Balances: gold, ruby, gem.
    const char* icons[3] = {"sprites/items#gold", "sprites/items#ruby", "sprites/items#gem"};
    // Pointers to the popup's fields, in the order of icons, so the loop below can fill each one.
    // Both arrays must be changed together.
    engine::Ref<engine::ui::Text>* texts[3] = {&popup->txt_gold, &popup->txt_ruby, &popup->txt_gem};
    for (int i = 0; i < 3; ++i) {
        const float x = 20.0f + static_cast<float>(i) * 230.0f;
        engine::GameObject* box =
            shop_ui::Box(p, "balance_" + std::to_string(i), {0, 1}, {220, 50}, {x, -80}, shop_ui::kSlotColor);
        engine::ui::Image* icon = widgets::Icon(box->transform(), "img_icon", {0, 0.5f}, {40, 40}, {6, 0});
        widgets::ShowSprite(icon, SpriteRef{icons[i]});
        *texts[i] = shop_ui::Label(box->transform(), "txt_amount", "0", 24, {1, 0.5f}, {160, 44}, {-8, 0});
    }

    // Tab buttons and pages.
    const char* tabTerms[4] = {"UIConst_Shop_02", "UIConst_Shop_03", "UIConst_Shop_04", "UIConst_Shop_06"};
    // The index i picks the label, the page in contents and the marks. Buttons 170 wide stand 175
    // apart, so they start at 10, 185, 360 and 535.
    for (int i = 0; i < 4; ++i) {
        const float x = 10.0f + static_cast<float>(i) * 175.0f;
        engine::ui::Button* tab = shop_ui::Press(p, "tab_" + std::to_string(i), GameUtil::GetLocalizedText(tabTerms[i]),
                                                 {0, 1}, {170, 60}, {x, -145}, [popup, i] { popup->OnClickTab(i); });
        engine::GameObject* on =
            shop_ui::Box(tab->transform(), "obj_on", {0.5f, 0}, {170, 6}, {0, 0}, shop_ui::kOnColor);
        engine::GameObject* off =
            shop_ui::Box(tab->transform(), "obj_off", {0.5f, 0}, {170, 6}, {0, 0}, shop_ui::kOffColor);
        // The marks lie on top of the button, so they take no pointer hits and leave the clicks to
        // it.
        on->GetComponent<engine::ui::Image>()->raycastTarget = false;
        off->GetComponent<engine::ui::Image>()->raycastTarget = false;
        popup->tabOns.push_back(on);
        popup->tabOffs.push_back(off);
    }
    engine::GameObject* pages = Controls::CreateUIObject("contents", p);
    // Shrinking by 230 and moving down by 105 leaves 220 free at the top, below the tab row that
    // ends at 205, and 10 at the bottom.
    Controls::Place(pages, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -230}, {0, -105});
    engine::Transform* pageArea = pages->transform();
    // The order must match tabTerms, because OnClickTab passes the button's index straight to
    // contents. The gacha and etc tabs also receive root, so they can place objects outside the
    // page area.
    popup->contents.push_back(CreateGachaTab(pageArea, root->transform()));
    popup->contents.push_back(CreateGemTab(pageArea));
    popup->contents.push_back(CreateEtcTab(pageArea, root->transform()));
    popup->contents.push_back(CreatePackageTab(pageArea));
    // Pages are built visible, so all are closed here; Open later shows the current one.
    for (auto& page : popup->contents)
        if (page) page->Close();
    popup->RefreshTabButtons(popup->currentTab);
    // Only the panel is hidden. The root stays active, so Update keeps stepping the store while
    // the shop is closed.
    panel->SetActive(false);
    return popup;
}

}  // namespace game
