#include "game/crafting/ui/crafting_screens.hpp"

#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"

namespace game {

void CraftingScreens::CloseAll() {
    if (mixMonsterPopup) mixMonsterPopup->Close();
    if (craftPopup) craftPopup->Close();
    if (cardBoxDetailPopup) cardBoxDetailPopup->Close();
    if (skillItemDetailPopup) skillItemDetailPopup->Close();
    if (itemSettingPopup) itemSettingPopup->Close();
}

}  // namespace game
