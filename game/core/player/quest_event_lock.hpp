#pragma once

namespace game {

// The operators' switch that holds quest rewards back; off without the server link.
bool IsQuestEventLock();

}  // namespace game
