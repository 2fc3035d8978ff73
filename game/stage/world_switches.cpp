#include "game/stage/world_switches.hpp"

#include "game/backend/back_end_server_manager.hpp"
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

}  // namespace game
