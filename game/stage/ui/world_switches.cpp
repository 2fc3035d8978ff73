/*
 * Lets stage code ask about event switches, server time and effect display without touching the
 * backend or options classes; both event switches read as false, not off, while no server manager
 * exists.
 */
#include "game/stage/world_switches.hpp"

#include "game/backend/back_end_server_manager.hpp"
#include "game/startup/ui_option.hpp"

namespace game {

bool PropItemRewardsOff() {
    BackEndServerManager* server = BackEndServerManager::instance();
    return server && server->GetEventPropItemOff();
}

bool SpecialMonsterEventOff() {
    BackEndServerManager* server = BackEndServerManager::instance();
    return server && server->GetEventSpecialMonsterOff();
}

std::chrono::system_clock::time_point ServerUtcNow() { return BackEndServerManager::ServerUtcTime(); }

bool SkillEffectsShown() { return UIOption::ShowSkillEffect == 1; }

}  // namespace game
