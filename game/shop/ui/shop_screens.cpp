#include "game/shop/ui/shop_screens.hpp"

#include "game/shop/ui/back_end_save_reward.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_gacha_result_popup.hpp"
#include "game/shop/ui/ui_npc_shop.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/shop/ui/ui_package_detail.hpp"
#include "game/shop/ui/ui_restore_package_popup.hpp"
#include "game/shop/ui/ui_season_pass.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"

namespace game {

void ShopScreens::CloseAll() {
    if (shopPopup) shopPopup->Close();
    if (gachaResultPopup) gachaResultPopup->Close();
    if (restorePackagePopup) restorePackagePopup->Close();
    if (packageDetail) packageDetail->Close();
    if (seasonPass) seasonPass->ClosePanel();
    if (offlineRewardPopup) offlineRewardPopup->Close();
    if (npcShop) npcShop->Close();
    if (backEndSaveReward) backEndSaveReward->GetRewardButton();
    if (dailyReward) dailyReward->OnClickClose();
}

}  // namespace game
