#pragma once

#include <string>
#include <vector>

#include "game/data/content_problems.hpp"

namespace game {

class EquipInfo;
class ScriptableGachaProb;

// Reads every content table afresh from the content folder (the singletons are left alone) and gathers every
// problem: rows, keys, required entries, sprite sets, sprites that tables, skills and object templates name
// but no sheet or image provides, and name and dialogue terms missing from a language file.
ContentProblems CheckAllContent();

// A gacha draw can give every grade that has a weight at some gacha level (and grade 0, the draw's default) with
// every tier of the tier chances: `equipment`, the records of one table (`file`), must hold each such pair.
void CheckGachaEquipment(const ScriptableGachaProb& gacha, const std::vector<const EquipInfo*>& equipment,
                         const std::string& file, ContentProblems& problems);

// The data reference (Markdown) of every content file and record kind, generated from the descriptors.
std::string BuildDataReference();

}  // namespace game
