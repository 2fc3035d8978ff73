/*
 * Closes the shop's windows in one fixed sequence. Three entries name the method that closes them,
 * the others pass just the screen. Using GetRewardButton for the save reward also cancels a panel
 * still waiting its turn; the reward itself was paid earlier.
 */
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
    CloseInOrder(Closing{shopPopup}, Closing{gachaResultPopup}, Closing{restorePackagePopup}, Closing{packageDetail},
                 Closing{seasonPass, &UISeasonPass::ClosePanel}, Closing{offlineRewardPopup}, Closing{npcShop},
                 Closing{backEndSaveReward, &BackEndSaveReward::GetRewardButton},
                 Closing{dailyReward, &UIDailyReward::OnClickClose});
}

}  // namespace game
