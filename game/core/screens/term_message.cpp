/*
 * Resolves the term to its localised text, then shows it in default white.
 */
#include "game/core/screens/term_message.hpp"

#include "game/core/screens/system_messages.hpp"
#include "game/data/game_util.hpp"

namespace game {

void ShowTermMessage(std::string_view term) { ShowSystemMessage(GameUtil::GetLocalizedText(term)); }

}  // namespace game
