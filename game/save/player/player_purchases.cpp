/*
 * Sells shop products and decides which packages are on offer. StartPurchase only hands a request
 * to the store; goods arrive through the Reward methods, which RestorePackage runs inside a
 * PurchaseLedger grant tied to the order. Packages share one list of slots: State 1 marks a
 * package as bought, and IptTotalDay holds the day that drives the daily count and the cooldown.
 * RefreshPackageShowList stamps that day on each package it offers, and IsPackageShowable reads it
 * back.
 */
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/math.hpp"
#include "engine/core/method_registry.hpp"
#include "engine/core/random.hpp"
#include "engine/text/format.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/core/player/player.hpp"
#include "game/core/player/player_feedback.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"
#include "game/save/purchase_ledger.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "platform/store/purchase_store.hpp"

namespace game {

using player_detail::ShowText;

namespace {

void ShowRed(const char* term) { ShowSystemMessage(GameUtil::GetLocalizedText(term), SystemMessageSink::kRed); }

}  // namespace

ShopCashProductID Player::IAPConstantsToShopCashProductID(const std::string& storeName) {
    return ShopCashProductFromStoreName(storeName);
}

// An empty result means the product has no store name; StartPurchase and RestorePackage both test
// for that before they ask the store.
std::string Player::GetIAPConstantToProductString(ShopCashProductID id) {
    return std::string(ShopCashProductStoreName(id));
}

// Grants nothing: a request the store accepts simply ends the call here. The checks run from the
// network to the store to the product, so the player reads the message for the first obstacle met.
void Player::StartPurchase(ShopCashProductID id) {
    if (!GameUtil::IsNetworkReachable()) {
        ShowText("UIConst_PurchaseFailed_9");
        return;
    }
    platform::PurchaseStore* store = platform::PurchaseStore::Instance();
    if (store && store->IsInitialized()) {
        const std::string name = GetIAPConstantToProductString(id);
        if (!name.empty() && store->Purchase(name)) return;
        ShowRed("UIConst_PurchaseFailed_4");
        return;
    }
    ShowRed("UIConst_PurchaseFailed_1");
    ShowRed("UIConst_PurchaseFailed_2");
}

void Player::BuyProduct(const ShopGemInfo* info) {
    if (info && isLocalPlayer()) StartPurchase(info->productID);
}

void Player::BuyProduct(const ShopPackageInfo* info) {
    if (info && isLocalPlayer()) StartPurchase(info->productID);
}

// Makes sure the package has a slot before the store is asked, because RestorePackage later
// refuses a package without one. A slot already at State 1 stops the purchase here.
void Player::BuyPackageProduct(const ShopPackageInfo* info) {
    if (!info) {
        ShowText("UIConst_CommonError_1");
        return;
    }
    PackageSlot* slot = GetPackageSlot(info->intKey);
    if (!slot) {
        // Yesterday's day, so that buying does not count against today's offers.
        packages.push_back({info->intKey, GameUtil::GetDaysSince1970() - 1, 0});
        slot = &packages.back();
    }
    if (slot->State == 1) {
        ShowText("UIConst_PurchaseFailed_5");
        return;
    }
    BuyProduct(info);
}

void Player::RewardShopGemItem(const ShopGemInfo* info) {
    if (!info) return;
    player_detail::ShowTextWith("UIConst_PurchaseComplete_1", info->GetName());
    AddGem(info->gemAmount, true, true);
}

// Hands out the contents with gems counted as paid, then marks the package as bought. It does not
// check whether the package was granted before; that is up to the caller, as RestorePackage does.
void Player::RewardShopPackageItem(const ShopPackageInfo* info) {
    if (!info) return;
    player_detail::ShowTextWith("UIConst_PurchaseComplete_1", info->GetName());
    for (const ScriptableItemAndAmount& entry : info->packageSlotItemInfos) {
        ItemInfoPtr item = entry.itemInfo();
        AddItem(item.get(), entry.amount, true, true);
    }
    if (PackageSlot* slot = GetPackageSlot(info->intKey))
        slot->State = 1;
    else
        packages.push_back({info->intKey, 0, 1});
    if (dynamic_cast<const ShopSeasonPassInfo*>(info))
        SeasonPassBuy(info->intKey);
    else
        ObserverManager::Instance().Notify(PackageShowListMessage());
}

// Grants a purchase the store lists as owned, at most once: the slot's State and the ledger's
// record of the order are both checked first. The store is told only after the grant has
// succeeded.
void Player::RestorePackage(const ShopPackageInfo* info) {
    if (!info) return;
    const std::string name = GetIAPConstantToProductString(info->productID);
    if (name.empty()) {
        ShowRed("UIConst_PurchaseFailed_6");
        return;
    }
    platform::PurchaseStore* store = platform::PurchaseStore::Instance();
    PackageSlot* slot = GetPackageSlot(info->intKey);
    // A package already granted is never granted again, whatever the store still lists.
    if (!store || !store->IsOwned(name) || !slot || slot->State == 1) {
        ShowText("UIConst_PurchaseFailed_7");
        return;
    }
    const std::string orderId = store->GetOrderId(name);
    // An order granted before (the game died before the store heard it acknowledged) is never granted again.
    if (PurchaseLedger::IsGranted(orderId)) {
        store->Acknowledge(orderId);
        ShowText("UIConst_PurchaseFailed_7");
        return;
    }
    // Read before the grant, because the grant itself raises TotalPayValue and the first purchase
    // could no longer be recognised.
    const bool firstBuy = TotalPayValue < 1;
    const int32_t key = info->intKey;
    // The grant is saved with its order before the store is told; a refused save grants nothing and the store
    // keeps the purchase for a later restore.
    const bool granted = PurchaseLedger::Grant(*this, orderId, [&] {
        // The slot is looked up again by key instead of through the earlier pointer, which need
        // not be valid any more once the ledger runs this.
        if (PackageSlot* granting = GetPackageSlot(key)) granting->State = 1;
        TotalPayValue += info->shopPrice;
        RewardShopPackageItem(info);
    });
    if (!granted) {
        ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText("UIConst_PurchaseFailed_3"), name),
                          SystemMessageSink::kRed);
        return;
    }
    // Queued before PlayerServerSave below, since queued log texts wait for the next server save.
    if (firstBuy) LocalDatabase::AddServerLog("BMUnlock", fmt::format("First_BM_Buy Price: {0}", info->shopPrice));
    store->Acknowledge(orderId);
    PlayerServerSave();
    ShowText("UIConst_PurchaseComplete_2");
    ServerTableUtil::InsertGameLog("RefundBilling", orderId);
}

// Gives null for a package never offered or bought. The pointer may go stale once packages grows,
// so do not hold it across a push_back.
PackageSlot* Player::GetPackageSlot(int32_t key) {
    for (PackageSlot& slot : packages)
        if (slot.Index == key) return &slot;
    return nullptr;
}

// The method is registered under its name first because InvokeRepeating refers to it by that name.
// The direct call fills the offers at once, and an inactive player gets just that one refresh.
void Player::RefreshPackageRepeatInvoke() {
    engine::MethodRegistry::Register<Player>("RefreshPackageShowList", &Player::RefreshPackageShowList);
    RefreshPackageShowList();
    if (isActiveAndEnabled()) InvokeRepeating("RefreshPackageShowList", packageRefreshSeconds, packageRefreshSeconds);
}

// A package is offered when it is meant for the shop, not yet bought, not already stamped today,
// past its cooldown, and within reach of the player's level and total spending.
bool Player::IsPackageShowable(const ShopPackageInfo& info, int32_t today) const {
    if (!info.IsShowShop) return false;
    const PackageSlot* slot = nullptr;
    for (const PackageSlot& s : packages)
        if (s.Index == info.intKey) {
            slot = &s;
            break;
        }
    if (slot && (slot->State == 1 || slot->IptTotalDay == today)) return false;
    if (level < info.level) return false;
    // The cooldown days must have passed in full: shown on day 100 with a cooldown of 3, it stays
    // hidden through day 103 and returns on day 104. The sum is made in 64 bits so that a large
    // cooldown cannot overflow.
    if (slot && !(static_cast<int64_t>(slot->IptTotalDay) + info.cooldownTime < today)) return false;
    return TotalPayValue >= info.totalPayValue;
}

// Draws by weight within the highest priority that has a candidate; lower priorities get a chance
// only when those above are empty. Null means an empty list or no priority between 0 and highest.
const ShopPackageInfo* Player::PickPackageByPriority(const std::vector<const ShopPackageInfo*>& list, int32_t highest) {
    if (list.empty()) return nullptr;
    for (int32_t p = highest; p >= 0; --p) {
        std::vector<const ShopPackageInfo*> tier;
        int64_t sum = 0;
        for (const ShopPackageInfo* info : list)
            if (info->priority == p) {
                tier.push_back(info);
                sum += info->prob;
            }
        if (tier.empty()) continue;
        // The draw walks down the weights: with weights 30 and 70, a draw of 45 leaves 15 after
        // the first and -55 after the second, so the second is picked.
        int64_t r = engine::Random::Range(0, engine::SaturateToInt32(static_cast<double>(sum)));
        for (const ShopPackageInfo* info : tier) {
            r -= info->prob;
            if (r < 1) return info;
        }
        return tier.back();
    }
    return nullptr;
}

// Fills the open places with new offers. A package bought today still counts towards the daily
// limit but no longer holds a place: with 3 places and 1 open offer, 2 more are drawn.
void Player::RefreshPackageShowList() {
    const int32_t today = GameUtil::GetDaysSince1970();
    int32_t shownToday = 0;
    int32_t openToday = 0;
    for (const PackageSlot& slot : packages) {
        if (slot.IptTotalDay != today) continue;
        ++shownToday;
        if (slot.State != 1) ++openToday;
    }
    if (shownToday >= packageDailyShowLimit) return;
    const int32_t free = packageShowCount - openToday;
    if (free < 1) return;
    bool offered = false;
    int32_t highest = 0;
    for (int32_t n = 0; n < free; ++n) {
        // Rebuilt for each place, because the package just picked now carries today's day and
        // drops out, which keeps it from being offered twice.
        std::vector<const ShopPackageInfo*> showable;
        for (const auto& record : ScriptableShop::Instance().dictOrder) {
            auto* info = dynamic_cast<const ShopPackageInfo*>(record.get());
            if (!info || !IsPackageShowable(*info, today)) continue;
            showable.push_back(info);
            highest = std::max(highest, info->priority);
        }
        const ShopPackageInfo* picked = PickPackageByPriority(showable, highest);
        if (!picked) break;
        PackageSlot* slot = GetPackageSlot(picked->intKey);
        if (!slot) {
            packages.push_back({picked->intKey, today, 0});
        } else {
            slot->IptTotalDay = today;
        }
        offered = true;
    }
    if (offered && isLocalPlayer()) {
        ObserverManager::Instance().Notify(PackageShowListMessage());
        ObserverManager::Instance().Notify(ItemMallPackageMessage());
    }
}

// True while the pass can still be bought, that is, when it has no slot or its State is not 1.
bool Player::IsBMSeasonPass(int32_t index) const {
    for (const SeasonPassSlot& slot : seasonPassList)
        if (slot.IntKey == index) return slot.State != 1;
    return true;
}

// Marks the pass as bought, raising an existing slot in place or adding one. A pass already bought
// only shows a text, and the slot message is sent only if the shop still has a record of the pass.
void Player::SeasonPassBuy(int32_t index) {
    if (!IsBMSeasonPass(index)) {
        ShowText("UIConst_Shop_25");
        return;
    }
    SeasonPassSlot* slot = nullptr;
    for (SeasonPassSlot& s : seasonPassList)
        if (s.IntKey == index) slot = &s;
    if (!slot) {
        seasonPassList.push_back({});
        slot = &seasonPassList.back();
        slot->IntKey = index;
    }
    slot->State = 1;
    if (!isLocalPlayer()) return;
    if (const auto* pass = ScriptableShop::Instance().Find<ShopSeasonPassInfo>(index))
        ObserverManager::Instance().Notify(SeasonPassSlotMessage(static_cast<int32_t>(pass->PassType)));
}

}  // namespace game
