/*
 * Sends log rows and purchase rows to the backend and keeps the sign-in token fresh. Each method
 * fetches the client anew and does nothing when there is none. The refresh timer is static, so all
 * callers of RefreshTokenIfDue share it.
 */
#include "engine/core/clock.hpp"
#include "engine/log/log.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/backend/server_table_util.hpp"
#include "platform/backend/backend_client.hpp"

namespace game {

using engine::Log;
using nlohmann::json;

std::optional<ServerTableUtil::Time> ServerTableUtil::lastTokenRefreshTime;

void ServerTableUtil::InsertGameLog(const std::string& logType, const std::string& text) {
    platform::BackendClient* c = BackEndServerManager::Client();
    if (c && c->IsSignedIn()) c->InsertGameLog(logType, json{{"Data", text}});
}

void ServerTableUtil::InsertDBLog(const std::string& logType, const std::string& text) {
    platform::BackendClient* c = BackEndServerManager::Client();
    if (c && c->IsSignedIn()) c->InsertGameLog(logType, json{{"DB", text}});
}

// Unlike the two logs above, this asks only for a client and does not check IsSignedIn first.
void ServerTableUtil::InsertPurchaseRecord(const std::string& productId, const std::string& productName,
                                           const std::string& description, const std::string& price) {
    platform::BackendClient* c = BackEndServerManager::Client();
    if (!c) return;
    c->InsertRow("account_purchase", json{{"ProductId", productId},
                                          {"ProductName", productName},
                                          {"ProductDesc", description},
                                          {"ProductPrice", price}});
}

void ServerTableUtil::RefreshTokenIfDue() {
    const Time now = engine::Clock::UtcNow();
    // The first call only starts the timer, so no refresh happens until seven hours later.
    if (!lastTokenRefreshTime) lastTokenRefreshTime = now;
    // The cast drops part hours: 6 h 59 min counts as 6 and returns.
    if (std::chrono::duration_cast<std::chrono::hours>(now - *lastTokenRefreshTime).count() < 7) return;
    // Set before the attempt, so a missing client or a failed refresh also waits the full seven
    // hours.
    lastTokenRefreshTime = now;
    platform::BackendClient* c = BackEndServerManager::Client();
    if (!c) return;
    if (!c->RefreshToken().IsSuccess()) {
        c->RefreshToken();
        Log::Info("토큰 갱신 다시 시도");
    }
    Log::Debug("토큰 갱신");
}

}  // namespace game
