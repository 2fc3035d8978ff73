#include "server/realtime/chat_channels.hpp"

namespace server::realtime {

std::vector<protocol::realtime::ChatChannelRow> ChatChannelRegistry::List(std::string_view group,
                                                                          std::string_view serverAddress,
                                                                          int32_t serverPort) {
    auto it = groups_.find(group);
    if (it == groups_.end()) {
        if (groups_.size() >= rules_.maxGroups) return {};
        it = groups_.emplace(std::string(group), std::vector<std::unique_ptr<ChatChannel>>{}).first;
    }
    auto& channels = it->second;
    bool room = false;
    for (const auto& c : channels) {
        if (static_cast<int32_t>(c->members.size()) < rules_.maxUsers - rules_.roomMargin) room = true;
    }
    if (!room && channels.size() < rules_.maxChannelsPerGroup) {
        channels.push_back(std::make_unique<ChatChannel>(ids_(), std::string(group), rules_.recentLogs));
    }
    std::vector<protocol::realtime::ChatChannelRow> rows;
    for (const auto& c : channels) {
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
    if (channel->members.count(session)) return JoinOutcome::Joined;
    if (static_cast<int32_t>(channel->members.size()) >= rules_.maxUsers) return JoinOutcome::Full;
    Leave(session);
    channel->members.insert(session);
    sessionChannel_[session] = channel;
    return JoinOutcome::Joined;
}

ChatChannel* ChatChannelRegistry::Leave(SessionId session) {
    auto it = sessionChannel_.find(session);
    if (it == sessionChannel_.end()) return nullptr;
    ChatChannel* channel = it->second;
    channel->members.erase(session);
    sessionChannel_.erase(it);
    return channel;
}

ChatChannel* ChatChannelRegistry::ChannelOf(SessionId session) {
    auto it = sessionChannel_.find(session);
    return it == sessionChannel_.end() ? nullptr : it->second;
}

}  // namespace server::realtime
