#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "platform/realtime/realtime_connection.hpp"

namespace platform {
class BackendClient;
class RealtimeChatClient;
}  // namespace platform

namespace game {

// The realtime socket of the play screen with its chat client, signed in with the backend client's session. It
// lives on an object of the play scene, so the socket closes when the scene goes.
class ChatServices : public engine::Component {
public:
    ChatServices();
    ~ChatServices() override;

    // Connects to the realtime socket of the service at url ("http://host:port"), signing in with the session of
    // client; false when the url names no port.
    bool Open(const std::string& url, platform::BackendClient& client);
    // The same with an endpoint given whole (tests).
    void Open(platform::RealtimeEndpoint endpoint);

    platform::RealtimeConnection* connection() const { return connection_.get(); }
    platform::RealtimeChatClient* chat() const { return chat_.get(); }

    // Host and port of "http://host:port[/...]".
    static std::optional<platform::RealtimeEndpoint> EndpointOf(std::string_view url);

    void OnDestroy() override;

private:
    std::unique_ptr<platform::RealtimeConnection> connection_;
    std::unique_ptr<platform::RealtimeChatClient> chat_;
};

}  // namespace game
