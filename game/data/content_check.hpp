#pragma once

#include <string>

#include "game/data/content_problems.hpp"

namespace game {

// Reads every content table afresh from the content folder (the singletons are left alone) and gathers every
// problem: rows, keys, required entries, sprite sets, sprites that tables, skills and object templates name
// but no sheet or image provides, and name and dialogue terms missing from a language file.
ContentProblems CheckAllContent();

// The data reference (Markdown) of every content file and record kind, generated from the descriptors.
std::string BuildDataReference();

}  // namespace game
