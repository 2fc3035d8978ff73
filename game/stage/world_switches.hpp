#pragma once

#include <chrono>

namespace game {

// What the world's props and its special monster ask of the backend link's event switches and clock and of the
// player's options; answered on the side that holds them (game/stage/ui/world_switches.cpp).
bool PropItemRewardsOff();
bool SpecialMonsterEventOff();
std::chrono::system_clock::time_point ServerUtcNow();
bool SkillEffectsShown();

}  // namespace game
