/*
 * Passes start-up, observer registration and closing on to the character panel's screens. A screen
 * that was not built is skipped at start-up and registration, so a partly built set still works
 * there.
 */
#include "game/panel/ui/panel_screens.hpp"

#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/party/ui_party_popup.hpp"
#include "game/panel/ui/popups/ui_card_detail_popup.hpp"
#include "game/panel/ui/popups/ui_content_item_detail_popup.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_equip_popup.hpp"
#include "game/panel/ui/popups/ui_skill_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/ui_equip_relic_list_popup.hpp"
#include "game/panel/ui/ui_mission_relic_detail_popup.hpp"

namespace game {

void PanelScreens::InitializeScreens() {
    if (bottom) bottom->Initialize();
    if (equipPopup) equipPopup->Initialize();
    if (costumePopup) costumePopup->Initialize();
}

// summonPopup joins here although it has no step in InitializeScreens.
void PanelScreens::InitializeObservers() {
    if (bottom) bottom->InitializeObserver();
    if (equipPopup) equipPopup->InitializeObserver();
    if (costumePopup) costumePopup->InitializeObserver();
    if (summonPopup) summonPopup->InitializeObserver();
}

void PanelScreens::CloseAll() {
    // The arguments stand in closing order. skillPopup names its own closing method, OnClickClose;
    // the other screens rely on Closing's default.
    CloseInOrder(Closing{equipPopup}, Closing{costumePopup}, Closing{summonPopup}, Closing{bottom},
                 Closing{cardDetailPopup}, Closing{contentItemDetailPopup}, Closing{missionRelicDetailPopup},
                 Closing{equipRelicListPopup}, Closing{skillPopup, &UISkillPopup::OnClickClose}, Closing{partyPopup});
}

}  // namespace game
