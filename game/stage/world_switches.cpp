#include "game/stage/world_switches.hpp"

#include "game/backend/back_end_server_manager.hpp"
#include "game/camera/camera_mmo2d.hpp"
#include "game/core/options/option_settings.hpp"

namespace game {

bool PropItemRewardsOff() {
    BackEndServerManager* server = BackEndServerManager::instance();
    return server && server->GetEventPropItemOff();
}

bool SpecialMonsterEventOff() {
    BackEndServerManager* server = BackEndServerManager::instance();
    return server && server->GetEventSpecialMonsterOff();
}

bool PedlarEventOff() {
    BackEndServerManager* server = BackEndServerManager::instance();
    return server && server->GetEventPedlarOff();
}

std::chrono::system_clock::time_point ServerUtcNow() { return BackEndServerManager::ServerUtcTime(); }

bool SkillEffectsShown() { return OptionSettings::ShowSkillEffect == 1; }

bool LightingShown() { return OptionSettings::ShowLight; }

void PlayWeatherEffects(int32_t weatherType) {
    if (CameraMMO2D* camera = CameraMMO2D::Instance()) camera->PlayWeather(weatherType);
}

}  // namespace game
