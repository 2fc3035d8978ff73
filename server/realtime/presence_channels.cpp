/*
 * Keeps presence membership in two maps that mirror each other, channel to sessions and session to
 * channels, so neither side needs a scan. Subscribe, Unsubscribe and RemoveSession change both
 * together, and Restore rebuilds the second from the first. Names are turned into numbers before
 * any lookup, and a name that yields none is refused or treated as having no members.
 */
#include "server/realtime/presence_channels.hpp"

#include "protocol/realtime_presence.hpp"

namespace server::realtime {

using protocol::realtime::PresenceChannelNumber;

std::vector<protocol::realtime::PresenceChannelInfo> PresenceRegistry::List() const {
    std::vector<protocol::realtime::PresenceChannelInfo> out;
    out.reserve(channels_.size());
    for (const auto& [number, members] : channels_) {
        out.push_back(
            {protocol::realtime::PresenceChannelName(std::to_string(number)), static_cast<int32_t>(members.size())});
    }
    return out;
}

SubscribeOutcome PresenceRegistry::Subscribe(SessionId session, std::string_view name) {
    auto number = PresenceChannelNumber(name, rules_.maxChannels);
    if (!number) return SubscribeOutcome::BadName;
    auto& mine = sessionChannels_[session];
    if (mine.count(*number)) return SubscribeOutcome::Subscribed;
    // Tested after the repeat check, so a session at its limit can still ask again for a channel
    // it has. With a limit of 4, the fifth distinct channel gives TooMany.
    if (mine.size() >= rules_.maxSubscriptionsPerSession) return SubscribeOutcome::TooMany;
    mine.insert(*number);
    channels_[*number].insert(session);
    return SubscribeOutcome::Subscribed;
}

bool PresenceRegistry::Unsubscribe(SessionId session, std::string_view name) {
    auto number = PresenceChannelNumber(name, rules_.maxChannels);
    if (!number) return false;
    auto it = sessionChannels_.find(session);
    if (it == sessionChannels_.end() || !it->second.erase(*number)) return false;
    // Only the member goes: an emptied channel stays in the map and is listed with a count of 0.
    channels_[*number].erase(session);
    return true;
}

void PresenceRegistry::RemoveSession(SessionId session) {
    auto it = sessionChannels_.find(session);
    if (it == sessionChannels_.end()) return;
    for (int32_t number : it->second) channels_[number].erase(session);
    sessionChannels_.erase(it);
}

bool PresenceRegistry::IsSubscribed(SessionId session, std::string_view name) const {
    auto number = PresenceChannelNumber(name, rules_.maxChannels);
    if (!number) return false;
    auto it = sessionChannels_.find(session);
    return it != sessionChannels_.end() && it->second.count(*number);
}

const std::set<SessionId>& PresenceRegistry::Members(std::string_view name) const {
    // Static because the result is a reference, which must outlive the call.
    static const std::set<SessionId> kNone;
    auto number = PresenceChannelNumber(name, rules_.maxChannels);
    if (!number) return kNone;
    auto it = channels_.find(*number);
    return it == channels_.end() ? kNone : it->second;
}

nlohmann::json PresenceRegistry::Snapshot() const {
    nlohmann::json channels = nlohmann::json::array();
    // Each entry is a pair, such as [3, [11, 12]] for channel 3 with two sessions.
    for (const auto& [number, members] : channels_) channels.push_back({number, members});
    return channels;
}

void PresenceRegistry::Restore(const nlohmann::json& state) {
    // Built aside and moved in at the end, so a throw from at or get leaves the live maps as they
    // were.
    decltype(channels_) channels;
    decltype(sessionChannels_) sessionChannels;
    for (const auto& c : state) {
        const auto number = c.at(0).get<int32_t>();
        auto& members = channels[number];
        members = c.at(1).get<std::set<SessionId>>();
        for (SessionId member : members) sessionChannels[member].insert(number);
    }
    channels_ = std::move(channels);
    sessionChannels_ = std::move(sessionChannels);
}

}  // namespace server::realtime
