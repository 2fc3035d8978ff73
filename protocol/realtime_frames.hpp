#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Frames of the realtime socket (chat and presence). Every frame is one WebSocket text message holding a JSON
// object with an "op" member. Client requests carry an "id" (0 when no answer is wanted); the service answers a
// request with an "answer" frame of the same id, and pushes events as frames of their own op.
namespace protocol::realtime {

inline constexpr std::string_view kPath = "/realtime";

// Limits checked on both sides. Texts are counted in UTF-8 bytes.
inline constexpr std::size_t kMaxFrameBytes = 16 * 1024;
inline constexpr std::size_t kMaxTokenBytes = 512;
inline constexpr std::size_t kMaxNameBytes = 64;
inline constexpr std::size_t kMaxChatTextBytes = 2048;
inline constexpr std::size_t kMaxPresenceTextBytes = 1024;
inline constexpr std::size_t kMaxNoticeBytes = 4096;
inline constexpr std::size_t kMaxReasonBytes = 256;
inline constexpr std::size_t kMaxDetailsBytes = 2048;
inline constexpr std::size_t kMaxReplacementBytes = 4;
inline constexpr int64_t kMaxRequestId = 0x7fffffff;

namespace op {
inline constexpr std::string_view kAuth = "auth";
inline constexpr std::string_view kChannelList = "channel_list";
inline constexpr std::string_view kJoin = "join";
inline constexpr std::string_view kLeave = "leave";
inline constexpr std::string_view kChat = "chat";
inline constexpr std::string_view kWhisper = "whisper";
inline constexpr std::string_view kFilter = "filter";
inline constexpr std::string_view kBlock = "block";
inline constexpr std::string_view kUnblock = "unblock";
inline constexpr std::string_view kIsBlocked = "is_blocked";
inline constexpr std::string_view kBlockList = "block_list";
inline constexpr std::string_view kReport = "report";
inline constexpr std::string_view kNotify = "notify";
inline constexpr std::string_view kPresenceList = "p_list";
inline constexpr std::string_view kPresenceSubscribe = "p_sub";
inline constexpr std::string_view kPresenceUnsubscribe = "p_unsub";
inline constexpr std::string_view kPresencePublish = "p_pub";
// Service to client.
inline constexpr std::string_view kAnswer = "answer";
inline constexpr std::string_view kJoined = "joined";
inline constexpr std::string_view kLeft = "left";
inline constexpr std::string_view kRecentLogs = "recent_logs";
inline constexpr std::string_view kNotification = "notification";
inline constexpr std::string_view kPresenceMessage = "p_message";
}  // namespace op

// Error codes of answers and error records.
namespace code {
inline constexpr std::string_view kSuccess = "Success";
inline constexpr std::string_view kBadFrame = "bad_frame";
inline constexpr std::string_view kUnknownOp = "unknown_op";
inline constexpr std::string_view kInvalidValue = "invalid_value";
inline constexpr std::string_view kUnauthorized = "unauthorized";
inline constexpr std::string_view kForbidden = "forbidden";
inline constexpr std::string_view kNotFound = "not_found";
inline constexpr std::string_view kNotJoined = "not_joined";
inline constexpr std::string_view kChannelFull = "channel_full";
inline constexpr std::string_view kRepeatedLine = "repeated_line";
inline constexpr std::string_view kTimedOut = "timed_out";
inline constexpr std::string_view kLimit = "limit";
inline constexpr std::string_view kDisconnected = "disconnected";
inline constexpr std::string_view kServerError = "server_error";
}  // namespace code

// The chat groups the service serves, one per language of its players; other group names are refused.
inline constexpr std::string_view kKoreanChatGroup = "한국채널";
inline constexpr std::string_view kAmericanChatGroup = "미국채널";
inline constexpr std::string_view kChatGroups[] = {kKoreanChatGroup, kAmericanChatGroup};

enum class ChannelKind : int32_t { Public = 0, Guild = 1 };

// The outcome the chat events carry: category kSuccess, or an error code with a reason.
struct ErrorRecord {
    std::string category = std::string(code::kSuccess);
    std::string reason;

    bool IsSuccess() const { return category == code::kSuccess; }
    static ErrorRecord Fail(std::string_view category, std::string_view reason) {
        return ErrorRecord{std::string(category), std::string(reason)};
    }
};

// Reads typed members out of a received JSON object, checking types and ranges; the first problem is kept in
// error() and later reads return defaults.
class FieldReader {
public:
    explicit FieldReader(const nlohmann::json& object) : object_(object) {}

    std::string String(std::string_view key, std::size_t maxBytes, bool allowEmpty = false);
    int64_t Int(std::string_view key, int64_t min, int64_t max);
    std::optional<int64_t> OptionalInt(std::string_view key, int64_t min, int64_t max);
    bool Bool(std::string_view key);
    // A list of strings, at most maxCount, each at most maxBytes.
    std::vector<std::string> Strings(std::string_view key, std::size_t maxCount, std::size_t maxBytes);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(std::string message);

private:
    const nlohmann::json* Member(std::string_view key);

    const nlohmann::json& object_;
    std::string error_;
};

// A received frame: its op and request id, with the whole object for the op's own fields.
struct Frame {
    std::string op;
    int64_t id = 0;
    nlohmann::json body;
};

// Parses one received message. Refuses texts over kMaxFrameBytes, malformed JSON, non-objects, non-finite
// numbers, nesting deeper than 8 and a missing or bad "op"/"id". On refusal returns nullopt and sets error.
std::optional<Frame> ParseFrame(std::string_view text, std::string& error);

// Serialises a frame (never throws: texts are valid UTF-8 because they were read or built from valid UTF-8;
// anything invalid is replaced).
std::string Serialize(const nlohmann::json& frame);

// Answer to a request: ok with a result object, or an error code with a message.
struct Answer {
    int64_t id = 0;
    std::string forOp;
    bool ok = true;
    std::string code;
    std::string message;
    nlohmann::json result = nlohmann::json::object();

    nlohmann::json ToJson() const;
    static std::optional<Answer> FromJson(const Frame& frame, std::string& error);
    static Answer Success(int64_t id, std::string_view forOp, nlohmann::json result = nlohmann::json::object());
    static Answer Error(int64_t id, std::string_view forOp, std::string_view code, std::string_view message);
};

// Client requests. Each has ToJson (with its op and id) and FromJson (range-checked).
struct AuthRequest {
    std::string token;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<AuthRequest> FromJson(const Frame& frame, std::string& error);
};

struct ChannelListRequest {
    std::string group;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<ChannelListRequest> FromJson(const Frame& frame, std::string& error);
};

struct JoinRequest {
    ChannelKind kind = ChannelKind::Public;
    std::string group;
    std::string channel;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<JoinRequest> FromJson(const Frame& frame, std::string& error);
};

struct LeaveRequest {
    ChannelKind kind = ChannelKind::Public;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<LeaveRequest> FromJson(const Frame& frame, std::string& error);
};

struct ChatRequest {
    ChannelKind kind = ChannelKind::Public;
    std::string text;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<ChatRequest> FromJson(const Frame& frame, std::string& error);
};

struct WhisperRequest {
    std::string to;
    std::string text;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<WhisperRequest> FromJson(const Frame& frame, std::string& error);
};

struct FilterRequest {
    bool use = true;
    std::string replacement = "*";
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<FilterRequest> FromJson(const Frame& frame, std::string& error);
};

// block, unblock and is_blocked (op chosen by the caller); block_list has no field.
struct NicknameRequest {
    std::string nickname;
    nlohmann::json ToJson(std::string_view opName, int64_t id) const;
    static std::optional<NicknameRequest> FromJson(const Frame& frame, std::string& error);
};

struct ReportRequest {
    std::string nickname;
    std::string reason;
    std::string details;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<ReportRequest> FromJson(const Frame& frame, std::string& error);
};

struct NotifyRequest {
    std::string message;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<NotifyRequest> FromJson(const Frame& frame, std::string& error);
};

// p_sub and p_unsub (op chosen by the caller).
struct PresenceChannelRequest {
    std::string channel;
    nlohmann::json ToJson(std::string_view opName, int64_t id) const;
    static std::optional<PresenceChannelRequest> FromJson(const Frame& frame, std::string& error);
};

struct PresencePublishRequest {
    std::string channel;
    std::string text;
    nlohmann::json ToJson(int64_t id) const;
    static std::optional<PresencePublishRequest> FromJson(const Frame& frame, std::string& error);
};

// A frame with only an op and an id (block_list, p_list).
nlohmann::json BareRequest(std::string_view opName, int64_t id);

// Service events.
// A member joining or leaving a channel: both events carry the same fields.
struct MembershipEvent {
    ChannelKind kind = ChannelKind::Public;
    std::string channel;
    std::string nickname;
    bool remote = false;
    ErrorRecord error;
};

struct JoinedEvent : MembershipEvent {
    nlohmann::json ToJson() const;
    static std::optional<JoinedEvent> FromJson(const Frame& frame, std::string& error);
};

struct LeftEvent : MembershipEvent {
    nlohmann::json ToJson() const;
    static std::optional<LeftEvent> FromJson(const Frame& frame, std::string& error);
};

struct ChatEvent {
    ChannelKind kind = ChannelKind::Public;
    std::string channel;
    std::string from;
    std::string message;
    ErrorRecord error;
    nlohmann::json ToJson() const;
    static std::optional<ChatEvent> FromJson(const Frame& frame, std::string& error);
};

struct WhisperEvent {
    std::string from;
    std::string to;
    std::string message;
    ErrorRecord error;
    nlohmann::json ToJson() const;
    static std::optional<WhisperEvent> FromJson(const Frame& frame, std::string& error);
};

struct RecentLog {
    std::string nickname;
    std::string message;
};

inline constexpr std::size_t kMaxRecentLogs = 50;

// Logs of a channel, newest first.
struct RecentLogsEvent {
    ChannelKind kind = ChannelKind::Public;
    std::string channel;
    std::vector<RecentLog> logs;
    nlohmann::json ToJson() const;
    static std::optional<RecentLogsEvent> FromJson(const Frame& frame, std::string& error);
};

struct NotificationEvent {
    std::string message;
    nlohmann::json ToJson() const;
    static std::optional<NotificationEvent> FromJson(const Frame& frame, std::string& error);
};

struct PresenceMessageEvent {
    std::string channel;
    std::string from;
    std::string text;
    nlohmann::json ToJson() const;
    static std::optional<PresenceMessageEvent> FromJson(const Frame& frame, std::string& error);
};

// One chat channel of a group as the channel list gives it (the answer's "rows").
struct ChatChannelRow {
    std::string inDate;
    std::string groupName;
    std::string serverAddress;
    int32_t serverPort = 0;
    int32_t joinedUserCount = 0;
    int32_t maxUserCount = 0;
};

inline constexpr std::size_t kMaxChatChannelRows = 1000;

nlohmann::json ChatChannelRowsResult(const std::vector<ChatChannelRow>& rows);
std::optional<std::vector<ChatChannelRow>> ReadChatChannelRows(const nlohmann::json& result, std::string& error);

// One presence channel as the channel list gives it.
struct PresenceChannelInfo {
    std::string name;
    int32_t userCount = 0;
};

inline constexpr std::size_t kMaxPresenceChannels = 1000;

nlohmann::json PresenceChannelsResult(const std::vector<PresenceChannelInfo>& channels);
std::optional<std::vector<PresenceChannelInfo>> ReadPresenceChannels(const nlohmann::json& result, std::string& error);

}  // namespace protocol::realtime
