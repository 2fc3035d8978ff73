#include "game/chat/chat_services.hpp"

#include <charconv>

#include "platform/backend/backend_client.hpp"
#include "platform/realtime/realtime_chat_client.hpp"

namespace game {

ChatServices::ChatServices() = default;
ChatServices::~ChatServices() = default;

std::optional<platform::RealtimeEndpoint> ChatServices::EndpointOf(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
    url.remove_prefix(scheme.size());
    url = url.substr(0, url.find('/'));
    size_t colon = url.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    std::string_view portText = url.substr(colon + 1);
    unsigned port = 0;
    auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc() || ptr != portText.data() + portText.size() || port == 0 || port > 65535) return std::nullopt;
    platform::RealtimeEndpoint endpoint;
    endpoint.host = std::string(url.substr(0, colon));
    endpoint.port = static_cast<uint16_t>(port);
    return endpoint;
}

bool ChatServices::Open(const std::string& url, platform::BackendClient& client) {
    auto endpoint = EndpointOf(url);
    if (!endpoint) return false;
    platform::BackendClient* backend = &client;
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
