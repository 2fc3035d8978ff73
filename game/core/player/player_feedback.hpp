#pragma once

#include <string>

#include "engine/text/format.hpp"
#include "game/missions/util/game_util.hpp"
#include "game/skills/definitions/buff.hpp"
#include "game/social/game_utils.hpp"
#include "game/stage/nav_mesh_agent_2d.hpp"
#include "game/ui/system_message.hpp"

// What the player's combat and control steps share: the game clock and the one-line system messages they show.
namespace game::player_detail {

inline double Now() { return GameUtil::GetElapsedSeconds(); }

inline void ShowMessage(const std::string& text) {
    if (UISystemMessage* messages = UISystemMessage::Instance()) messages->CreateMessagePopup(text);
}

inline void ShowText(const char* term) { ShowMessage(GameUtil::GetLocalizedText(term)); }

inline void ShowTextWith(const char* term, const std::string& arg) {
    ShowMessage(engine::Format(GameUtil::GetLocalizedText(term), arg));
}

// The buff's skill name as the player reads it.
inline std::string BuffSkillName(const Buff& buff) { return buff.data ? buff.data->LocalizedName() : buff.name; }

}  // namespace game::player_detail
