/*
 * Closes the crafting popups in a fixed order, from the mix popup to the item setting. The monster
 * fanfare is not in the list, so CloseAll does not close it.
 */
#include "game/crafting/ui/crafting_screens.hpp"

#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"

namespace game {

void CraftingScreens::CloseAll() {
    CloseInOrder(Closing{mixMonsterPopup}, Closing{craftPopup}, Closing{cardBoxDetailPopup},
                 Closing{skillItemDetailPopup}, Closing{itemSettingPopup});
}

}  // namespace game
