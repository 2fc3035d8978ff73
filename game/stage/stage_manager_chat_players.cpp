#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/stage/stage_manager.hpp"

namespace game {

void StageManager::ShowChatPlayerSpeechBubble(const std::string& nickname, const std::string& text) {
    std::string myName;
    if (BackEndServerManager* link = BackEndServerManager::instance()) myName = link->MyNickName;
    if (nickname == myName) return;
    auto it = chatPlayers.find(nickname);
    if (it == chatPlayers.end() || !it->second) return;
    Player* other = it->second.get();
    if (other->GetName() != nickname || !other->IsPlayerInsideRange()) return;
    other->ShowSpeechBubble(text, false, 0.0f);
}

}  // namespace game
