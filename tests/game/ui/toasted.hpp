#pragma once

#include <string>

#include "engine/ui/text.hpp"
#include "game/ui/system_message.hpp"

namespace ui_test {

// Whether a system message with the text waits its turn or shows.
inline bool Toasted(const std::string& text) {
    game::UISystemMessage* messages = game::UISystemMessage::Instance();
    if (!messages) return false;
    for (const game::MessageInfo& m : messages->messageQueue())
        if (m.message == text) return true;
    for (const auto& popup : messages->activePopups())
        if (popup && popup->text && popup->text->text() == text) return true;
    return false;
}

}  // namespace ui_test
