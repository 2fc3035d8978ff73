#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class DialogueDetailMissionPopup;
class UIAutoMoveAlarm;
class UIDialogue;
class UIMissionPopup;
class UIMissionSuccessPopup;
class UISubMissionPopup;

// The missions' screens on the play screen: the mission window (`AttachMissionsUi`), and the dialogue window with
// the popups it opens, the mission success and the auto-move notice (`AttachMissionsFieldUi`, once in the field).
class MissionScreens final : public ScreenSetOf<MissionScreens> {
public:
    engine::Ref<UIMissionPopup> missionPopup;
    engine::Ref<UIDialogue> dialogue;
    engine::Ref<DialogueDetailMissionPopup> dialogueDetailMissionPopup;
    engine::Ref<UISubMissionPopup> subMissionPopup;
    engine::Ref<UIMissionSuccessPopup> missionSuccessPopup;
    engine::Ref<UIAutoMoveAlarm> autoMoveAlarm;

    // Shuts the dialogue window and the mission popups.
    void CloseAll() override;
};

}  // namespace game
