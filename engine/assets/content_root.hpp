#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The folder the game's content lies in (tables, maps, texts, sprites, the service's tables). In this order: the
// folder given with SetContentRoot (a command line's --content-dir), TAMER_CONTENT_DIR from the environment,
// share/tamer/content beside the program's bin/ folder (an installed game), then the source tree this build was made
// from. Read before the first resource is loaded; choose it once at start-up.
const std::filesystem::path& ContentRoot();

// Chooses the content folder from here on (empty: back to the search above).
void SetContentRoot(const std::filesystem::path& folder);

// The folders ContentRoot looks in, in order, for a message that names them when none holds the content.
std::vector<std::filesystem::path> ContentRootCandidates();

// True when the folder holds the game's tables.
bool HoldsContent(const std::filesystem::path& folder);

}  // namespace engine
