#pragma once

#include <memory>
#include <vector>

#include "game/data/scriptable_quest.hpp"

namespace game {

// The achievement table and the two loop quests are among the tables (the content check asks it; play goes on
// without them, and the quest operations then do nothing).
void CheckQuestTables(const std::vector<std::unique_ptr<ScriptableQuestBase>>& tables, ContentProblems& problems);

}  // namespace game
