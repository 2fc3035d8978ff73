#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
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
    // The only groups that are opened.
    std::vector<std::string> groups{std::begin(protocol::realtime::kChatGroups),
                                    std::end(protocol::realtime::kChatGroups)};
    std::size_t maxChannelsPerGroup = 100;
    // Channels one session may have opened that are still open.
    std::size_t maxOpenedPerSession = 3;
    std::size_t recentLogs = 30;
};

struct ChatChannel {
    std::string inDate;
    std::string group;
    std::set<SessionId> members;
    RecentLogRing recent;
    // The session whose listing opened the channel (0: none).
    SessionId openedBy = 0;

    ChatChannel(std::string id, std::string groupName, std::size_t logs)
        : inDate(std::move(id)), group(std::move(groupName)), recent(logs) {}
};

enum class JoinOutcome { Joined, UnknownChannel, Full };

// What a session left: the channel's id and the members still in it (the channel itself is gone once empty).
struct LeftChannel {
    std::string inDate;
    std::set<SessionId> members;
};

// The public chat channels of each language group, with their members and recent lines. A channel goes away when
// its last member leaves, and a group with it when that was its last channel. Not thread-safe: the realtime
// service calls it under its lock.
class ChatChannelRegistry {
public:
    using IdSource = std::function<std::string()>;
    ChatChannelRegistry(ChatChannelRules rules, IdSource ids) : rules_(std::move(rules)), ids_(std::move(ids)) {}

    bool IsGroup(std::string_view group) const;

    // The channels of a group in the order they were opened, opening a new channel when none has room (unless
    // the opener has opened its share). Empty for a group that is not served.
    std::vector<protocol::realtime::ChatChannelRow> List(std::string_view group, std::string_view serverAddress,
                                                         int32_t serverPort, SessionId opener = 0);

    // Joins the session to the channel, leaving the channel it was in.
    JoinOutcome Join(SessionId session, std::string_view group, std::string_view inDate);
    // The channel the session left, if it was in one.
    std::optional<LeftChannel> Leave(SessionId session);
    ChatChannel* ChannelOf(SessionId session);

    std::size_t GroupCount() const { return groups_.size(); }

    // Every channel with its members and recent lines, as JSON another instance can take over with Restore.
    nlohmann::json Snapshot() const;
    // Replaces every channel by those of a Snapshot (throws nlohmann::json::exception for a malformed one, and
    // then changes nothing).
    void Restore(const nlohmann::json& state);
    const ChatChannelRules& rules() const { return rules_; }

private:
    ChatChannel* Find(std::string_view group, std::string_view inDate);
    std::size_t OpenedBy(SessionId session) const;

    ChatChannelRules rules_;
    IdSource ids_;
    std::map<std::string, std::vector<std::unique_ptr<ChatChannel>>, std::less<>> groups_;
    std::map<SessionId, ChatChannel*> sessionChannel_;
};

}  // namespace server::realtime
