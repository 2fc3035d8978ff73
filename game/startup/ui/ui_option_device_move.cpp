/*
 * Runs the device move in two stages: confirming forces a local save and starts a wait, and
 * `Update` performs the upload once the wait is over.
 */
#include "engine/core/time.hpp"
#include "engine/log/log.hpp"
#include "game/backend/server_table_util.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"

namespace game {

void UIOption::OnClickChangeDevice() {
    GameUIManager* ui = GameUIManager::Instance();
    if (!ui || !HudScreens::Of(*ui).alarmPopup) return;
    // The popup may be answered after this screen is gone, so the callback holds a `Ref` and tests
    // it before the call.
    engine::Ref<UIOption> self(this);
    HudScreens::Of(*ui).alarmPopup->Open(GameUtil::GetLocalizedText("UIConst_Option_36"), true, [self] {
        if (self) self->ConfirmChangeDevice();
    });
}

void UIOption::ConfirmChangeDevice() {
    Player* player = Player::localPlayer.get();
    if (!player) return;
    player->PlayerLocalSave(SaveTiming::Force);
    changeDeviceTimer = 0;
    isChangeDeviceWaiting = true;
}

void UIOption::Update() {
    if (!isChangeDeviceWaiting) return;
    // The time is tested before the frame is added: with 0.4 s frames it reaches 1.2 on the third
    // update and the upload runs on the fourth.
    if (changeDeviceTimer < 1.0f) {
        changeDeviceTimer += engine::Time::deltaTime();
        return;
    }
    changeDeviceTimer = 0;
    isChangeDeviceWaiting = false;
    ServerTableUtil::SaveAccountToServer(1);
    engine::Log::Debug("기기이전 호출");
}

}  // namespace game
