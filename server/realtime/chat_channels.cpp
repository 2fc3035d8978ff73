/*
 * Keeps the chat channels of each group and the one channel each session is in. Membership is held
 * twice, in the channel's member set and in a map from session to channel, and Join, Leave and
 * Restore keep the two in step. Channels sit behind unique_ptr, so the map's raw pointers survive
 * changes to the lists around them. Nothing here takes a lock, so callers must keep calls from
 * overlapping.
 */
#include "server/realtime/chat_channels.hpp"

#include <algorithm>

namespace server::realtime {

bool ChatChannelRegistry::IsGroup(std::string_view group) const {
    return std::find(rules_.groups.begin(), rules_.groups.end(), group) != rules_.groups.end();
}

// Counts channels still open, so one that closes frees its place in the opener's bound.
std::size_t ChatChannelRegistry::OpenedBy(SessionId session) const {
    std::size_t count = 0;
    for (const auto& [name, channels] : groups_) {
        for (const auto& c : channels) count += c->openedBy == session ? 1 : 0;
    }
    return count;
}

// Listing can change state: when no channel of the group has room, a new one is opened first,
// within the bounds per group and per opener.
std::vector<protocol::realtime::ChatChannelRow> ChatChannelRegistry::List(std::string_view group,
                                                                          std::string_view serverAddress,
                                                                          int32_t serverPort, SessionId opener) {
    if (!IsGroup(group)) return {};
    auto it = groups_.find(group);
    bool room = false;
    if (it != groups_.end()) {
        for (const auto& c : it->second) {
            // The margin makes a channel count as full early: with 100 users at most and a margin
            // of 10, 89 members leave room and 90 do not, though Join still admits up to 100.
            if (static_cast<int32_t>(c->members.size()) < rules_.maxUsers - rules_.roomMargin) room = true;
        }
    }
    std::size_t open = it == groups_.end() ? 0 : it->second.size();
    // Opener 0 is exempt from the bound per session.
    bool mayOpen = opener == 0 || OpenedBy(opener) < rules_.maxOpenedPerSession;
    if (!room && open < rules_.maxChannelsPerGroup && mayOpen) {
        if (it == groups_.end())
            it = groups_.emplace(std::string(group), std::vector<std::unique_ptr<ChatChannel>>{}).first;
        auto channel = std::make_unique<ChatChannel>(ids_(), std::string(group), rules_.recentLogs);
        channel->openedBy = opener;
        it->second.push_back(std::move(channel));
    }
    std::vector<protocol::realtime::ChatChannelRow> rows;
    if (it == groups_.end()) return rows;
    for (const auto& c : it->second) {
        protocol::realtime::ChatChannelRow row;
        row.inDate = c->inDate;
        row.groupName = c->group;
        row.serverAddress = std::string(serverAddress);
        row.serverPort = serverPort;
        row.joinedUserCount = static_cast<int32_t>(c->members.size());
        row.maxUserCount = rules_.maxUsers;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The pointer is good until the channel's last member leaves or Restore replaces the channels.
ChatChannel* ChatChannelRegistry::Find(std::string_view group, std::string_view inDate) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return nullptr;
    for (auto& c : it->second) {
        if (c->inDate == inDate) return c.get();
    }
    return nullptr;
}

JoinOutcome ChatChannelRegistry::Join(SessionId session, std::string_view group, std::string_view inDate) {
    ChatChannel* channel = Find(group, inDate);
    if (!channel) return JoinOutcome::UnknownChannel;
    // Tested before the size, so a session already in a full channel is told it joined.
    if (channel->members.count(session)) return JoinOutcome::Joined;
    if (static_cast<int32_t>(channel->members.size()) >= rules_.maxUsers) return JoinOutcome::Full;
    // Comes after the checks, so a refused join leaves the session where it was. It may destroy
    // the old channel but not the target, which is a different one at this point.
    Leave(session);
    channel->members.insert(session);
    sessionChannel_[session] = channel;
    return JoinOutcome::Joined;
}

std::optional<LeftChannel> ChatChannelRegistry::Leave(SessionId session) {
    auto it = sessionChannel_.find(session);
    if (it == sessionChannel_.end()) return std::nullopt;
    ChatChannel* channel = it->second;
    sessionChannel_.erase(it);
    channel->members.erase(session);
    // Copied before the channel can be destroyed below; the members are those who remain.
    LeftChannel left{channel->inDate, channel->members};
    if (channel->members.empty()) {
        auto group = groups_.find(channel->group);
        auto& channels = group->second;
        channels.erase(
            std::find_if(channels.begin(), channels.end(), [channel](const auto& c) { return c.get() == channel; }));
        // A group without channels is dropped; List adds it again when it opens one.
        if (channels.empty()) groups_.erase(group);
    }
    return left;
}

ChatChannel* ChatChannelRegistry::ChannelOf(SessionId session) {
    auto it = sessionChannel_.find(session);
    return it == sessionChannel_.end() ? nullptr : it->second;
}

nlohmann::json ChatChannelRegistry::Snapshot() const {
    nlohmann::json groups = nlohmann::json::array();
    for (const auto& [group, channels] : groups_) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& channel : channels) {
            nlohmann::json lines = nlohmann::json::array();
            auto recent = channel->recent.NewestFirst();
            // Walked backwards to write the oldest line first, so that Restore can add the lines
            // in the order they were said.
            for (auto line = recent.rbegin(); line != recent.rend(); ++line) {
                lines.push_back({line->senderId, line->log.nickname, line->log.message});
            }
            list.push_back({{"id", channel->inDate},
                            {"by", channel->openedBy},
                            {"members", channel->members},
                            {"lines", std::move(lines)}});
        }
        groups.push_back({{"group", group}, {"channels", std::move(list)}});
    }
    return groups;
}

// Builds the new state in locals and swaps it in at the end, so a missing key or a wrong type
// throws with the current channels untouched. The map of sessions is not in the snapshot and is
// rebuilt from the members.
void ChatChannelRegistry::Restore(const nlohmann::json& state) {
    decltype(groups_) groups;
    decltype(sessionChannel_) sessionChannel;
    for (const auto& g : state) {
        const std::string group = g.at("group").get<std::string>();
        auto& channels = groups[group];
        for (const auto& c : g.at("channels")) {
            auto channel = std::make_unique<ChatChannel>(c.at("id").get<std::string>(), group, rules_.recentLogs);
            channel->openedBy = c.at("by").get<SessionId>();
            channel->members = c.at("members").get<std::set<SessionId>>();
            for (const auto& line : c.at("lines")) {
                channel->recent.Add(
                    {line.at(0).get<std::string>(), {line.at(1).get<std::string>(), line.at(2).get<std::string>()}});
            }
            // Taken before the unique_ptr moves into the list; the move leaves the channel at its
            // address.
            for (SessionId member : channel->members) sessionChannel[member] = channel.get();
            channels.push_back(std::move(channel));
        }
        if (channels.empty()) groups.erase(group);
    }
    groups_ = std::move(groups);
    sessionChannel_ = std::move(sessionChannel);
}

}  // namespace server::realtime
