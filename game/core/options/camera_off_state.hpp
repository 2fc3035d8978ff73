#pragma once

#include <cstdint>

namespace game {

// How soon the idle screen saves the local player: `None` waits the full interval, `Force` saves at once.
enum class SaveTiming : int32_t { None = 0, Second_10 = 1, Second_5 = 2, Second_1 = 3, Force = 4 };

// What the idle (camera-off) screen keeps for the whole game, as the world reads and writes it: whether the idle
// screen is on (effects and messages nobody would see are left out), and the pace of the next automatic save.
struct CameraOffState {
    static inline bool CameraOff = false;
    static inline SaveTiming AutoSaveLevel = SaveTiming::None;

    static void SetPlayerSave(SaveTiming timing) { AutoSaveLevel = timing; }
};

}  // namespace game
