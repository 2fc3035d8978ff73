#pragma once

#include <chrono>
#include <cstdint>

namespace game {

// What the world's props and its special monster ask of the backend link's event switches and clock and of the
// player's options.
bool PropItemRewardsOff();
bool SpecialMonsterEventOff();
bool PedlarEventOff();
std::chrono::system_clock::time_point ServerUtcNow();
bool SkillEffectsShown();
bool LightingShown();
// Plays the follow camera's effect of the weather type and stops the others.
void PlayWeatherEffects(int32_t weatherType);

}  // namespace game
