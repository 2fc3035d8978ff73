#pragma once

#include "engine/core/math.hpp"

namespace game {

class Player;
struct ProgressMissionSlot;

// Where the mission of a slot leads the player: its objective while unfinished, the character to report to once
// done; false when it leads nowhere. Also says whether the lead is a pointer only, with no walk.
bool TryGetMissionTarget(const Player& player, const ProgressMissionSlot& slot, engine::Vector3& target,
                         bool& compassOnly);

}  // namespace game
