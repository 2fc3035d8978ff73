#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/clock.hpp"
#include "game/camera/ui_camera_off.hpp"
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
    // The server clock: the time of the last synchronisation moved on by the real time since; loaded once the
    // version check passed.
    bool bLoadServerTime = false;
    std::chrono::system_clock::time_point serverTimeAtSync{};
    std::chrono::system_clock::time_point syncedAt{};
    std::chrono::system_clock::time_point GetServerTime() const {
        return serverTimeAtSync + (engine::Clock::UtcNow() - syncedAt);
    }
    void SyncServerTime(std::chrono::system_clock::time_point serverTime) {
        serverTimeAtSync = serverTime;
        syncedAt = engine::Clock::UtcNow();
        bLoadServerTime = true;
    }
    // What the upkeep asked of the service: sign-in certifications, event list refreshes and clock checks.
    int certifyRequests = 0;
    int eventListRequests = 0;
    int clockChecks = 0;
    void CertifyVersionCheck() { ++certifyRequests; }
    void GetEventList() { ++eventListRequests; }
    void CheckClock() { ++clockChecks; }
    static BackEndServerManager& instance();
    static void ResetForTests();
};

}  // namespace game
