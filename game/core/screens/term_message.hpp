#pragma once

#include <string_view>

namespace game {

// Shows the localised text of a term as a system message popup (nothing while there is no message area).
void ShowTermMessage(std::string_view term);

}  // namespace game
