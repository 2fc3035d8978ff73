#pragma once

#include "engine/core/ref.hpp"
#include "game/ui/screen_set.hpp"

namespace game {

class SleepEffect;
class UICameraOff;

// The camera's screens on the play screen, built by `BuildPlayHud`: the idle screen and the sleep overlay.
class CameraScreens final : public ScreenSetOf<CameraScreens> {
public:
    engine::Ref<UICameraOff> cameraOff;
    engine::Ref<SleepEffect> sleepEffect;

    void InitializeObservers() override;
};

}  // namespace game
