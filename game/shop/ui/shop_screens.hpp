#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class BackEndSaveReward;
class UICommonRewardPopup;
class UIDailyReward;
class UIGachaResultPopup;
class UINpcShop;
class UIOfflineRewardPopup;
class UIPurchaseAuth;
class UIRestorePackagePopup;
class UISeasonPass;
class UIShopPopup;
class UIShopPopup_packageDetail;

// The shop's screens on the play screen, built by `AttachShopUi`: the shop popup with its pages, the package
// detail, the gacha result, the NPC shop, the purchase confirmation, the season pass, the daily, offline and save
// rewards, the package restore and the common reward popup.
class ShopScreens final : public ScreenSetOf<ShopScreens> {
public:
    engine::Ref<UIShopPopup> shopPopup;
    engine::Ref<UIGachaResultPopup> gachaResultPopup;
    engine::Ref<UIRestorePackagePopup> restorePackagePopup;
    engine::Ref<UIShopPopup_packageDetail> packageDetail;
    engine::Ref<UISeasonPass> seasonPass;
    engine::Ref<UIOfflineRewardPopup> offlineRewardPopup;
    engine::Ref<UICommonRewardPopup> commonRewardPopup;
    engine::Ref<UINpcShop> npcShop;
    engine::Ref<BackEndSaveReward> backEndSaveReward;
    engine::Ref<UIDailyReward> dailyReward;
    engine::Ref<UIPurchaseAuth> purchaseAuth;

    // Shuts the shop's windows; a save reward on screen is taken, the daily reward closed.
    void CloseAll() override;
};

}  // namespace game
