#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class Player;

// Stand-in for the game logs and the token refresh until they land: game logs go through the backend link's
// client when it is signed in; the token refresh is only counted.
class ServerGameData {
public:
    static std::vector<std::pair<std::string, std::string>> sentGameLogs;
    static int tokenRefreshChecks;

    static void InsertGameLog(const std::string& logType, const std::string& text);
    static void RefreshTokenIfDue() { ++tokenRefreshChecks; }
    static void ResetForTests();
};

}  // namespace game
