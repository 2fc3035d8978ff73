#include "game/save/stand_ins/server_game_data.hpp"

#include <nlohmann/json.hpp>

#include "platform/backend/backend_client.hpp"

namespace game {

platform::BackendClient* ServerGameData::client = nullptr;
std::vector<std::pair<std::string, std::string>> ServerGameData::sentGameLogs;
int ServerGameData::characterUploads = 0;
int ServerGameData::tokenRefreshChecks = 0;
std::optional<std::chrono::seconds> ServerGameData::serverClockOffset;

void ServerGameData::InsertGameLog(const std::string& logType, const std::string& text) {
    sentGameLogs.emplace_back(logType, text);
    if (client && client->IsSignedIn()) client->InsertGameLog(logType, nlohmann::json{{"Data", text}});
}

void ServerGameData::SaveCharacter(Player&) { ++characterUploads; }

bool ServerGameData::CheckTime() {
    if (!serverClockOffset) return true;
    return std::chrono::abs(*serverClockOffset) <= std::chrono::seconds(600);
}

void ServerGameData::ResetForTests() {
    client = nullptr;
    sentGameLogs.clear();
    characterUploads = 0;
    tokenRefreshChecks = 0;
    serverClockOffset.reset();
}

}  // namespace game
