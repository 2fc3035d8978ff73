/*
 * Checks reading and writing of chat payloads and the reading of notices. A payload is a JSON
 * "stream" of exactly four texts in the order type, rank, costume and message, with its numbers
 * written as strings, while a notice wants its saveType as a real JSON integer. Malformed input
 * gives an empty result, not a partly filled record.
 */
#include "game/chat/chat_records.hpp"

#include <gtest/gtest.h>

#include <locale>
#include <string>

using namespace game;

namespace {

// A number formatted through this locale is grouped in threes with dots, so 12345 would come out
// as 12.345 and break the wire format.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

TEST(ChatRecords, PayloadStreamsUnpackOnlyWhenWellFormed) {
    struct Case {
        std::string wire;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {R"({"stream":["0","-1","1","hi"]})", true, "an unranked sender in costume 1"},
        {R"({"stream":["1","12","3","hello there"]})", true, "a whisper payload"},
        {R"({"stream":["0","-1","1","hi","x"]})", false, "five elements"},
        {R"({"stream":["0","-1","1"]})", false, "three elements"},
        {R"({"stream":["0","1.5","1","hi"]})", false, "a rank that is not a whole number"},
        {R"({"stream":["0","","1","hi"]})", false, "an empty number"},
        {R"({"stream":["0","99999999999","1","hi"]})", false, "a rank beyond 32 bits"},
        {R"({"stream":[0,-1,1,"hi"]})", false, "numbers instead of texts"},
        {R"({"stream":["0","-1","1","hi"])", false, "truncated JSON"},
        {"ok", false, "not JSON at all"},
        {R"({"other":["0","-1","1","hi"]})", false, "no stream member"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChattJsonInfo::FromWireText(c.wire).has_value(), c.ok) << c.why;
    auto info = ChattJsonInfo::FromWireText(cases[0].wire);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->ChattingType, 0);
    EXPECT_EQ(info->Ranking, -1);
    EXPECT_EQ(info->CostumeIndex, 1);
    EXPECT_EQ(info->Msg, "hi");
}

TEST(ChatRecords, PayloadRoundTripsWithItsOwnTextsAndIgnoresTheLocale) {
    // The locale takes ownership of the facet and deletes it. The global locale affects the whole
    // process, so it is put back before the first assertion, which could otherwise leave the test
    // early.
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    ChattJsonInfo info;
    info.ChattingType = 1;
    info.Ranking = 12345;
    info.CostumeIndex = 3;
    info.Msg = "\"quoted\" <b>안녕</b> 😀";
    std::string wire = info.ToWireText();
    auto back = ChattJsonInfo::FromWireText(wire);
    std::locale::global(previous);
    // The first space in the wire text must be the one inside the message, before <b>. A space
    // after a comma or colon would come sooner, and an escaped < would make the second search
    // fail.
    EXPECT_EQ(wire.find(' '), wire.find(" <b>")) << "no spaces of the writer's own: " << wire;
    EXPECT_NE(wire.find("\"12345\""), std::string::npos) << wire;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ranking, 12345);
    EXPECT_EQ(back->Msg, info.Msg);
}

TEST(ChatRecords, NoticesNeedAnIntegerSaveType) {
    auto notice = NoticeChatData::FromJsonText(R"({"saveType":0,"msg":"점검 안내"})");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->saveType, 0);
    EXPECT_EQ(notice->msg, "점검 안내");
    // A missing msg is accepted; only saveType is required.
    EXPECT_EQ(NoticeChatData::FromJsonText(R"({"saveType":5})")->saveType, 5);
    EXPECT_FALSE(NoticeChatData::FromJsonText(R"({"saveType":"0"})"));
    EXPECT_FALSE(NoticeChatData::FromJsonText(R"({"saveType":1.5})"));
    EXPECT_FALSE(NoticeChatData::FromJsonText(R"({"msg":"x"})"));
    EXPECT_FALSE(NoticeChatData::FromJsonText("[1]"));
}
