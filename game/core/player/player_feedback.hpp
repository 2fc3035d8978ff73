#pragma once

#include <string>

#include "engine/text/format.hpp"
#include "game/core/game_utils.hpp"
#include "game/core/map/nav_mesh_agent_2d.hpp"
#include "game/core/screens/system_messages.hpp"
#include "game/data/game_util.hpp"

// What the player's combat and control steps share: the game clock and the one-line system messages they show.
namespace game::player_detail {

inline double Now() { return GameUtil::GetElapsedSeconds(); }

inline void ShowText(const char* term) { ShowSystemMessage(GameUtil::GetLocalizedText(term)); }

inline void ShowTextWith(const char* term, const std::string& arg) {
    ShowSystemMessage(engine::Format(GameUtil::GetLocalizedText(term), arg));
}

}  // namespace game::player_detail
