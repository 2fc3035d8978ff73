// A realtime socket message as the service (requests) and the client (answers and events) read it. Every frame
// is offered to every reader; what a reader accepts must survive being written and read again.
#include "fuzz/fuzz_support.hpp"
#include "protocol/realtime_frames.hpp"

namespace rt = protocol::realtime;

namespace {

// Requests are written with their id (and, for those shared by several ops, their op); the rest alone.
template <typename T>
nlohmann::json Write(const T& value, const rt::Frame& frame) {
    if constexpr (requires { value.ToJson(frame.op, frame.id); })
        return value.ToJson(frame.op, frame.id);
    else if constexpr (requires { value.ToJson(frame.id); })
        return value.ToJson(frame.id);
    else
        return value.ToJson();
}

template <typename T>
void ReadAs(const rt::Frame& frame) {
    std::string error;
    auto read = T::FromJson(frame, error);
    if (!read) return;
    std::string text = rt::Serialize(Write(*read, frame));
    auto again = rt::ParseFrame(text, error);
    if (!again) fuzz::Fail("an accepted frame written again is refused (" + error + "): " + text);
    if (!T::FromJson(*again, error)) fuzz::Fail("an accepted frame written again is not read (" + error + "): " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto frame = rt::ParseFrame(fuzz::Text(data, size), error);
    if (!frame) {
        if (error.empty()) fuzz::Fail("a refused frame without a reason");
        return 0;
    }
    ReadAs<rt::Answer>(*frame);
    ReadAs<rt::AuthRequest>(*frame);
    ReadAs<rt::ChannelListRequest>(*frame);
    ReadAs<rt::JoinRequest>(*frame);
    ReadAs<rt::LeaveRequest>(*frame);
    ReadAs<rt::ChatRequest>(*frame);
    ReadAs<rt::WhisperRequest>(*frame);
    ReadAs<rt::FilterRequest>(*frame);
    ReadAs<rt::NicknameRequest>(*frame);
    ReadAs<rt::ReportRequest>(*frame);
    ReadAs<rt::NotifyRequest>(*frame);
    ReadAs<rt::PresenceChannelRequest>(*frame);
    ReadAs<rt::PresencePublishRequest>(*frame);
    ReadAs<rt::JoinedEvent>(*frame);
    ReadAs<rt::LeftEvent>(*frame);
    ReadAs<rt::ChatEvent>(*frame);
    ReadAs<rt::WhisperEvent>(*frame);
    ReadAs<rt::RecentLogsEvent>(*frame);
    ReadAs<rt::NotificationEvent>(*frame);
    ReadAs<rt::PresenceMessageEvent>(*frame);
    // The answers to channel_list and p_list carry their rows in the result.
    std::string answerError;
    if (auto answer = rt::Answer::FromJson(*frame, answerError)) {
        (void)rt::ReadChatChannelRows(answer->result, answerError);
        (void)rt::ReadPresenceChannels(answer->result, answerError);
    }
    return 0;
}
