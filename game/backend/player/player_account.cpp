#include <string>

#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"

// The local player goes by its account's nickname on the game service.

namespace game {

const std::string& Player::GetName() const {
    if (isLocalPlayer()) {
        static const std::string none;
        BackEndServerManager* link = BackEndServerManager::instance();
        return link ? link->MyNickName : none;
    }
    return Entity::GetName();
}

}  // namespace game
