#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/realtime_frames.hpp"
#include "server/realtime/recent_log.hpp"

namespace server::realtime {

using SessionId = uint64_t;

struct ChatChannelRules {
    int32_t maxUsers = 100;
    // A group gets a new channel when none has fewer than maxUsers - roomMargin users.
    int32_t roomMargin = 10;
    std::size_t maxGroups = 64;
    std::size_t maxChannelsPerGroup = 100;
    std::size_t recentLogs = 30;
};

struct ChatChannel {
    std::string inDate;
    std::string group;
    std::set<SessionId> members;
    RecentLogRing recent;

    ChatChannel(std::string id, std::string groupName, std::size_t logs)
        : inDate(std::move(id)), group(std::move(groupName)), recent(logs) {}
};

enum class JoinOutcome { Joined, UnknownChannel, Full };

// The public chat channels of each language group, with their members and recent lines. Not thread-safe: the
// realtime service calls it under its lock.
class ChatChannelRegistry {
public:
    using IdSource = std::function<std::string()>;
    ChatChannelRegistry(ChatChannelRules rules, IdSource ids) : rules_(rules), ids_(std::move(ids)) {}

    // The channels of a group in the order they were opened, opening the group or a new channel when none has
    // room. Empty when the group limit is reached and the group is unknown.
    std::vector<protocol::realtime::ChatChannelRow> List(std::string_view group, std::string_view serverAddress,
                                                         int32_t serverPort);

    // Joins the session to the channel, leaving the channel it was in.
    JoinOutcome Join(SessionId session, std::string_view group, std::string_view inDate);
    // The channel the session left, or null.
    ChatChannel* Leave(SessionId session);
    ChatChannel* ChannelOf(SessionId session);

    const ChatChannelRules& rules() const { return rules_; }

private:
    ChatChannel* Find(std::string_view group, std::string_view inDate);

    ChatChannelRules rules_;
    IdSource ids_;
    std::map<std::string, std::vector<std::unique_ptr<ChatChannel>>, std::less<>> groups_;
    std::map<SessionId, ChatChannel*> sessionChannel_;
};

}  // namespace server::realtime
