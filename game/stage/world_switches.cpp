/*
 * Forwards three questions to the backend link and the player's options and keeps no state;
 * without a backend link the event counts as on.
 */
#include "game/stage/world_switches.hpp"

#include "game/backend/back_end_server_manager.hpp"
#include "game/core/options/option_settings.hpp"

namespace game {

bool SpecialMonsterEventOff() {
    BackEndServerManager* server = BackEndServerManager::instance();
    return server && server->GetEventSpecialMonsterOff();
}

std::chrono::system_clock::time_point ServerUtcNow() { return BackEndServerManager::ServerUtcTime(); }

bool LightingShown() { return OptionSettings::ShowLight; }

}  // namespace game
