/*
 * Passes the set's observer setup on to the idle screen, if present.
 */
#include "game/camera/ui/camera_screens.hpp"

#include "game/camera/ui/ui_camera_off.hpp"

namespace game {

void CameraScreens::InitializeObservers() {
    if (cameraOff) cameraOff->InitializeObserver();
}

}  // namespace game
