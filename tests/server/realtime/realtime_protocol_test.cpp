/*
 * Sends the realtime message types through their JSON text and back, and checks which inputs the
 * parser and the typed readers refuse. A value becomes JSON in ToJson, is serialized and parsed
 * into a Frame, and FromJson reads a typed value out of that Frame, so a disagreement between
 * writer and reader shows up as a changed field. Refusals are tested at both stages: ParseFrame
 * for the frame as a whole, FromJson for the fields of one op. The remaining tests cover the
 * 14-field player record, whose numbers travel as strings, and the names of presence channels.
 */
#include <gtest/gtest.h>

#include <locale>

#include "protocol/realtime_frames.hpp"
#include "protocol/realtime_presence.hpp"

using namespace protocol::realtime;
using nlohmann::json;

namespace {

// Goes through real text instead of handing the JSON object on, so escaping and number formatting
// are tested too. A parse failure is recorded and an empty Frame returned, which lets the caller
// carry on and report its own mismatch.
Frame Reparse(const json& j) {
    std::string error;
    auto frame = ParseFrame(Serialize(j), error);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so need a
    // void function.
    EXPECT_TRUE(frame) << error;
    return frame ? *frame : Frame{};
}

// T needs a default constructor and a static FromJson that takes a Frame and an error string and
// returns something like an optional. A refused value becomes a default T after the failure is
// recorded.
template <typename T>
T RoundTrip(const json& j) {
    std::string error;
    auto value = T::FromJson(Reparse(j), error);
    EXPECT_TRUE(value) << error;
    return value ? *value : T{};
}

}  // namespace

TEST(RealtimeProtocol, RequestsRoundTrip) {
    EXPECT_EQ(RoundTrip<AuthRequest>(AuthRequest{"tok"}.ToJson(3)).token, "tok");
    // The Korean name checks that multi-byte UTF-8 comes back unchanged.
    EXPECT_EQ(RoundTrip<ChannelListRequest>(ChannelListRequest{"한국채널"}.ToJson(4)).group, "한국채널");
    auto join = RoundTrip<JoinRequest>(JoinRequest{ChannelKind::Public, "g", "c1"}.ToJson(5));
    EXPECT_EQ(join.group, "g");
    EXPECT_EQ(join.channel, "c1");
    EXPECT_EQ(RoundTrip<LeaveRequest>(LeaveRequest{ChannelKind::Guild}.ToJson(0)).kind, ChannelKind::Guild);
    // The text is itself JSON. Its quotes are escaped on the way out, and it must come back as the
    // same string, not as a nested object.
    EXPECT_EQ(RoundTrip<ChatRequest>(ChatRequest{ChannelKind::Public, "{\"stream\":[]}"}.ToJson(0)).text,
              "{\"stream\":[]}");
    auto whisper = RoundTrip<WhisperRequest>(WhisperRequest{"bob", "hi"}.ToJson(0));
    EXPECT_EQ(whisper.to, "bob");
    EXPECT_EQ(whisper.text, "hi");
    auto filter = RoundTrip<FilterRequest>(FilterRequest{false, "#"}.ToJson(0));
    EXPECT_FALSE(filter.use);
    EXPECT_EQ(filter.replacement, "#");
    // This request takes its op as an argument, because blocking, unblocking and asking about a
    // block share the one nickname field.
    EXPECT_EQ(RoundTrip<NicknameRequest>(NicknameRequest{"bob"}.ToJson(op::kBlock, 1)).nickname, "bob");
    auto report = RoundTrip<ReportRequest>(ReportRequest{"bob", "spam!", "details here"}.ToJson(2));
    EXPECT_EQ(report.reason, "spam!");
    EXPECT_EQ(report.details, "details here");
    EXPECT_EQ(RoundTrip<NotifyRequest>(NotifyRequest{"{\"saveType\":0}"}.ToJson(1)).message, "{\"saveType\":0}");
    EXPECT_EQ(
        RoundTrip<PresenceChannelRequest>(PresenceChannelRequest{"QRN_0"}.ToJson(op::kPresenceSubscribe, 1)).channel,
        "QRN_0");
    auto publish = RoundTrip<PresencePublishRequest>(PresencePublishRequest{"QRN_2", "x"}.ToJson(0));
    EXPECT_EQ(publish.channel, "QRN_2");
    EXPECT_EQ(publish.text, "x");
    // The id belongs to the frame and not to the typed request, so it is read from the Frame
    // directly.
    EXPECT_EQ(Reparse(AuthRequest{"t"}.ToJson(77)).id, 77);
}

TEST(RealtimeProtocol, EventsAndAnswersRoundTrip) {
    // A failed join still carries its channel and nickname, and the error category must survive
    // next to them.
    JoinedEvent joined{ChannelKind::Public, "c1", "amy", true, ErrorRecord::Fail(code::kChannelFull, "full")};
    auto j = RoundTrip<JoinedEvent>(joined.ToJson());
    EXPECT_EQ(j.nickname, "amy");
    EXPECT_TRUE(j.remote);
    EXPECT_EQ(j.error.category, code::kChannelFull);
    EXPECT_FALSE(j.error.IsSuccess());
    // The empty braces leave the error record at its defaults, which must still read as success
    // after the trip.
    auto left = RoundTrip<LeftEvent>(LeftEvent{ChannelKind::Public, "c1", "amy", false, {}}.ToJson());
    EXPECT_TRUE(left.error.IsSuccess());
    auto chat = RoundTrip<ChatEvent>(ChatEvent{ChannelKind::Public, "c1", "amy", "line", {}}.ToJson());
    EXPECT_EQ(chat.from, "amy");
    EXPECT_EQ(chat.message, "line");
    auto whisper = RoundTrip<WhisperEvent>(WhisperEvent{"amy", "bob", "psst", {}}.ToJson());
    EXPECT_EQ(whisper.to, "bob");
    RecentLogsEvent logs{ChannelKind::Public, "c1", {{"amy", "1"}, {"bob", "2"}}};
    auto l = RoundTrip<RecentLogsEvent>(logs.ToJson());
    // Fatal on a wrong size, because the next check indexes the second entry.
    ASSERT_EQ(l.logs.size(), 2u);
    EXPECT_EQ(l.logs[1].nickname, "bob");
    EXPECT_EQ(RoundTrip<NotificationEvent>(NotificationEvent{"n"}.ToJson()).message, "n");
    auto p = RoundTrip<PresenceMessageEvent>(PresenceMessageEvent{"QRN_0", "amy", "s"}.ToJson());
    EXPECT_EQ(p.from, "amy");

    std::string error;
    auto ok = Answer::FromJson(Reparse(Answer::Success(9, op::kBlock, json{{"blocked", true}}).ToJson()), error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->id, 9);
    EXPECT_TRUE(ok->ok);
    // The fallback is false, so a missing key fails the check.
    EXPECT_TRUE(ok->result.value("blocked", false));
    auto bad = Answer::FromJson(Reparse(Answer::Error(4, op::kNotify, code::kForbidden, "no").ToJson()), error);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->ok);
    EXPECT_EQ(bad->code, code::kForbidden);

    // The two counts differ (89 and 100), so a writer or reader that swapped them would be
    // noticed.
    std::vector<ChatChannelRow> rows{{"c1", "g", "127.0.0.1", 50000, 89, 100}};
    auto back = ReadChatChannelRows(ChatChannelRowsResult(rows), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ((*back)[0].joinedUserCount, 89);
    EXPECT_EQ((*back)[0].maxUserCount, 100);
    auto channels = ReadPresenceChannels(PresenceChannelsResult({{"QRN_0", 3}}), error);
    ASSERT_TRUE(channels) << error;
    EXPECT_EQ((*channels)[0].userCount, 3);
}

TEST(RealtimeProtocol, MalformedFramesAreRefused) {
    // Each of these must already fail in ParseFrame, before a typed reader sees it. The ids are
    // negative, fractional or, at 99999999999, beyond 32 bits; 1e999 is beyond the range of a
    // double. In the last entry the text alone fills kMaxFrameBytes, so the JSON around it pushes
    // the frame over the limit.
    const std::string cases[] = {
        "",
        "not json",
        "[1,2]",
        "{\"id\":1}",
        "{\"op\":5}",
        "{\"op\":\"\"}",
        "{\"op\":\"chat\",\"id\":-1}",
        "{\"op\":\"chat\",\"id\":1.5}",
        "{\"op\":\"chat\",\"x\":1e999}",
        "{\"op\":\"chat\",\"x\":-1e999}",
        "{\"op\":\"chat\",\"x\":[[[[[[[[[[1]]]]]]]]]]}",
        "{\"op\":\"chat\",\"id\":99999999999}",
        std::string("{\"op\":\"chat\",\"text\":\"") + std::string(kMaxFrameBytes, 'a') + "\"}",
    };
    for (const auto& text : cases) {
        std::string error;
        // Only the first 60 characters are printed, which keeps the oversized case from flooding
        // the log.
        EXPECT_FALSE(ParseFrame(text, error)) << text.substr(0, 60);
        // The string is new for each case, so a message left by an earlier one cannot satisfy
        // this.
        EXPECT_FALSE(error.empty());
    }
}

TEST(RealtimeProtocol, FieldsAreRangeChecked) {
    struct Case {
        const char* text;
        bool ok;
    };
    // All of these are well-formed frames, so ParseFrame accepts them and the verdict comes from
    // ChatRequest::FromJson. The kind must be a JSON integer: 0.0 is refused although it equals 0.
    // 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1 if it were
    // converted to a signed 64-bit integer before the range check.
    const Case cases[] = {
        {R"({"op":"chat","kind":0,"text":"hi"})", true},
        {R"({"op":"chat","kind":2,"text":"hi"})", false},
        {R"({"op":"chat","kind":-1,"text":"hi"})", false},
        {R"({"op":"chat","kind":"0","text":"hi"})", false},
        {R"({"op":"chat","kind":0.0,"text":"hi"})", false},
        {R"({"op":"chat","kind":0,"text":""})", false},
        {R"({"op":"chat","kind":0,"text":7})", false},
        {R"({"op":"chat","kind":0})", false},
        {R"({"op":"chat","kind":18446744073709551615,"text":"hi"})", false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto frame = ParseFrame(c.text, error);
        ASSERT_TRUE(frame) << c.text << error;
        EXPECT_EQ(ChatRequest::FromJson(*frame, error).has_value(), c.ok) << c.text;
    }
    std::string error;
    // One byte over the name limit: the frame parses and the typed reader refuses it.
    auto frame =
        ParseFrame(json{{"op", "whisper"}, {"to", std::string(kMaxNameBytes + 1, 'n')}, {"text", "x"}}.dump(), error);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(WhisperRequest::FromJson(*frame, error));
    // A replacement of five characters is refused, while the single "#" in the round-trip test is
    // accepted.
    frame = ParseFrame(json{{"op", "filter"}, {"use", true}, {"replacement", "*****"}}.dump(), error);
    ASSERT_TRUE(frame);
    EXPECT_FALSE(FilterRequest::FromJson(*frame, error));
}

TEST(RealtimePresenceRecord, TheExampleStreamReadsBack) {
    // The fields are read by position, so their order is part of the format. The last one holds
    // the speed in hundredths: "320" reads as 3.2.
    auto info = ChattSyncInfo::FromWireText(
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320"]})");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->CostumeIndex, 3);
    EXPECT_EQ(info->CostumeLevel, 2);
    EXPECT_EQ(info->BattleType, 1);
    EXPECT_FLOAT_EQ(info->PositionX, -41.0f);
    EXPECT_FLOAT_EQ(info->PositionY, 17.0f);
    EXPECT_EQ(info->AdvanceArea, 2);
    EXPECT_EQ(info->LocationArea, 1001);
    EXPECT_EQ(info->MonsterSlot1_IntKey, 305);
    EXPECT_EQ(info->MonsterSlot1_Level, 12);
    EXPECT_EQ(info->MonsterSlot2_IntKey, -1);
    EXPECT_EQ(info->MonsterSlot2_Level, 1);
    EXPECT_DOUBLE_EQ(info->Damage, 15234.0);
    EXPECT_EQ(info->Level, 58);
    EXPECT_FLOAT_EQ(info->Speed, 3.2f);
    // Writing the record back must give the same text, so a whole-numbered float such as -41.0 is
    // written as "-41" without a decimal part.
    EXPECT_EQ(info->ToWireText(),
              R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320"]})");
}

TEST(RealtimePresenceRecord, SpeedAndDamageAreTruncated) {
    ChattSyncInfo info;
    // 2.349 times 100 is 234.9, which is cut to "234" and reads back as 2.34. Damage loses its
    // fraction in the same way.
    info.Speed = 2.349f;
    info.Damage = 12345.9;
    auto stream = info.ToStream();
    EXPECT_EQ(stream.stream[13], "234");
    EXPECT_EQ(stream.stream[11], "12345");
    auto back = ChattSyncInfo::FromStream(stream);
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->Speed, 2.34f);
    EXPECT_DOUBLE_EQ(back->Damage, 12345.0);
    // A speed too large for a 32-bit integer is held at 2147483647, and an infinite damage is
    // written as "0", so the stream still consists of plain numbers.
    info.Speed = 1e30f;
    info.Damage = std::numeric_limits<double>::infinity();
    stream = info.ToStream();
    EXPECT_EQ(stream.stream[13], "2147483647");
    EXPECT_EQ(stream.stream[11], "0");
}

TEST(RealtimePresenceRecord, MalformedStreamsAreRefused) {
    const char* good = R"(["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320"])";
    // The unaltered stream must be accepted first, otherwise the refusals below would prove
    // nothing about the altered fields.
    ASSERT_TRUE(ChattSyncInfo::FromWireText(std::string("{\"stream\":") + good + "}"));
    // The first entries have 13 and 15 fields. Most of the others change one field of the good
    // stream: a fraction in an integer field, inf and nan, a value too large for its type, an
    // empty string, and a bare number where a string is required.
    const char* cases[] = {
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58"]})",
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320","9"]})",
        R"({"stream":["x","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320"]})",
        R"({"stream":["1.5","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320"]})",
        R"({"stream":["3","2","1","inf","17","2","1001","305","12","-1","1","15234","58","320"]})",
        R"({"stream":["3","2","1","nan","17","2","1001","305","12","-1","1","15234","58","320"]})",
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","1e999","58","320"]})",
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58","99999999999"]})",
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58",""]})",
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58",320]})",
        R"({"stream":"no"})",
        R"({"other":[]})",
        R"(["3"])",
        "garbage",
    };
    for (const char* text : cases) EXPECT_FALSE(ChattSyncInfo::FromWireText(text)) << text;
}

namespace {

// Under this facet a stream would print 1.5 as "1,5" and 1234567 as "1.234.567". The grouping
// string holds the character value 3, not the digit, and means groups of three.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(RealtimePresenceRecord, NumbersIgnoreTheProcessLocale) {
    // The locale object takes ownership of the facet, so the bare new needs no delete.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ChattSyncInfo info;
    info.PositionX = 1.5f;
    info.PositionY = -1234567.0f;
    info.Damage = 1234567.0;
    std::string text = info.ToWireText();
    auto back = ChattSyncInfo::FromWireText(text);
    // Restored before the first check, because a failing ASSERT returns at once and would leave
    // the comma locale to the tests that follow.
    std::locale::global(previous);
    EXPECT_NE(text.find("\"1.5\""), std::string::npos) << text;
    // The quotes are part of the search: PositionY is written as "-1234567" and cannot match, so
    // only the damage field can.
    EXPECT_NE(text.find("\"1234567\""), std::string::npos) << text;
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->PositionX, 1.5f);
    EXPECT_FLOAT_EQ(back->PositionY, -1234567.0f);
}

TEST(RealtimePresenceRecord, ChannelNames) {
    EXPECT_EQ(PresenceChannelName("7"), "QRN_7");
    // The second argument is an exclusive upper bound: with 1000, 999 is accepted and 1000 is not.
    // Leading zeros and blanks are refused, so that two spellings cannot mean the same channel.
    EXPECT_EQ(PresenceChannelNumber("QRN_0", 1000), 0);
    EXPECT_EQ(PresenceChannelNumber("QRN_999", 1000), 999);
    EXPECT_FALSE(PresenceChannelNumber("QRN_1000", 1000));
    EXPECT_FALSE(PresenceChannelNumber("QRN_007", 1000));
    EXPECT_FALSE(PresenceChannelNumber("QRN_ 1", 1000));
}
