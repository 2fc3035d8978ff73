#include "game/missions/ui/mission_screens.hpp"

#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/ui_dialogue_detail_mission_popup.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"

namespace game {

void MissionScreens::CloseAll() {
    if (dialogue) dialogue->ExitButtonClose();
    if (missionPopup) missionPopup->Close();
    if (dialogueDetailMissionPopup) dialogueDetailMissionPopup->Close();
    if (subMissionPopup) subMissionPopup->Close();
}

}  // namespace game
