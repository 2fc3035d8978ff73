/*
 * Assembles the bottom panel, its pages and its popups in three passes: create everything,
 * initialise, then subscribe to the hub. Each window is stored in the manager's PanelScreens as it
 * is created, and the later passes read the popups back from there. Creation order under the
 * shared root also decides which window draws on top.
 */
#include "game/panel/ui/character_panel.hpp"

#include "engine/core/game_object.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/equip/ui_bottom_equip.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_skill_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "game/panel/ui/ui_equip_relic_list_popup.hpp"
#include "game/panel/ui/ui_mission_relic_detail_popup.hpp"
#include "game/ui/game_ui_manager.hpp"

namespace game {

void BuildCharacterPanel(engine::Transform* uiRoot, GameUIManager& manager) {
    UIBottom* bottom = UIBottom::Create(uiRoot);
    // Stored before the pages are built, so the panel can be looked up from this point on.
    PanelScreens::Of(manager).bottom = bottom;
    bottom->AttachPage(BottomTabType::stat, UIBottomStat::Create(bottom->PageArea()));
    bottom->AttachPage(BottomTabType::equip, UIBottomEquip::Create(bottom->PageArea()));
    bottom->AttachPage(BottomTabType::skill, UIBottomSummon::Create(bottom->PageArea()));
    // The popups open over the panel.
    PanelScreens::Of(manager).equipPopup = UIEquipPopup::Create(uiRoot);
    PanelScreens::Of(manager).costumePopup = UICostumePopup::Create(uiRoot);
    PanelScreens::Of(manager).summonPopup = UISummonPopup::Create(uiRoot);
    PanelScreens::Of(manager).contentItemDetailPopup = UIContentItemDetailPopup::Create(uiRoot);
    PanelScreens::Of(manager).cardDetailPopup = UICardDetailPopup::Create(uiRoot);
    PanelScreens::Of(manager).equipRelicListPopup = UIEquipRelicListPopup::Create(uiRoot);
    PanelScreens::Of(manager).missionRelicDetailPopup = UIMissionRelicDetailPopup::Create(uiRoot);
    // The skill popup opens over the summon and costume popups.
    PanelScreens::Of(manager).skillPopup = UISkillPopup::Create(uiRoot);
    // Initialising waits until every window exists and is stored, so nothing set up here can meet
    // an empty PanelScreens entry for a popup created above.
    bottom->Initialize();
    PanelScreens::Of(manager).equipPopup->Initialize();
    PanelScreens::Of(manager).costumePopup->Initialize();
    // Subscribing comes last, so the panel and the two popups initialised above have their set-up
    // done before a hub message can reach them. The summon popup has no Initialize call here and
    // only subscribes.
    bottom->InitializeObserver();
    PanelScreens::Of(manager).equipPopup->InitializeObserver();
    PanelScreens::Of(manager).costumePopup->InitializeObserver();
    PanelScreens::Of(manager).summonPopup->InitializeObserver();
}

}  // namespace game
