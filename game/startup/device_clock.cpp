#include "game/startup/device_clock.hpp"

#include <chrono>

#include "engine/app/application.hpp"
#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/core/screens/back_end_server_screen.hpp"

namespace game {

namespace {

// 2021-01-01 00:00:00 UTC, where the game's minute counts begin. Compared, never subtracted from: a clock wrapped
// round past 2262 lies so far back that the difference itself would run over.
constexpr std::chrono::system_clock::time_point kFirstUsable{std::chrono::seconds(1609459200)};

}  // namespace

bool TellIfDeviceClockUnusable() {
    const auto now = engine::Clock::UtcNow();
    if (now >= kFirstUsable) return false;
    engine::Log::Warning("The device clock reads {} seconds from 1970, a time the game cannot use.",
                         std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count());
    if (DeviceClockScreen* screen = DeviceClockScreen::Installed()) {
        screen->ShowDeviceClockUnusable();
        return true;
    }
    engine::Application::Quit();
    return true;
}

}  // namespace game
