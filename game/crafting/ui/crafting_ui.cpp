/*
 * Creates the crafting popups under the UI root and stores them in CraftingScreens. The order of
 * steps sets the drawing order, because later siblings draw over earlier ones. The panel's item
 * and card views must already be registered in PanelScreens to be raised above the new popups; if
 * one is absent, its step is skipped.
 */
#include "game/crafting/ui/crafting_ui.hpp"

#include "engine/core/transform.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_card_box_detail_popup.hpp"
#include "game/crafting/ui/ui_craft_popup.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_mix_monster_popup.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void AttachCraftingUi(GameUIManager& manager, engine::Transform* uiRoot) {
    CraftingScreens& crafting = CraftingScreens::Of(manager);
    crafting.craftPopup = UICraftPopup::Create(uiRoot);
    // Initialised after being stored, so the popup is already reachable through CraftingScreens
    // while it sets itself up.
    crafting.craftPopup->Initialize();
    crafting.mixMonsterPopup = UIMixMonsterPopup::Create(uiRoot);
    crafting.mixMonsterPopup->Initalize();
    crafting.cardBoxDetailPopup = UICardBoxDetailPopup::Create(uiRoot);
    crafting.cardBoxDetailPopup->Initialize();
    crafting.itemSettingPopup = UIItemSettingPopup::Create(uiRoot);
    crafting.skillItemDetailPopup = UISkillItemDetailPopup::Create(uiRoot);
    // The item and card views these popups open draw over them.
    if (PanelScreens::Of(manager).contentItemDetailPopup)
        PanelScreens::Of(manager).contentItemDetailPopup->transform()->SetAsLastSibling();
    // Moved after the item view, so the card view ends up on top when both are open.
    if (PanelScreens::Of(manager).cardDetailPopup)
        PanelScreens::Of(manager).cardDetailPopup->transform()->SetAsLastSibling();
    // The fanfare of a new monster plays over every window.
    crafting.monsterGetPopup = UIMonsterGetPopup::Create(uiRoot);
}

}  // namespace game
