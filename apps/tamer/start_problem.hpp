#pragma once

#include <string>
#include <string_view>

namespace tamer_app {

// Tells the player why the game stops before it starts (another copy holds the data folder, or the folder cannot
// be made or held), with `folder` as the text's {0} and `file` as its {1}: in their language (the stored choice, read
// without writing anything, else the system's), on standard error, and, unless headless, in a small window of its own
// with the game's font, closed by its button, the window's close or Enter/Escape.
void TellStartProblem(bool headless, std::string_view titleTerm, std::string_view textTerm, const std::string& folder,
                      const std::string& file = {});

}  // namespace tamer_app
