/*
 * Creates the mission screens in two stages and stores each in the MissionScreens of the given
 * manager. All are children of the same uiRoot, so within a stage a screen created later lies over
 * the earlier ones.
 */
#include "game/missions/ui/missions_ui.hpp"

#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_auto_move_alarm.hpp"
#include "game/missions/ui/ui_dialogue_detail_mission_popup.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/missions/ui/ui_mission_success_popup.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"

namespace game {

void AttachMissionsUi(GameUIManager& manager, engine::Transform* uiRoot) {
    MissionScreens& missions = MissionScreens::Of(manager);
    missions.missionPopup = UIMissionPopup::Create(uiRoot);
    // Initialize comes after the popup is registered and before it starts to listen, so no message
    // reaches it unprepared.
    missions.missionPopup->Initialize();
    missions.missionPopup->InitializeObserver();
}

void AttachMissionsFieldUi(GameUIManager& manager, engine::Transform* uiRoot) {
    MissionScreens& missions = MissionScreens::Of(manager);
    missions.dialogue = UIDialogue::Create(uiRoot);
    // Over the dialogue window that opens them.
    missions.dialogueDetailMissionPopup = DialogueDetailMissionPopup::Create(uiRoot);
    missions.subMissionPopup = UISubMissionPopup::Create(uiRoot);
    missions.missionSuccessPopup = UIMissionSuccessPopup::Create(uiRoot);
    missions.autoMoveAlarm = UIAutoMoveAlarm::Create(uiRoot);
}

}  // namespace game
