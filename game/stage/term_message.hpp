#pragma once

#include <string>
#include <string_view>

namespace game {

// Shows the localised text of a term as a system message popup (nothing while there is no message area).
void ShowTermMessage(std::string_view term);
// Shows a text already made as a system message popup.
void ShowMessageText(const std::string& text);

}  // namespace game
