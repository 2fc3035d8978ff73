#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {
class BackendClient;
}

namespace game {

class Player;

// Stand-in for the backend link's character data until that subsystem lands: game logs go through the backend
// client when one is set; the character upload and the token refresh are only counted.
class ServerGameData {
public:
    static platform::BackendClient* client;
    static std::vector<std::pair<std::string, std::string>> sentGameLogs;
    static int characterUploads;
    static int tokenRefreshChecks;
    // The clock check of the save entries: set once the server time is known.
    static std::optional<std::chrono::seconds> serverClockOffset;

    static void InsertGameLog(const std::string& logType, const std::string& text);
    static void SaveCharacter(Player& player);
    static void RefreshTokenIfDue() { ++tokenRefreshChecks; }
    // Passes while the server time is unknown, or when the device clock is within the tolerance of it.
    static bool CheckTime();
    static void ResetForTests();
};

}  // namespace game
