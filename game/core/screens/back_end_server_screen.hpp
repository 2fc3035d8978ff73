#pragma once

#include <string>

#include "game/core/screens/screen_slot.hpp"

namespace game {

// The panels the backend link shows when the sign-in chain stops: the service or the platform sign-in out of reach,
// the blocked user with the service's error code, and the pending server-save move notice. The sign-in screen
// builds them and installs them; without them the link shows nothing.
enum class BackEndServerPanel { ServerSaveMove, OfflineServer, BanUser };
class BackEndServerScreen : public ScreenSlot<BackEndServerScreen> {
public:
    virtual ~BackEndServerScreen() = default;
    virtual void ShowPanel(BackEndServerPanel panel, bool show) = 0;
    virtual void SetBanUserText(const std::string& text) = 0;
};

// The notice that the device's clock is far from the service's, ahead or behind, or reads a time the game cannot
// use at all, whose one button ends the game. The start-up and in-game screens build it; without it the game ends at
// once.
class DeviceClockScreen : public ScreenSlot<DeviceClockScreen> {
public:
    virtual ~DeviceClockScreen() = default;
    virtual void ShowDeviceClockFarOff(bool ahead) = 0;
    virtual void ShowDeviceClockUnusable() = 0;
};

}  // namespace game
