#include "game/missions/ui/mission_screens.hpp"

#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/missions/ui/ui_dialogue_detail_mission_popup.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"

namespace game {

void MissionScreens::CloseAll() {
    // The dialogue closes by its exit button, as a player's tap would.
    CloseInOrder(Closing{dialogue, &UIDialogue::ExitButtonClose}, Closing{missionPopup},
                 Closing{dialogueDetailMissionPopup}, Closing{subMissionPopup});
}

}  // namespace game
