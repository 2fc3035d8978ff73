/*
 * Owns the realtime connection and the chat client built on it. The client is constructed from the
 * connection, so it goes first whenever the two are replaced or closed.
 */
#include "game/chat/chat_services.hpp"

#include "platform/backend/backend_client.hpp"
#include "platform/backend/http_connection.hpp"
#include "platform/realtime/realtime_chat_client.hpp"

namespace game {

// Defined here because unique_ptr needs the complete RealtimeChatClient type to delete it.
ChatServices::ChatServices() = default;
ChatServices::~ChatServices() = default;

std::optional<platform::RealtimeEndpoint> ChatServices::EndpointOf(std::string_view url) {
    // The realtime socket is at the service's own address: ws:// beside http://, wss:// beside https://.
    auto address = platform::ServiceAddress::Parse(url.substr(0, url.find('/', url.find("//") + 2)));
    if (!address) return std::nullopt;
    platform::RealtimeEndpoint endpoint;
    endpoint.host = address->host;
    endpoint.port = address->port;
    endpoint.tls = address->tls;
    return endpoint;
}

bool ChatServices::Open(const std::string& url, platform::BackendClient& client) {
    auto endpoint = EndpointOf(url);
    if (!endpoint) return false;
    platform::BackendClient* backend = &client;
    // The token is read at each call, not stored here, so client must outlive the connection.
    endpoint->token = [backend] { return backend->AccessToken(); };
    Open(std::move(*endpoint));
    return true;
}

void ChatServices::Open(platform::RealtimeEndpoint endpoint) {
    chat_.reset();
    connection_ = std::make_unique<platform::RealtimeConnection>(std::move(endpoint));
    chat_ = std::make_unique<platform::RealtimeChatClient>(*connection_);
}

void ChatServices::OnDestroy() {
    chat_.reset();
    connection_.reset();
}

}  // namespace game
