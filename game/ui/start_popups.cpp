/*
 * Works out from the popups' present state which of them shows or waits, and stores nothing
 * itself. EarlierPending and AnyPending both build on ShowsOrWaits, and the order of the Kind
 * values is the order of the queue.
 */
#include "game/ui/start_popups.hpp"

#include "engine/core/game_object.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/shop/ui/back_end_save_reward.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

bool StartPopups::ShowsOrWaits(Kind kind) {
    GameUIManager* ui = GameUIManager::Instance();
    // With no manager in play nothing can be pending, and the warning's case below needs the
    // manager.
    if (!ui) return false;
    switch (kind) {
        case Kind::missionBanner:
            return MissionScreens::Get().missionSuccessPopup && MissionScreens::Get().missionSuccessPopup->IsShow();
        case Kind::offlineReward:
            return ShopScreens::Get().offlineRewardPopup && ShopScreens::Get().offlineRewardPopup->IsShow();
        case Kind::dailyReward:
            return ShopScreens::Get().dailyReward &&
                   (ShopScreens::Get().dailyReward->IsShow() || ShopScreens::Get().dailyReward->waitingTurn);
        case Kind::accountSaveWarning: {
            const UIAccountSaveWarningPopup* warning = StartupScreens::Of(*ui).accountSaveWarningPopup.get();
            // The warning has two panels, and either one on screen keeps the later popups back.
            return warning && (warning->waitingTurn || (warning->Panel && warning->Panel->activeInHierarchy()) ||
                               (warning->ClosePanel && warning->ClosePanel->activeInHierarchy()));
        }
        case Kind::saveReward:
            return ShopScreens::Get().backEndSaveReward && (ShopScreens::Get().backEndSaveReward->IsShow() ||
                                                            ShopScreens::Get().backEndSaveReward->waitingTurn);
    }
    return false;
}

bool StartPopups::EarlierPending(Kind kind) {
    // Stops short of the kind itself: dailyReward, value 2, asks about 0 and 1, while
    // missionBanner, value 0, waits for none.
    for (int k = 0; k < static_cast<int>(kind); ++k)
        if (ShowsOrWaits(static_cast<Kind>(k))) return true;
    return false;
}

// saveReward is the last kind, so the kinds before it plus itself cover them all; a kind added
// after it would have to take its place here.
bool StartPopups::AnyPending() { return EarlierPending(Kind::saveReward) || ShowsOrWaits(Kind::saveReward); }

}  // namespace game
