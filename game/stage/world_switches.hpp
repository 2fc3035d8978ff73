#pragma once

#include <chrono>

namespace game {

// What the stage's special monster and its map ask of the backend link's event switches and clock and of the
// player's options (the props and the pedlar ask through `StageLink`).
bool SpecialMonsterEventOff();
std::chrono::system_clock::time_point ServerUtcNow();
bool LightingShown();

}  // namespace game
