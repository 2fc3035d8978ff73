#pragma once

#include <chrono>
#include <cstdint>

namespace game {

// What the stage's special monster and its map ask of the backend link's event switches and clock and of the
// player's options (the props and the pedlar ask through `StageLink`).
bool SpecialMonsterEventOff();
std::chrono::system_clock::time_point ServerUtcNow();
bool LightingShown();
// Plays the follow camera's effect of the weather type and stops the others.
void PlayWeatherEffects(int32_t weatherType);

}  // namespace game
