/*
 * Hands text to the system message popup, localising a term first, and drops the message while
 * there is no UISystemMessage instance.
 */
#include "game/stage/term_message.hpp"

#include "game/missions/util/game_util.hpp"
#include "game/ui/system_message.hpp"

namespace game {

void ShowTermMessage(std::string_view term) {
    if (UISystemMessage* m = UISystemMessage::Instance()) m->CreateMessagePopup(GameUtil::GetLocalizedText(term));
}

void ShowMessageText(const std::string& text) {
    if (UISystemMessage* m = UISystemMessage::Instance()) m->CreateMessagePopup(text);
}

}  // namespace game
