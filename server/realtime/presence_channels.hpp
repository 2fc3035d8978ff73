#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/realtime_frames.hpp"
#include "server/realtime/chat_channels.hpp"

namespace server::realtime {

struct PresenceRules {
    // Channel numbers run below this.
    int32_t maxChannels = static_cast<int32_t>(protocol::realtime::kMaxPresenceChannels);
    // Channels one session may be subscribed to at once.
    std::size_t maxSubscriptionsPerSession = 4;
};

enum class SubscribeOutcome { Subscribed, BadName, TooMany };

// Presence channels "QRN_" + n: created on first subscribe and kept (with their count) while the service runs,
// so the list stays numbered without gaps for clients that open "QRN_" + (number of channels).
class PresenceRegistry {
public:
    explicit PresenceRegistry(PresenceRules rules = {}) : rules_(rules) {}

    std::vector<protocol::realtime::PresenceChannelInfo> List() const;
    SubscribeOutcome Subscribe(SessionId session, std::string_view name);
    // False when the session was not subscribed there.
    bool Unsubscribe(SessionId session, std::string_view name);
    void RemoveSession(SessionId session);
    bool IsSubscribed(SessionId session, std::string_view name) const;
    // Members of a channel (empty for an unknown one).
    const std::set<SessionId>& Members(std::string_view name) const;

    // The channels and their members as JSON, and back (Restore throws nlohmann::json::exception for a malformed
    // snapshot, and then changes nothing).
    nlohmann::json Snapshot() const;
    void Restore(const nlohmann::json& state);

private:
    PresenceRules rules_;
    std::map<int32_t, std::set<SessionId>> channels_;
    std::map<SessionId, std::set<int32_t>> sessionChannels_;
};

}  // namespace server::realtime
