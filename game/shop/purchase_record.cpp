/*
 * Sends one row describing a purchase to the backend's account_purchase table, and returns
 * nothing, so the caller cannot tell whether it was stored.
 */
#include <nlohmann/json.hpp>

#include "game/backend/back_end_server_manager.hpp"
#include "game/startup/server_table_util.hpp"

namespace game {

void ServerTableUtil::InsertPurchaseRecord(const std::string& productId, const std::string& productName,
                                           const std::string& description, const std::string& price) {
    platform::BackendClient* client = BackEndServerManager::Client();
    // Without a client the row is dropped here: it is neither kept for later nor logged.
    if (!client) return;
    // The answer is not checked: the grant does not depend on the record.
    client->InsertRow("account_purchase", nlohmann::json{{"ProductId", productId},
                                                         {"ProductName", productName},
                                                         {"ProductDesc", description},
                                                         {"ProductPrice", price}});
}

}  // namespace game
