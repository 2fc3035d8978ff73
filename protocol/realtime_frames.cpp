/*
 * Turns realtime messages into JSON text and back, checking what arrives. ParseFrame bounds the
 * text, parses it and reads the op name and id; the caller then picks a FromJson by that op, since
 * no FromJson checks it. Fields are read through a FieldReader, which remembers the first failure
 * and answers later reads with defaults, and Finish turns that state into a value or an error
 * text. The ToJson side applies no limits, so a text or list that is too long is refused only when
 * it is read.
 */
#include "protocol/realtime_frames.hpp"

#include <cmath>

namespace protocol::realtime {

using nlohmann::json;

namespace {

// Deepest level a value may sit at, counting the frame itself as 0. A chat channel row inside an
// answer reaches 4: frame, result, rows, row, field.
constexpr int kMaxDepth = 8;

// Walks arrays and objects depth first and stops at the first bad value. The depth test comes
// before the descent, so the recursion ends at level 9 however deep the text nests. Scalars count
// as a level too: a plain number at level 9 is refused.
bool CheckValue(const json& value, int depth) {
    if (depth > kMaxDepth) return false;
    if (value.is_number_float()) return std::isfinite(value.get<double>());
    if (value.is_array() || value.is_object()) {
        for (const auto& item : value) {
            if (!CheckValue(item, depth + 1)) return false;
        }
    }
    return true;
}

json ErrorJson(const ErrorRecord& e) { return json{{"category", e.category}, {"reason", e.reason}}; }

// Reads the optional "error" member of an event. When it is absent the record keeps its defaults
// and nothing fails; when it is present but not an object, null included, the read fails.
ErrorRecord ReadError(FieldReader& reader, const json& body) {
    ErrorRecord record;
    auto it = body.find("error");
    if (it == body.end()) return record;
    if (!it->is_object()) {
        reader.Fail("error must be an object");
        return record;
    }
    FieldReader inner(*it);
    record.category = inner.String("category", kMaxNameBytes);
    record.reason = inner.String("reason", kMaxReasonBytes, true);
    // The inner reader keeps its own error, so it has to be handed to the outer one; otherwise
    // Finish would return a half-read event. The prefix gives texts such as "error.category is
    // missing".
    if (!inner.ok()) reader.Fail("error." + inner.error());
    return record;
}

// The range is checked before the cast, and a failed Int returns its minimum, 0, so the enum holds
// 0 or 1 in every case. A new kind needs a wider range here.
ChannelKind ReadKind(FieldReader& reader) { return static_cast<ChannelKind>(reader.Int("kind", 0, 1)); }

json Request(std::string_view opName, int64_t id) { return json{{"op", opName}, {"id", id}}; }

// Runs build first and looks at the reader afterwards, so build must report its failures through
// that same reader. On failure the built value is dropped and error gets the reader's message; on
// success error is left as it was.
template <typename T, typename F>
std::optional<T> Finish(FieldReader& reader, std::string& error, F&& build) {
    T value = build();
    if (!reader.ok()) {
        error = reader.error();
        return std::nullopt;
    }
    return value;
}

}  // namespace

// Common first step of the typed reads: a pointer to the member, or null with a failure recorded.
// After an earlier failure it returns null at once, which lets callers read field after field and
// check ok() once at the end.
const json* FieldReader::Member(std::string_view key) {
    if (!ok()) return nullptr;
    if (!object_.is_object()) {
        Fail("frame is not an object");
        return nullptr;
    }
    auto it = object_.find(key);
    if (it == object_.end()) {
        Fail(std::string(key) + " is missing");
        return nullptr;
    }
    return &*it;
}

void FieldReader::Fail(std::string message) {
    // Only the first message is kept, so the error names the field that went wrong first and not a
    // later consequence.
    if (error_.empty()) error_ = std::move(message);
}

// maxBytes counts UTF-8 bytes, not characters: a limit of 30 holds ten Hangul syllables of three
// bytes each. The empty text returned on failure looks like an empty field, so ok() has to be
// checked before the value is used.
std::string FieldReader::String(std::string_view key, std::size_t maxBytes, bool allowEmpty) {
    const json* value = Member(key);
    if (!value) return {};
    if (!value->is_string()) {
        Fail(std::string(key) + " must be a string");
        return {};
    }
    const auto& text = value->get_ref<const std::string&>();
    if (text.size() > maxBytes) {
        Fail(std::string(key) + " is too long");
        return {};
    }
    if (!allowEmpty && text.empty()) {
        Fail(std::string(key) + " is empty");
        return {};
    }
    return text;
}

// Returns min on every failure, so only ok() tells a refused value from a real one that equals
// min.
int64_t FieldReader::Int(std::string_view key, int64_t min, int64_t max) {
    const json* value = Member(key);
    if (!value) return min;
    // True for signed and unsigned integers alike; 1.0 is a float to the parser and is refused.
    if (!value->is_number_integer()) {
        Fail(std::string(key) + " must be an integer");
        return min;
    }
    int64_t n = 0;
    // The parser stores non-negative literals as unsigned. Comparing before the cast keeps
    // 9223372036854775808 (2^63), which does not fit int64_t, from turning negative. max is taken
    // to be non-negative, since a negative one would become a huge unsigned limit.
    if (value->is_number_unsigned()) {
        uint64_t u = value->get<uint64_t>();
        if (u > static_cast<uint64_t>(max)) {
            Fail(std::string(key) + " is out of range");
            return min;
        }
        n = static_cast<int64_t>(u);
    } else {
        n = value->get<int64_t>();
    }
    // Still needed after the unsigned branch, which has tested only the upper end.
    if (n < min || n > max) {
        Fail(std::string(key) + " is out of range");
        return min;
    }
    return n;
}

// A missing key gives nullopt with ok() still true, while a present but bad value, null included,
// gives nullopt and records a failure. Callers that care about the difference have to ask ok().
std::optional<int64_t> FieldReader::OptionalInt(std::string_view key, int64_t min, int64_t max) {
    if (!ok() || !object_.is_object() || !object_.contains(key)) return std::nullopt;
    int64_t n = Int(key, min, max);
    if (!ok()) return std::nullopt;
    return n;
}

bool FieldReader::Bool(std::string_view key) {
    const json* value = Member(key);
    if (!value) return false;
    if (!value->is_boolean()) {
        Fail(std::string(key) + " must be true or false");
        return false;
    }
    return value->get<bool>();
}

// One bad item fails the whole list and drops the items collected before it. Empty texts and an
// empty list are accepted.
std::vector<std::string> FieldReader::Strings(std::string_view key, std::size_t maxCount, std::size_t maxBytes) {
    const json* value = Member(key);
    std::vector<std::string> out;
    if (!value) return out;
    if (!value->is_array() || value->size() > maxCount) {
        Fail(std::string(key) + " must be a list of at most " + std::to_string(maxCount) + " texts");
        return out;
    }
    for (const auto& item : *value) {
        if (!item.is_string() || item.get_ref<const std::string&>().size() > maxBytes) {
            Fail(std::string(key) + " holds a bad text");
            return {};
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

// The size is tested before parsing, which bounds the work a text can cost, and the depth before
// any field is read. error is written only on failure.
std::optional<Frame> ParseFrame(std::string_view text, std::string& error) {
    if (text.size() > kMaxFrameBytes) {
        error = "frame is too large";
        return std::nullopt;
    }
    // With exceptions turned off, malformed JSON comes back as a discarded value instead of a
    // throw.
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        error = "frame is not JSON";
        return std::nullopt;
    }
    if (!value.is_object()) {
        error = "frame is not an object";
        return std::nullopt;
    }
    if (!CheckValue(value, 0)) {
        error = "frame holds a non-finite number or is nested too deep";
        return std::nullopt;
    }
    FieldReader reader(value);
    Frame frame;
    frame.op = reader.String("op", kMaxNameBytes);
    // A frame without an id gets 0. value_or turns a bad id into 0 as well, so the reader's state
    // has to be tested right after.
    frame.id = reader.OptionalInt("id", 0, kMaxRequestId).value_or(0);
    if (!reader.ok()) {
        error = reader.error();
        return std::nullopt;
    }
    // Moved only once op and id have been read; both also remain in body as members.
    frame.body = std::move(value);
    return frame;
}

// Writes compact JSON with non-ASCII text left unescaped. The replace handler puts U+FFFD in place
// of invalid UTF-8, where the default handler would throw.
std::string Serialize(const json& frame) { return frame.dump(-1, ' ', false, json::error_handler_t::replace); }

// Writes either result or code and message, never both, matching what FromJson reads for each
// value of ok.
json Answer::ToJson() const {
    json j{{"op", op::kAnswer}, {"id", id}, {"for", forOp}, {"ok", ok}};
    if (ok) {
        j["result"] = result;
    } else {
        j["code"] = code;
        j["message"] = message;
    }
    return j;
}

std::optional<Answer> Answer::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<Answer>(r, error, [&] {
        Answer a;
        // Taken from the frame, where ParseFrame has already checked its range; an answer without
        // an id therefore gets 0 and is not refused.
        a.id = frame.id;
        a.forOp = r.String("for", kMaxNameBytes);
        a.ok = r.Bool("ok");
        if (a.ok) {
            // result may be left out, which keeps the member's default, but when present it must
            // be an object, so null is refused.
            auto it = frame.body.find("result");
            if (it != frame.body.end() && it->is_object()) {
                a.result = *it;
            } else if (it != frame.body.end()) {
                r.Fail("result must be an object");
            }
        } else {
            a.code = r.String("code", kMaxNameBytes);
            a.message = r.String("message", kMaxReasonBytes, true);
        }
        return a;
    });
}

// Leaves ok at the type's default, while Error below clears it explicitly; changing that default
// would change what this returns.
Answer Answer::Success(int64_t id, std::string_view forOp, json result) {
    Answer a;
    a.id = id;
    a.forOp = forOp;
    a.result = std::move(result);
    return a;
}

Answer Answer::Error(int64_t id, std::string_view forOp, std::string_view code, std::string_view message) {
    Answer a;
    a.id = id;
    a.forOp = forOp;
    a.ok = false;
    a.code = code;
    a.message = message;
    return a;
}

// For operations that carry nothing beyond op and id. It opens the file-local helper, on which the
// other requests build, to callers elsewhere.
json BareRequest(std::string_view opName, int64_t id) { return Request(opName, id); }

json AuthRequest::ToJson(int64_t id) const {
    json j = Request(op::kAuth, id);
    j["token"] = token;
    return j;
}

std::optional<AuthRequest> AuthRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<AuthRequest>(r, error, [&] { return AuthRequest{r.String("token", kMaxTokenBytes)}; });
}

json ChannelListRequest::ToJson(int64_t id) const {
    json j = Request(op::kChannelList, id);
    j["group"] = group;
    return j;
}

std::optional<ChannelListRequest> ChannelListRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<ChannelListRequest>(r, error, [&] { return ChannelListRequest{r.String("group", kMaxNameBytes)}; });
}

json JoinRequest::ToJson(int64_t id) const {
    json j = Request(op::kJoin, id);
    // The enum travels as its number and ReadKind maps it back, so renumbering ChannelKind changes
    // the meaning of frames between two sides built at different times.
    j["kind"] = static_cast<int32_t>(kind);
    j["group"] = group;
    j["channel"] = channel;
    return j;
}

std::optional<JoinRequest> JoinRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    // Fields are read in the order written, so with several bad ones the error names the earliest:
    // a frame lacking both kind and group reports "kind is missing".
    return Finish<JoinRequest>(r, error, [&] {
        JoinRequest q;
        q.kind = ReadKind(r);
        q.group = r.String("group", kMaxNameBytes);
        q.channel = r.String("channel", kMaxNameBytes);
        return q;
    });
}

json LeaveRequest::ToJson(int64_t id) const {
    json j = Request(op::kLeave, id);
    j["kind"] = static_cast<int32_t>(kind);
    return j;
}

std::optional<LeaveRequest> LeaveRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<LeaveRequest>(r, error, [&] { return LeaveRequest{ReadKind(r)}; });
}

// Carries the kind but no channel name, so the frame alone does not say which channel is meant.
json ChatRequest::ToJson(int64_t id) const {
    json j = Request(op::kChat, id);
    j["kind"] = static_cast<int32_t>(kind);
    j["text"] = text;
    return j;
}

std::optional<ChatRequest> ChatRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<ChatRequest>(r, error, [&] {
        ChatRequest q;
        q.kind = ReadKind(r);
        q.text = r.String("text", kMaxChatTextBytes);
        return q;
    });
}

json WhisperRequest::ToJson(int64_t id) const {
    json j = Request(op::kWhisper, id);
    j["to"] = to;
    j["text"] = text;
    return j;
}

std::optional<WhisperRequest> WhisperRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<WhisperRequest>(r, error, [&] {
        WhisperRequest q;
        q.to = r.String("to", kMaxNameBytes);
        q.text = r.String("text", kMaxChatTextBytes);
        return q;
    });
}

json FilterRequest::ToJson(int64_t id) const {
    json j = Request(op::kFilter, id);
    j["use"] = use;
    j["replacement"] = replacement;
    return j;
}

std::optional<FilterRequest> FilterRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<FilterRequest>(r, error, [&] {
        FilterRequest q;
        q.use = r.Bool("use");
        // Required even when use is false; leaving it out fails the whole request.
        q.replacement = r.String("replacement", kMaxReplacementBytes);
        return q;
    });
}

// The op name comes from the caller, so one layout can serve several operations. FromJson does not
// look at it, and the receiver has to tell them apart by frame.op.
json NicknameRequest::ToJson(std::string_view opName, int64_t id) const {
    json j = Request(opName, id);
    j["nickname"] = nickname;
    return j;
}

std::optional<NicknameRequest> NicknameRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<NicknameRequest>(r, error, [&] { return NicknameRequest{r.String("nickname", kMaxNameBytes)}; });
}

json ReportRequest::ToJson(int64_t id) const {
    json j = Request(op::kReport, id);
    j["nickname"] = nickname;
    j["reason"] = reason;
    j["details"] = details;
    return j;
}

std::optional<ReportRequest> ReportRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<ReportRequest>(r, error, [&] {
        ReportRequest q;
        q.nickname = r.String("nickname", kMaxNameBytes);
        q.reason = r.String("reason", kMaxReasonBytes);
        // Must be present but may be empty; leaving the member out is still a failure.
        q.details = r.String("details", kMaxDetailsBytes, true);
        return q;
    });
}

json NotifyRequest::ToJson(int64_t id) const {
    json j = Request(op::kNotify, id);
    j["message"] = message;
    return j;
}

std::optional<NotifyRequest> NotifyRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<NotifyRequest>(r, error, [&] { return NotifyRequest{r.String("message", kMaxNoticeBytes)}; });
}

// As with NicknameRequest, the caller names the operation and the receiver goes by frame.op.
json PresenceChannelRequest::ToJson(std::string_view opName, int64_t id) const {
    json j = Request(opName, id);
    j["channel"] = channel;
    return j;
}

std::optional<PresenceChannelRequest> PresenceChannelRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<PresenceChannelRequest>(r, error,
                                          [&] { return PresenceChannelRequest{r.String("channel", kMaxNameBytes)}; });
}

json PresencePublishRequest::ToJson(int64_t id) const {
    json j = Request(op::kPresencePublish, id);
    j["channel"] = channel;
    j["text"] = text;
    return j;
}

std::optional<PresencePublishRequest> PresencePublishRequest::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<PresencePublishRequest>(r, error, [&] {
        PresencePublishRequest q;
        q.channel = r.String("channel", kMaxNameBytes);
        q.text = r.String("text", kMaxPresenceTextBytes);
        return q;
    });
}

namespace {

// Joined and left events share this layout and differ only in op. The error member is written even
// when the record holds its defaults, although ReadError would accept its absence.
json MembershipJson(std::string_view opName, const MembershipEvent& e) {
    return json{{"op", opName},         {"kind", static_cast<int32_t>(e.kind)},
                {"channel", e.channel}, {"nickname", e.nickname},
                {"remote", e.remote},   {"error", ErrorJson(e.error)}};
}

// Event needs the members of MembershipEvent; being a template lets Finish build and return the
// concrete type. channel and nickname may be empty but not absent.
template <typename Event>
std::optional<Event> ReadMembership(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<Event>(r, error, [&] {
        Event e;
        e.kind = ReadKind(r);
        e.channel = r.String("channel", kMaxNameBytes, true);
        e.nickname = r.String("nickname", kMaxNameBytes, true);
        e.remote = r.Bool("remote");
        e.error = ReadError(r, frame.body);
        return e;
    });
}

}  // namespace

json JoinedEvent::ToJson() const { return MembershipJson(op::kJoined, *this); }

std::optional<JoinedEvent> JoinedEvent::FromJson(const Frame& frame, std::string& error) {
    return ReadMembership<JoinedEvent>(frame, error);
}

json LeftEvent::ToJson() const { return MembershipJson(op::kLeft, *this); }

std::optional<LeftEvent> LeftEvent::FromJson(const Frame& frame, std::string& error) {
    return ReadMembership<LeftEvent>(frame, error);
}

// Uses the same op as ChatRequest with other fields: message here, text there. Which reader fits
// therefore depends on the direction of the frame and not on op alone.
json ChatEvent::ToJson() const {
    return json{{"op", op::kChat},    {"kind", static_cast<int32_t>(kind)}, {"channel", channel}, {"from", from},
                {"message", message}, {"error", ErrorJson(error)}};
}

std::optional<ChatEvent> ChatEvent::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<ChatEvent>(r, error, [&] {
        ChatEvent e;
        e.kind = ReadKind(r);
        e.channel = r.String("channel", kMaxNameBytes, true);
        e.from = r.String("from", kMaxNameBytes, true);
        // The same limit as for the text of ChatRequest, so anything that lengthens a text between
        // the two has to stay within it.
        e.message = r.String("message", kMaxChatTextBytes, true);
        e.error = ReadError(r, frame.body);
        return e;
    });
}

// Shares its op with WhisperRequest, so here too the direction of the frame decides which reader
// applies.
json WhisperEvent::ToJson() const {
    return json{{"op", op::kWhisper}, {"from", from}, {"to", to}, {"message", message}, {"error", ErrorJson(error)}};
}

std::optional<WhisperEvent> WhisperEvent::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<WhisperEvent>(r, error, [&] {
        WhisperEvent e;
        e.from = r.String("from", kMaxNameBytes, true);
        e.to = r.String("to", kMaxNameBytes, true);
        e.message = r.String("message", kMaxChatTextBytes, true);
        e.error = ReadError(r, frame.body);
        return e;
    });
}

// Writes every log it holds. A list longer than kMaxRecentLogs still serializes but is refused by
// FromJson, so it has to be cut before it gets here.
json RecentLogsEvent::ToJson() const {
    json list = json::array();
    for (const auto& log : logs) list.push_back(json{{"nickname", log.nickname}, {"message", log.message}});
    return json{{"op", op::kRecentLogs}, {"kind", static_cast<int32_t>(kind)}, {"channel", channel}, {"logs", list}};
}

std::optional<RecentLogsEvent> RecentLogsEvent::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<RecentLogsEvent>(r, error, [&] {
        RecentLogsEvent e;
        e.kind = ReadKind(r);
        e.channel = r.String("channel", kMaxNameBytes, true);
        auto it = frame.body.find("logs");
        // Unlike the error member of other events, the list is required; an empty one is accepted.
        // The end test has to come first, as the iterator may not be dereferenced otherwise.
        if (it == frame.body.end() || !it->is_array() || it->size() > kMaxRecentLogs) {
            r.Fail("logs must be a list of at most " + std::to_string(kMaxRecentLogs));
            return e;
        }
        for (const auto& item : *it) {
            // Each entry gets its own reader, and one bad entry fails the event. An entry that is
            // not an object is reported as "logs: frame is not an object", because Member uses the
            // same wording for whatever it reads.
            FieldReader inner(item);
            RecentLog log{inner.String("nickname", kMaxNameBytes, true),
                          inner.String("message", kMaxChatTextBytes, true)};
            if (!inner.ok()) {
                r.Fail("logs: " + inner.error());
                return e;
            }
            e.logs.push_back(std::move(log));
        }
        return e;
    });
}

json NotificationEvent::ToJson() const { return json{{"op", op::kNotification}, {"message", message}}; }

std::optional<NotificationEvent> NotificationEvent::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<NotificationEvent>(r, error,
                                     [&] { return NotificationEvent{r.String("message", kMaxNoticeBytes, true)}; });
}

json PresenceMessageEvent::ToJson() const {
    return json{{"op", op::kPresenceMessage}, {"channel", channel}, {"from", from}, {"text", text}};
}

std::optional<PresenceMessageEvent> PresenceMessageEvent::FromJson(const Frame& frame, std::string& error) {
    FieldReader r(frame.body);
    return Finish<PresenceMessageEvent>(r, error, [&] {
        PresenceMessageEvent e;
        e.channel = r.String("channel", kMaxNameBytes);
        // from and text may be empty but must be present, so a frame that lacks either is refused.
        e.from = r.String("from", kMaxNameBytes, true);
        e.text = r.String("text", kMaxPresenceTextBytes, true);
        return e;
    });
}

json ChatChannelRowsResult(const std::vector<ChatChannelRow>& rows) {
    json list = json::array();
    for (const auto& row : rows) {
        list.push_back(json{{"inDate", row.inDate},
                            {"groupName", row.groupName},
                            {"serverAddress", row.serverAddress},
                            {"serverPort", row.serverPort},
                            {"joinedUserCount", row.joinedUserCount},
                            {"maxUserCount", row.maxUserCount}});
    }
    // The list is wrapped in an object because Answer::FromJson refuses a result that is not one.
    // ReadChatChannelRows looks for the same "rows" key.
    return json{{"rows", list}};
}

// Takes the result object and not a frame, so there is no outer reader and messages go straight to
// error. One bad row refuses the whole list: a port of 70000 gives "rows: serverPort is out of
// range".
std::optional<std::vector<ChatChannelRow>> ReadChatChannelRows(const json& result, std::string& error) {
    auto it = result.find("rows");
    if (it == result.end() || !it->is_array() || it->size() > kMaxChatChannelRows) {
        error = "rows must be a list of at most " + std::to_string(kMaxChatChannelRows);
        return std::nullopt;
    }
    std::vector<ChatChannelRow> rows;
    for (const auto& item : *it) {
        FieldReader r(item);
        ChatChannelRow row;
        row.inDate = r.String("inDate", kMaxNameBytes);
        row.groupName = r.String("groupName", kMaxNameBytes);
        row.serverAddress = r.String("serverAddress", kMaxNameBytes, true);
        row.serverPort = static_cast<int32_t>(r.Int("serverPort", 0, 65535));
        // The upper limit keeps the cast to int32_t exact: a larger count fails the row instead of
        // wrapping.
        row.joinedUserCount = static_cast<int32_t>(r.Int("joinedUserCount", 0, INT32_MAX));
        row.maxUserCount = static_cast<int32_t>(r.Int("maxUserCount", 0, INT32_MAX));
        if (!r.ok()) {
            error = "rows: " + r.error();
            return std::nullopt;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Wrapped in an object for the same reason as the chat rows; the member names have to match those
// in ReadPresenceChannels.
json PresenceChannelsResult(const std::vector<PresenceChannelInfo>& channels) {
    json list = json::array();
    for (const auto& c : channels) list.push_back(json{{"name", c.name}, {"userCount", c.userCount}});
    return json{{"channels", list}};
}

// All or nothing, like ReadChatChannelRows. An empty list gives an empty vector, which callers
// must keep apart from nullopt, the sign of a failure with its reason in error.
std::optional<std::vector<PresenceChannelInfo>> ReadPresenceChannels(const json& result, std::string& error) {
    auto it = result.find("channels");
    if (it == result.end() || !it->is_array() || it->size() > kMaxPresenceChannels) {
        error = "channels must be a list of at most " + std::to_string(kMaxPresenceChannels);
        return std::nullopt;
    }
    std::vector<PresenceChannelInfo> channels;
    for (const auto& item : *it) {
        FieldReader r(item);
        // Braced initializers are evaluated left to right, so name is checked before userCount and
        // its failure is the one reported.
        PresenceChannelInfo info{r.String("name", kMaxNameBytes),
                                 static_cast<int32_t>(r.Int("userCount", 0, INT32_MAX))};
        if (!r.ok()) {
            error = "channels: " + r.error();
            return std::nullopt;
        }
        channels.push_back(std::move(info));
    }
    return channels;
}

}  // namespace protocol::realtime
