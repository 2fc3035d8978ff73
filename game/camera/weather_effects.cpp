#include "game/camera/camera_mmo2d.hpp"
#include "game/stage/world_switches.hpp"

namespace game {

// The stage's weather plays on the camera, which follows the player over it.
void PlayWeatherEffects(int32_t weatherType) {
    if (CameraMMO2D* camera = CameraMMO2D::Instance()) camera->PlayWeather(weatherType);
}

}  // namespace game
