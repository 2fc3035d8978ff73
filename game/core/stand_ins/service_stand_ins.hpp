#pragma once

#include <cstdint>
#include <string>

namespace game {

class Player;

// How soon the idle screen saves the local player: `None` waits the full interval.
enum class SaveTiming : int32_t { None = 0, Second_10 = 1, Second_5 = 2, Second_1 = 3, Force = 4 };

// Stand-in for the idle screen's save pacing until the camera subsystem lands.
class UICameraOff {
public:
    static bool CameraOff;
    static SaveTiming AutoSaveLevel;
    static void SetPlayerSave(SaveTiming timing) { AutoSaveLevel = timing; }
    static void ResetForTests() {
        CameraOff = false;
        AutoSaveLevel = SaveTiming::None;
    }
};

// Stand-in for the backend link until it lands: the signed-in nickname.
class BackEndServerManager {
public:
    std::string MyNickName;
    static BackEndServerManager& instance();
    static void ResetForTests();
};

}  // namespace game
