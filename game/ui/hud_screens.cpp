/*
 * Forwards both setup stages to the left window if it is there; CloseAll acts on the alarm popup
 * alone and leaves the other screens as they are.
 */
#include "game/ui/hud_screens.hpp"

#include "game/ui/alarm_popup.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"

namespace game {

void HudScreens::InitializeScreens() {
    if (leftWindow) leftWindow->Initialize();
}

void HudScreens::InitializeObservers() {
    if (leftWindow) leftWindow->InitializeObserver();
}

void HudScreens::CloseAll() { CloseInOrder(Closing{alarmPopup, &UIAlarmPopup::OnClickClose}); }

}  // namespace game
