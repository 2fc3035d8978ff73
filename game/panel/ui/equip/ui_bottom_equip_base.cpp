/*
 * Switches a list's object on or off and keeps isShow in step, which is why an overriding Open
 * calls this one before refreshing.
 */
#include "game/panel/ui/equip/ui_bottom_equip_base.hpp"

#include "engine/core/game_object.hpp"

namespace game {

void UIBottomEquip_base::Open() {
    gameObject()->SetActive(true);
    isShow = true;
}

void UIBottomEquip_base::Close() {
    gameObject()->SetActive(false);
    isShow = false;
}

}  // namespace game
