/*
 * Looks up an NPC's shown name by its prefixed key.
 */
#include "game/data/npc_info.hpp"

#include "game/data/game_util.hpp"

namespace game {

std::string NpcInfo::GetName() const { return GameUtil::GetLocalizedText("NPC_Name_" + npcName); }

}  // namespace game
