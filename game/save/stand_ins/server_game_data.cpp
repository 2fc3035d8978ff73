/*
 * Records game logs in a static in-memory list and passes them on to the backend client when one
 * exists and is signed in.
 */
#include "game/save/stand_ins/server_game_data.hpp"

#include <nlohmann/json.hpp>

#include "game/backend/back_end_server_manager.hpp"
#include "platform/backend/backend_client.hpp"

namespace game {

std::vector<std::pair<std::string, std::string>> ServerGameData::sentGameLogs;
int ServerGameData::tokenRefreshChecks = 0;

void ServerGameData::InsertGameLog(const std::string& logType, const std::string& text) {
    // Recorded before the client is looked at, so the list also holds logs that were not sent.
    sentGameLogs.emplace_back(logType, text);
    platform::BackendClient* client = BackEndServerManager::Client();
    if (client && client->IsSignedIn()) client->InsertGameLog(logType, nlohmann::json{{"Data", text}});
}

void ServerGameData::ResetForTests() {
    sentGameLogs.clear();
    tokenRefreshChecks = 0;
}

}  // namespace game
