#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class SoundController;
class UIAlarmPopup;
class UILeftWindow;
class UIPlayerController;

// The play screen's own screens (`AttachPlayControls`): the play controls, the left window, the confirmation popup
// and the sound controller.
class HudScreens final : public ScreenSetOf<HudScreens> {
public:
    engine::Ref<SoundController> soundController;
    engine::Ref<UIAlarmPopup> alarmPopup;
    engine::Ref<UIPlayerController> playerController;
    engine::Ref<UILeftWindow> leftWindow;

    void InitializeScreens() override;
    void InitializeObservers() override;
    // Shuts the confirmation popup when it may be closed.
    void CloseAll() override;
};

}  // namespace game
