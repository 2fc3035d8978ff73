#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// SaveTiming and UICameraOff sit with the UI manager's screens.
#include "game/ui/stand_ins/absent_screens.hpp"

namespace game {

class Player;

// Stand-in for the backend link until it lands: the signed-in nickname.
class BackEndServerManager {
public:
    std::string MyNickName;
    double eventPlayerExp = 1;
    // The server's event multiplier of experience.
    double GetEventPlayerExp() const { return eventPlayerExp; }
    static BackEndServerManager& instance();
    static void ResetForTests();
};

}  // namespace game
