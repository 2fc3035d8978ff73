#include "game/shop/ui/shop_ui.hpp"

#include <memory>
#include <string>
#include <vector>

#include "engine/app/data_folder.hpp"
#include "engine/core/transform.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/shop/scriptable_shop.hpp"
#include "game/shop/ui/back_end_save_reward.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_bottom_shop.hpp"
#include "game/shop/ui/ui_common_reward_popup.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/shop/ui/ui_package_detail.hpp"
#include "game/shop/ui/ui_purchase_auth.hpp"
#include "game/shop/ui/ui_restore_package_popup.hpp"
#include "game/shop/ui/ui_reward_screens.hpp"
#include "game/shop/ui/ui_season_pass.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "platform/store/purchase_store.hpp"

namespace game {

namespace {

// The store sells every product of the catalogue, priced as the catalogue counts it.
std::vector<platform::StoreProduct> StoreProducts() {
    std::vector<platform::StoreProduct> products;
    for (size_t i = 1; i < kShopCashProductIDCount; ++i) {
        const auto id = static_cast<ShopCashProductID>(i);
        int32_t price = 0;
        for (const auto& record : ScriptableShop::Instance().dictOrder)
            if (auto* cash = dynamic_cast<const ShopCashInfo*>(record.get()); cash && cash->productID == id)
                price = cash->shopPrice;
        products.push_back({"tamer." + std::string(ShopCashProductIDName(id)),
                            std::string(ShopCashProductStoreName(id)), "₩" + std::to_string(price)});
    }
    return products;
}

}  // namespace

void AttachShopUi(GameUIManager& manager, engine::Transform* uiRoot) {
    // The store stand-in keeps its pending purchases in the data folder, so they outlive a crash. A game over another
    // data folder gets the store of that folder, never the pending purchases of the last one.
    static std::unique_ptr<platform::PurchaseStore> store;
    const std::filesystem::path stateFile = engine::DataFolder::Path() / "store.json";
    platform::PurchaseStore* current = platform::PurchaseStore::Instance();
    if (!current || (current == store.get() && store->stateFile() != stateFile)) {
        platform::PurchaseStore::SetInstance(nullptr);
        store = std::make_unique<platform::PurchaseStore>(StoreProducts(), stateFile);
        platform::PurchaseStore::SetInstance(store.get());
    }
    ShopScreens& shop = ShopScreens::Of(manager);
    shop.shopPopup = UIShopPopup::Create(uiRoot);
    // The season pass opens the package detail and the purchase confirmation, which draw over it.
    shop.seasonPass = UISeasonPass::Create(uiRoot);
    shop.packageDetail = UIShopPopup_packageDetail::Create(uiRoot);
    shop.gachaResultPopup = UIGachaResultPopup::Create(uiRoot);
    shop.npcShop = UINpcShop::Create(uiRoot);
    shop.purchaseAuth = UIPurchaseAuth::Create(uiRoot);
    shop.restorePackagePopup = UIRestorePackagePopup::Create(uiRoot);
    shop.dailyReward = UIDailyReward::Create(uiRoot);
    shop.offlineRewardPopup = UIOfflineRewardPopup::Create(uiRoot);
    shop.backEndSaveReward = BackEndSaveReward::Create(uiRoot);
    shop.commonRewardPopup = UICommonRewardPopup::Create(uiRoot);
    // The package detail opens the popup of a content it lists, which must draw over it.
    if (PanelScreens::Of(manager).contentItemDetailPopup)
        PanelScreens::Of(manager).contentItemDetailPopup->transform()->SetAsLastSibling();
    shop.shopPopup->Initialize();
    shop.npcShop->Initialize();
    shop.shopPopup->InitializeObserver();
    shop.gachaResultPopup->InitializeObserver();
    shop.seasonPass->Initalize();
    shop.seasonPass->InitializeObserver();
    // What the local player's start-up asked of the reward screens shows now that they are there; they answer
    // while the game's screens are up.
    RewardScreens::Install(&UIRewardScreens::Shared(), &manager);
    if (PanelScreens::Of(manager).bottom)
        PanelScreens::Of(manager).bottom->AttachPage(
            BottomTabType::shop, UIBottomShop::Create(PanelScreens::Of(manager).bottom->PageArea()));
}

}  // namespace game
