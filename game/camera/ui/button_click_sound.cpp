/*
 * Ignores clicks from other buttons and stays silent while there is no UI manager instance.
 */
#include "game/camera/ui/button_click_sound.hpp"

#include "game/ui/game_ui_manager.hpp"

namespace game {

void ButtonClickSound::OnPointerClick(engine::ui::PointerEventData& data) {
    if (data.button != engine::ui::PointerButton::Left) return;
    if (GameUIManager* ui = GameUIManager::Instance()) ui->PlayButtonSound();
}

}  // namespace game
