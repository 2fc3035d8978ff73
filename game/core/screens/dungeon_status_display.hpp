#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "game/core/screens/screen_slot.hpp"

namespace game {

class OtherPlayer;
struct RaceOpponentInfo;

// The in-stage bars of the damage race and of PvP as the stage drives them. The dungeon screens install one when
// they are built; without one the stage runs without bars.
class DungeonStatusDisplay : public ScreenSlot<DungeonStatusDisplay> {
public:
    virtual ~DungeonStatusDisplay() = default;
    virtual void OpenDamageRace(std::chrono::system_clock::time_point end,
                                const std::vector<RaceOpponentInfo>* users) = 0;
    virtual void SetDamageRaceFloor(int32_t floor) = 0;
    virtual void CloseDamageRace() = 0;
    virtual void OpenPvp(OtherPlayer* opponent, std::chrono::system_clock::time_point end) = 0;
    virtual void ClosePvp() = 0;
};

}  // namespace game
