/*
 * Drives a RealtimeService in memory, with fake accounts, in-memory records and a clock that is
 * moved by hand. Each test opens peers whose sinks put every frame sent to them in a queue, passes
 * JSON text to the service, and then inspects the queues. The service delivers within the call, so
 * nothing has to be waited for, but the order of reads matters: Next takes the oldest frame, while
 * Take empties the whole queue. Tests that revoke a token change the fake accounts behind the
 * running service.
 */
#include "server/realtime/realtime_service.hpp"

#include <gtest/gtest.h>

#include <deque>

#include "protocol/realtime_frames.hpp"

using namespace server::realtime;
namespace rt = protocol::realtime;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Both maps are public so that a test can revoke a token by erasing it from byToken while the
// nickname stays known.
class TestAccounts : public RealtimeAccounts {
public:
    // Can be called twice for one account with different tokens; the nickname entry is then just
    // written again with the same id.
    void Add(const std::string& token, const std::string& id, const std::string& nickname, bool op = false) {
        byToken[token] = {id, nickname, op};
        nicknames[nickname] = id;
    }
    std::optional<RealtimeIdentity> VerifyToken(std::string_view token) override {
        // The map compares std::string keys, so the view has to be copied into a string for the
        // lookup.
        auto it = byToken.find(std::string(token));
        if (it == byToken.end()) return std::nullopt;
        return it->second;
    }
    // This match is case-sensitive, so a whisper to "BOB" cannot find its receiver through this
    // function.
    std::optional<std::string> AccountIdByNickname(std::string_view nickname) override {
        auto it = nicknames.find(std::string(nickname));
        if (it == nicknames.end()) return std::nullopt;
        return it->second;
    }
    // The map is keyed by nickname, so finding one by account id means walking through it.
    std::optional<std::string> NicknameOf(std::string_view accountId) override {
        for (auto& [nick, id] : nicknames) {
            if (id == accountId) return nick;
        }
        return std::nullopt;
    }
    std::map<std::string, RealtimeIdentity> byToken;
    std::map<std::string, std::string> nicknames;
};

// The client's end of a connection, as seen through the sink. A close and a drop are recorded
// separately because they end a connection in different ways.
struct Peer {
    SessionId id = 0;
    std::deque<json> frames;
    bool closed = false;
    // Has a meaning only once closed is true; the initial value is the same as that of a real
    // refusal.
    CloseReason closedFor = CloseReason::Refused;
    int pings = 0;
    bool dropped = false;
};

// gtest builds a new fixture for each test, so sessions, blocks, reports and the clock do not
// carry over.
class RealtimeServiceTest : public ::testing::Test {
protected:
    // Runs after the service member has been built. The service therefore has to work on this same
    // accounts object and not on a copy, which the revocation tests depend on as well.
    RealtimeServiceTest() {
        accounts.Add("tok-amy", "acc-amy", "amy");
        accounts.Add("tok-bob", "acc-bob", "bob");
        accounts.Add("tok-cat", "acc-cat", "cat");
        accounts.Add("tok-op", "acc-op", "operator", true);
    }

    // Called while the fixture's members are still being initialized, so it must not read any of
    // them. The limit of five bad frames is what the bad-frame tests count against.
    RealtimeSettings Settings() {
        RealtimeSettings s;
        s.filterWords = {"badword"};
        s.serverPort = 4242;
        s.maxBadFrames = 5;
        return s;
    }

    // The callbacks keep the raw address of the Peer. It lives on the heap so that returning the
    // unique_ptr does not move it, and the service must not call a session's sink after its Peer
    // is destroyed.
    std::unique_ptr<Peer> Open() {
        auto peer = std::make_unique<Peer>();
        Peer* p = peer.get();
        RealtimeSink sink;
        // Parsed on arrival: a frame that is not valid JSON throws here and fails the test that
        // caused it.
        sink.send = [p](std::shared_ptr<const std::string> text) { p->frames.push_back(json::parse(*text)); };
        sink.close = [p](CloseReason reason) {
            p->closed = true;
            p->closedFor = reason;
        };
        sink.ping = [p] { ++p->pings; };
        sink.drop = [p] { p->dropped = true; };
        peer->id = service.Open(sink);
        return peer;
    }

    // Takes the sign-in answer off the queue, so that a following Next sees the reply to the
    // test's own first request.
    std::unique_ptr<Peer> SignIn(const std::string& token) {
        auto peer = Open();
        Send(*peer, rt::AuthRequest{token}.ToJson(1));
        auto answer = Next(*peer);
        EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
        return peer;
    }

    void Send(Peer& peer, const json& frame) { service.Receive(peer.id, frame.dump()); }

    json Next(Peer& peer) {
        if (peer.frames.empty()) {
            // Front on an empty deque is undefined, so a missing frame is recorded as a failure
            // and an empty object stands in for it.
            ADD_FAILURE() << "no frame";
            return json::object();
        }
        json j = peer.frames.front();
        peer.frames.pop_front();
        return j;
    }

    // Every frame of the op, dropping the others.
    std::vector<json> Take(Peer& peer, std::string_view op) {
        std::vector<json> out;
        for (auto& f : peer.frames) {
            if (f.value("op", "") == op) out.push_back(f);
        }
        peer.frames.clear();
        return out;
    }

    // Asks for the channel list, takes the id from the inDate field of the first row, and joins
    // with it. The queue must be empty on entry, or Next would pick up an older frame in place of
    // the list. The frames caused by the join stay queued for the caller to check or clear.
    std::string JoinFirstChannel(Peer& peer) {
        Send(peer, rt::ChannelListRequest{"한국채널"}.ToJson(2));
        json answer = Next(peer);
        std::string channel = answer["result"]["rows"][0]["inDate"];
        Send(peer, rt::JoinRequest{rt::ChannelKind::Public, "한국채널", channel}.ToJson(0));
        return channel;
    }

    TestAccounts accounts;
    MemoryRealtimeRecords records;
    // The service's clock returns this value. Time stands still until a test adds to it, so
    // everything sent in between happens at one instant.
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::time_point{} + 1000s;
    // Must stay the last member: members are initialized in the order of declaration, and the
    // service is given accounts, records and a clock that reads now.
    RealtimeService service{Settings(), accounts, records, [this] { return now; }};
};

}  // namespace

TEST_F(RealtimeServiceTest, TwoPlayersChatWhisperAndBlock) {
    auto amy = SignIn("tok-amy");
    auto bob = SignIn("tok-bob");
    std::string channel = JoinFirstChannel(*amy);
    auto amyJoined = Take(*amy, rt::op::kJoined);
    ASSERT_EQ(amyJoined.size(), 1u);
    // The remote flag tells a player's own join from somebody else's: false for amy here, true in
    // the frame she gets about bob below.
    EXPECT_FALSE(amyJoined[0]["remote"].get<bool>());
    EXPECT_EQ(amyJoined[0]["error"]["category"], "Success");
    EXPECT_EQ(JoinFirstChannel(*bob), channel);
    auto told = Take(*amy, rt::op::kJoined);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0]["nickname"], "bob");
    EXPECT_TRUE(told[0]["remote"].get<bool>());
    bob->frames.clear();

    // A channel line reaches both, the sender too, named by the signed-in account.
    json line = rt::ChatRequest{rt::ChannelKind::Public, "{\"stream\":[\"0\",\"-1\",\"1\",\"hello\"]}"}.ToJson(0);
    // The client puts another player's name into its own frame. Both copies must still say amy.
    line["from"] = "bob";
    Send(*amy, line);
    for (Peer* p : {amy.get(), bob.get()}) {
        auto chats = Take(*p, rt::op::kChat);
        ASSERT_EQ(chats.size(), 1u);
        EXPECT_EQ(chats[0]["from"], "amy");
        // The packed text must arrive exactly as it was sent, since it holds nothing that the
        // service has to alter.
        EXPECT_EQ(chats[0]["message"], "{\"stream\":[\"0\",\"-1\",\"1\",\"hello\"]}");
        EXPECT_EQ(chats[0]["channel"], channel);
    }

    // A whisper reaches its receiver and comes back to its sender.
    Send(*bob, rt::WhisperRequest{"amy", "psst"}.ToJson(0));
    for (Peer* p : {amy.get(), bob.get()}) {
        auto whispers = Take(*p, rt::op::kWhisper);
        ASSERT_EQ(whispers.size(), 1u);
        EXPECT_EQ(whispers[0]["from"], "bob");
        EXPECT_EQ(whispers[0]["to"], "amy");
        EXPECT_EQ(whispers[0]["message"], "psst");
    }

    // Once amy blocks bob she hears neither his lines nor his whispers; bob still sees his own.
    Send(*amy, rt::NicknameRequest{"bob"}.ToJson(rt::op::kBlock, 7));
    json blocked = Next(*amy);
    EXPECT_TRUE(blocked["ok"].get<bool>());
    EXPECT_TRUE(blocked["result"]["blocked"].get<bool>());
    Send(*bob, rt::ChatRequest{rt::ChannelKind::Public, "after"}.ToJson(0));
    Send(*bob, rt::WhisperRequest{"amy", "after"}.ToJson(0));
    EXPECT_TRUE(Take(*amy, rt::op::kChat).empty());
    EXPECT_EQ(Take(*bob, rt::op::kChat).size(), 1u);
    // Blocks are stored by account id under the account that blocked, while the list sent to the
    // client below gives nicknames.
    EXPECT_EQ(records.LoadBlocks("acc-amy"), std::vector<std::string>{"acc-bob"});

    Send(*amy, rt::NicknameRequest{"bob"}.ToJson(rt::op::kIsBlocked, 8));
    EXPECT_TRUE(Next(*amy)["result"]["blocked"].get<bool>());
    Send(*amy, rt::BareRequest(rt::op::kBlockList, 9));
    EXPECT_EQ(Next(*amy)["result"]["nicknames"], json::array({"bob"}));
    Send(*amy, rt::NicknameRequest{"bob"}.ToJson(rt::op::kUnblock, 10));
    EXPECT_TRUE(Next(*amy)["ok"].get<bool>());
    // The block is already gone, so removing it a second time is an error and not a silent
    // success.
    Send(*amy, rt::NicknameRequest{"bob"}.ToJson(rt::op::kUnblock, 11));
    EXPECT_EQ(Next(*amy)["code"], rt::code::kNotFound);
    // Unblocking works at once, without a new sign-in.
    Send(*bob, rt::ChatRequest{rt::ChannelKind::Public, "back"}.ToJson(0));
    EXPECT_EQ(Take(*amy, rt::op::kChat).size(), 1u);
}

TEST_F(RealtimeServiceTest, BlockRefusalsAndPersistence) {
    auto amy = SignIn("tok-amy");
    // Blocking oneself is forbidden, while a nickname without an account is not found; the client
    // can tell the two apart by the code.
    Send(*amy, rt::NicknameRequest{"amy"}.ToJson(rt::op::kBlock, 1));
    EXPECT_EQ(Next(*amy)["code"], rt::code::kForbidden);
    Send(*amy, rt::NicknameRequest{"nobody"}.ToJson(rt::op::kBlock, 2));
    EXPECT_EQ(Next(*amy)["code"], rt::code::kNotFound);
    Send(*amy, rt::NicknameRequest{"cat"}.ToJson(rt::op::kBlock, 3));
    EXPECT_TRUE(Next(*amy)["ok"].get<bool>());
    // Ends the first session, so the answer below cannot come from state that it still holds.
    service.Close(amy->id);

    // A later session of the same account reads its block list back from the records.
    auto again = SignIn("tok-amy");
    Send(*again, rt::NicknameRequest{"cat"}.ToJson(rt::op::kIsBlocked, 4));
    EXPECT_TRUE(Next(*again)["result"]["blocked"].get<bool>());
}

TEST_F(RealtimeServiceTest, OnlyOperatorsSendNotices) {
    auto amy = SignIn("tok-amy");
    auto bob = SignIn("tok-bob");
    Send(*amy, rt::NotifyRequest{R"({"saveType":0,"msg":"free gems"})"}.ToJson(5));
    json refused = Next(*amy);
    EXPECT_FALSE(refused["ok"].get<bool>());
    EXPECT_EQ(refused["code"], rt::code::kForbidden);
    // Being refused is not enough: the notice must not have reached the others either.
    EXPECT_TRUE(Take(*bob, rt::op::kNotification).empty());

    auto op = SignIn("tok-op");
    Send(*op, rt::NotifyRequest{R"({"saveType":0,"msg":"maintenance"})"}.ToJson(6));
    for (Peer* p : {amy.get(), bob.get()}) {
        auto notes = Take(*p, rt::op::kNotification);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0]["message"], R"({"saveType":0,"msg":"maintenance"})");
    }
    // The operator's queue may also hold the notice itself, so the answers are picked out by op
    // and the last one is checked.
    auto answers = Take(*op, rt::op::kAnswer);
    ASSERT_FALSE(answers.empty());
    EXPECT_TRUE(answers.back()["ok"].get<bool>());
}

TEST_F(RealtimeServiceTest, RichTextFromPlayersIsMadeInert) {
    auto amy = SignIn("tok-amy");
    JoinFirstChannel(*amy);
    amy->frames.clear();
    // The "<" inside the packed record is written as a JSON escape; it is caught after decoding.
    Send(
        *amy,
        rt::ChatRequest{rt::ChannelKind::Public, R"({"stream":["0","-1","1","\u003ccolor=red>x</color>"]})"}.ToJson(0));
    auto chats = Take(*amy, rt::op::kChat);
    ASSERT_EQ(chats.size(), 1u);
    std::string message = chats[0]["message"];
    // Only the "<" has to go. The rest of the tag, with its ">", is still expected in the text
    // below.
    EXPECT_EQ(message.find('<'), std::string::npos) << message;
    EXPECT_NE(message.find("color=red>x"), std::string::npos) << message;
    // The same must hold for a line that is not a JSON record.
    Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, "<b>raw</b>"}.ToJson(0));
    chats = Take(*amy, rt::op::kChat);
    ASSERT_EQ(chats.size(), 1u);
    EXPECT_EQ(chats[0]["message"].get<std::string>().find('<'), std::string::npos);
}

TEST_F(RealtimeServiceTest, WordFilterAppliesToReceiversWhoAskForIt) {
    auto amy = SignIn("tok-amy");
    auto bob = SignIn("tok-bob");
    JoinFirstChannel(*amy);
    JoinFirstChannel(*bob);
    // The filter belongs to the receiver. Amy has not asked for it, so she sees her own line
    // unaltered.
    Send(*bob, rt::FilterRequest{true, "#"}.ToJson(0));
    amy->frames.clear();
    bob->frames.clear();
    Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, "a BadWord here"}.ToJson(0));
    EXPECT_EQ(Take(*amy, rt::op::kChat)[0]["message"], "a BadWord here");
    // The configured word is "badword", so the match ignores case. Each of its seven letters
    // becomes one "#", and the spaces around it stay.
    EXPECT_EQ(Take(*bob, rt::op::kChat)[0]["message"], "a ####### here");
}

TEST_F(RealtimeServiceTest, RecentLogsComeNewestFirstOnJoin) {
    auto amy = SignIn("tok-amy");
    JoinFirstChannel(*amy);
    for (const char* text : {"one", "two", "three"}) {
        Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, text}.ToJson(0));
    }
    // Bob signs in only after the three lines were sent, so he can know them only from the
    // channel's log.
    auto bob = SignIn("tok-bob");
    JoinFirstChannel(*bob);
    auto logs = Take(*bob, rt::op::kRecentLogs);
    ASSERT_EQ(logs.size(), 1u);
    ASSERT_EQ(logs[0]["logs"].size(), 3u);
    // Index 0 is the line sent last and index 2 the one sent first.
    EXPECT_EQ(logs[0]["logs"][0]["message"], "three");
    EXPECT_EQ(logs[0]["logs"][2]["message"], "one");
    EXPECT_EQ(logs[0]["logs"][0]["nickname"], "amy");
}

TEST_F(RealtimeServiceTest, LeavingAndClosingTellTheChannel) {
    auto amy = SignIn("tok-amy");
    auto bob = SignIn("tok-bob");
    JoinFirstChannel(*amy);
    JoinFirstChannel(*bob);
    amy->frames.clear();
    bob->frames.clear();
    Send(*bob, rt::LeaveRequest{rt::ChannelKind::Public}.ToJson(0));
    auto left = Take(*amy, rt::op::kLeft);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["nickname"], "bob");
    // Both players are told of the leave: amy's frame is marked remote and bob's own is not.
    EXPECT_TRUE(left[0]["remote"].get<bool>());
    auto mine = Take(*bob, rt::op::kLeft);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_FALSE(mine[0]["remote"].get<bool>());
    Send(*bob, rt::ChatRequest{rt::ChannelKind::Public, "gone"}.ToJson(0));
    // The refusal comes back as a chat frame with an error category, not as an answer, and only
    // the sender gets it.
    auto refused = Take(*bob, rt::op::kChat);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]["error"]["category"], rt::code::kNotJoined);
    EXPECT_TRUE(Take(*amy, rt::op::kChat).empty());

    // Bob joins again, so that this time the session can end without a leave request.
    JoinFirstChannel(*bob);
    amy->frames.clear();
    service.Close(bob->id);
    // Closing the session must tell the channel just as an explicit leave does.
    EXPECT_EQ(Take(*amy, rt::op::kLeft).size(), 1u);
    EXPECT_EQ(service.SessionCount(), 1u);
}

TEST_F(RealtimeServiceTest, WhisperToSomeoneOfflineFails) {
    auto amy = SignIn("tok-amy");
    // Bob has an account but no open session. The sender gets the whisper back with the same code
    // as for an unknown nickname.
    Send(*amy, rt::WhisperRequest{"bob", "there?"}.ToJson(0));
    auto whispers = Take(*amy, rt::op::kWhisper);
    ASSERT_EQ(whispers.size(), 1u);
    EXPECT_EQ(whispers[0]["error"]["category"], rt::code::kNotFound);
}

TEST_F(RealtimeServiceTest, WhispersFindTheReceiverRegardlessOfLetterCase) {
    // Nicknames are unique regardless of case, so "BOB" can only mean bob.
    auto amy = SignIn("tok-amy");
    auto bob = SignIn("tok-bob");
    Send(*amy, rt::WhisperRequest{"BOB", "there?"}.ToJson(0));
    auto received = Take(*bob, rt::op::kWhisper);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]["error"]["category"], rt::code::kSuccess);
    EXPECT_EQ(received[0]["message"], "there?");
    auto echoed = Take(*amy, rt::op::kWhisper);
    ASSERT_EQ(echoed.size(), 1u);
    EXPECT_EQ(echoed[0]["error"]["category"], rt::code::kSuccess);
    // "bobby" begins with "bob", so this shows that the whole name has to match.
    Send(*amy, rt::WhisperRequest{"bobby", "there?"}.ToJson(0));
    EXPECT_EQ(Take(*amy, rt::op::kWhisper).at(0)["error"]["category"], rt::code::kNotFound);
}

TEST_F(RealtimeServiceTest, MadeUpGroupNamesAreRefusedAndCannotCrowdOutTheLanguageGroups) {
    auto amy = SignIn("tok-amy");
    // 70 is only an upper bound. The loop stops as soon as the service closes the connection,
    // which the settings put at five refused frames in a row.
    for (int i = 0; i < 70 && !amy->closed; ++i) {
        Send(*amy, rt::ChannelListRequest{"group" + std::to_string(i)}.ToJson(10 + i));
        json answer = Next(*amy);
        EXPECT_FALSE(answer.value("ok", true)) << answer.dump();
        // The refusal must be "not found", so asking for a group does not bring it into being.
        EXPECT_EQ(answer["code"], rt::code::kNotFound);
    }
    // Refusals in a row end the connection like any other run of bad frames.
    EXPECT_TRUE(amy->closed);
    for (std::string_view group : rt::kChatGroups) {
        // A new session each round, since amy's is closed. Each known group must still offer its
        // one channel after all the made-up names.
        auto bob = SignIn("tok-bob");
        Send(*bob, rt::ChannelListRequest{std::string(group)}.ToJson(2));
        json answer = Next(*bob);
        ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
        EXPECT_EQ(answer["result"]["rows"].size(), 1u);
    }
}

TEST_F(RealtimeServiceTest, AnEmptyChannelGoesAwayWithItsLines) {
    auto amy = SignIn("tok-amy");
    std::string first = JoinFirstChannel(*amy);
    // Amy was the only member, so her leaving empties the channel.
    Send(*amy, rt::LeaveRequest{rt::ChannelKind::Public}.ToJson(0));
    amy->frames.clear();
    auto bob = SignIn("tok-bob");
    // The same group now has to hand out a different channel id; the old one must not come back.
    EXPECT_NE(JoinFirstChannel(*bob), first);
}

TEST_F(RealtimeServiceTest, RecheckingAnAccountClosesOnlySessionsWhoseTokenEnded) {
    // A second token for the same account, so that amy can be signed in twice.
    accounts.Add("tok-amy-2", "acc-amy", "amy");
    auto amy = SignIn("tok-amy");
    auto amyElsewhere = SignIn("tok-amy-2");
    auto bob = SignIn("tok-bob");
    accounts.byToken.erase("tok-amy");
    // The account id selects which sessions to look at, and each session's own token decides
    // whether it stays. The clock is not moved, so the check has to happen within this call.
    service.RecheckAccount("acc-amy");
    EXPECT_TRUE(amy->closed);
    // The client is told the reason in a frame and not only by the close.
    EXPECT_EQ(Next(*amy)["code"], rt::code::kUnauthorized);
    EXPECT_FALSE(amyElsewhere->closed);
    EXPECT_FALSE(bob->closed);
    EXPECT_EQ(service.SessionCount(), 2u);
}

TEST_F(RealtimeServiceTest, RepeatedAndFastLinesAreRefused) {
    auto amy = SignIn("tok-amy");
    JoinFirstChannel(*amy);
    amy->frames.clear();
    // The clock stands still here. The first three equal lines pass and the fourth is refused.
    for (int i = 0; i < 4; ++i) Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, "same"}.ToJson(0));
    auto chats = Take(*amy, rt::op::kChat);
    ASSERT_EQ(chats.size(), 4u);
    EXPECT_EQ(chats[2]["error"]["category"], "Success");
    EXPECT_EQ(chats[3]["error"]["category"], rt::code::kRepeatedLine);
    // These lines all differ, so the rule on repeats does not apply; sending 30 at one instant
    // must run into the rate limit, shown by the last of them.
    for (int i = 0; i < 30; ++i) Send(*amy, rt::ChatRequest{rt::ChannelKind::Public, std::to_string(i)}.ToJson(0));
    chats = Take(*amy, rt::op::kChat);
    EXPECT_EQ(chats.back()["error"]["category"], rt::code::kTimedOut);
    // Lines refused for speed or repetition must not end the connection, unlike a run of malformed
    // frames.
    EXPECT_FALSE(amy->closed);
}

TEST_F(RealtimeServiceTest, ReportsAreKeptWithTheReporterAccount) {
    auto amy = SignIn("tok-amy");
    Send(*amy, rt::ReportRequest{"bob", "abuse", "called me names"}.ToJson(3));
    EXPECT_TRUE(Next(*amy)["ok"].get<bool>());
    Send(*amy, rt::ReportRequest{"amy", "abuse", "x"}.ToJson(4));
    EXPECT_EQ(Next(*amy)["code"], rt::code::kForbidden);
    Send(*amy, rt::ReportRequest{"nobody", "abuse", "x"}.ToJson(5));
    EXPECT_EQ(Next(*amy)["code"], rt::code::kNotFound);
    auto reports = records.Reports();
    // Only the accepted report is kept. The two refused ones, against oneself and against an
    // unknown player, leave no trace.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].reporterId, "acc-amy");
    EXPECT_EQ(reports[0].targetId, "acc-bob");
    EXPECT_EQ(reports[0].details, "called me names");
}

TEST_F(RealtimeServiceTest, NothingButSignInBeforeSigningIn) {
    auto peer = Open();
    Send(*peer, rt::ChannelListRequest{"g"}.ToJson(1));
    EXPECT_EQ(Next(*peer)["code"], rt::code::kUnauthorized);
    // A wrong token is refused but leaves the connection open, so the client can try again on it.
    Send(*peer, rt::AuthRequest{"wrong"}.ToJson(2));
    EXPECT_EQ(Next(*peer)["code"], rt::code::kUnauthorized);
    Send(*peer, rt::AuthRequest{"tok-amy"}.ToJson(3));
    json answer = Next(*peer);
    EXPECT_TRUE(answer["ok"].get<bool>());
    EXPECT_EQ(answer["result"]["nickname"], "amy");
    // A session keeps the account it signed in with: a second sign-in is refused even though the
    // token is valid.
    Send(*peer, rt::AuthRequest{"tok-bob"}.ToJson(4));
    EXPECT_FALSE(Next(*peer)["ok"].get<bool>());
}

TEST_F(RealtimeServiceTest, BadFramesAreRefusedAndTheConnectionStaysUp) {
    auto amy = SignIn("tok-amy");
    // These fail at different depths: broken JSON, JSON that is not an object, an unknown op, a
    // number out of range, and a whisper with an empty receiver.
    const std::string cases[] = {
        "{",
        "[]",
        R"({"op":"fly","id":1})",
        R"({"op":"chat","kind":0,"text":1e999})",
        R"({"op":"whisper","to":"","text":"x"})",
    };
    for (const auto& text : cases) {
        service.Receive(amy->id, text);
        json answer = Next(*amy);
        // Even when no op could be read from the input, the refusal comes as an ordinary answer
        // frame.
        EXPECT_EQ(answer["op"], "answer") << text;
        EXPECT_FALSE(answer["ok"].get<bool>()) << text;
        // A good frame between bad ones keeps the connection.
        Send(*amy, rt::BareRequest(rt::op::kPresenceList, 2));
        EXPECT_TRUE(Next(*amy)["ok"].get<bool>());
    }
    // Five bad frames would reach the limit if they were simply added up. The connection survives
    // because each good frame starts the count again.
    EXPECT_FALSE(amy->closed);
    EXPECT_EQ(service.SessionCount(), 1u);
}

TEST_F(RealtimeServiceTest, ManyBadFramesInARowCloseTheConnection) {
    auto amy = SignIn("tok-amy");
    // Exactly as many bad frames as maxBadFrames allows, with no good one in between.
    for (int i = 0; i < 5; ++i) service.Receive(amy->id, "garbage");
    EXPECT_TRUE(amy->closed);
    EXPECT_EQ(amy->closedFor, CloseReason::Refused);
    EXPECT_EQ(service.SessionCount(), 0u);
    // A frame may still arrive for a session that has ended. The service must put up with the
    // unknown id.
    service.Receive(amy->id, "garbage");
}

TEST_F(RealtimeServiceTest, ASilentConnectionIsPingedAtHalfTheIdleTimeAndDroppedAtAllOfIt) {
    // All the times below are worked out for 60 s, so a changed default stops the test here and
    // not in some later check.
    ASSERT_EQ(Settings().idleTimeout, 60s);
    auto amy = SignIn("tok-amy");
    auto bob = SignIn("tok-bob");
    auto checkAfter = [&](std::chrono::seconds later) {
        now += later;
        service.CheckIdle();
    };
    // Signing in counts as being heard from, so both silences start at 0 s.
    checkAfter(29s);
    EXPECT_EQ(amy->pings + bob->pings, 0) << "heard from within half the idle time";
    checkAfter(1s);
    EXPECT_EQ(amy->pings, 1);
    EXPECT_EQ(bob->pings, 1);
    // The same instant again: a repeated check must not ping twice for one silence.
    checkAfter(0s);
    EXPECT_EQ(amy->pings, 1) << "pinged once while silent";
    // At 30 s amy answers the ping; at 45 s bob sends a frame, which counts as much.
    service.Heard(amy->id);
    checkAfter(15s);
    Send(*bob, rt::BareRequest(rt::op::kPresenceList, 2));
    // At 60 s amy has been silent for 30 s, counted from her reply at 30 s, and is pinged again.
    // Bob was heard from at 45 s, so his silence is only 15 s.
    checkAfter(15s);
    EXPECT_EQ(amy->pings, 2) << "silent again for half the idle time";
    EXPECT_EQ(bob->pings, 1);
    checkAfter(29s);
    EXPECT_FALSE(amy->dropped) << "59 s of silence";
    // At 89 s bob has been silent for 44 s, past the half, which brings his second ping. Amy
    // stands at 59 s, one short of the limit.
    EXPECT_EQ(bob->pings, 2);
    // At 90 s amy reaches the full 60 s and is dropped, while bob is at 45 s and stays.
    checkAfter(1s);
    EXPECT_TRUE(amy->dropped);
    EXPECT_FALSE(bob->dropped);
    EXPECT_FALSE(amy->closed) << "dropped, without a closing handshake";
    EXPECT_EQ(service.SessionCount(), 1u);
    // Signed out for the others too.
    bob->frames.clear();
    Send(*bob, rt::WhisperRequest{"amy", "there?"}.ToJson(0));
    auto whispers = Take(*bob, rt::op::kWhisper);
    ASSERT_EQ(whispers.size(), 1u);
    EXPECT_EQ(whispers[0]["error"]["category"], rt::code::kNotFound);
}

TEST_F(RealtimeServiceTest, ARevokedTokenEndsTheSession) {
    auto amy = SignIn("tok-amy");
    Send(*amy, rt::BareRequest(rt::op::kPresenceList, 2));
    EXPECT_TRUE(Next(*amy)["ok"].get<bool>());
    accounts.byToken.erase("tok-amy");
    // RecheckAccount is not called here; the next frame after 31 s has to reveal the missing
    // token. CheckIdle is not called either, so the close cannot come from silence.
    now += 31s;
    Send(*amy, rt::BareRequest(rt::op::kPresenceList, 3));
    EXPECT_EQ(Next(*amy)["code"], rt::code::kUnauthorized);
    EXPECT_TRUE(amy->closed);
    EXPECT_EQ(amy->closedFor, CloseReason::Refused);
    EXPECT_EQ(service.SessionCount(), 0u);
}

TEST_F(RealtimeServiceTest, PresencePlayersHearEachOther) {
    const std::string state =
        R"({"stream":["3","2","1","-41","17","2","1001","305","12","-1","1","15234","58","320"]})";
    auto amy = SignIn("tok-amy");
    auto bob = SignIn("tok-bob");
    Send(*amy, rt::BareRequest(rt::op::kPresenceList, 1));
    // A channel is listed only while it has subscribers, and so far there are none.
    EXPECT_TRUE(Next(*amy)["result"]["channels"].empty());
    Send(*amy, rt::PresenceChannelRequest{"QRN_0"}.ToJson(rt::op::kPresenceSubscribe, 2));
    EXPECT_TRUE(Next(*amy)["ok"].get<bool>());
    Send(*bob, rt::PresenceChannelRequest{"QRN_0"}.ToJson(rt::op::kPresenceSubscribe, 2));
    EXPECT_TRUE(Next(*bob)["ok"].get<bool>());
    Send(*bob, rt::BareRequest(rt::op::kPresenceList, 3));
    json list = Next(*bob)["result"]["channels"];
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["name"], "QRN_0");
    EXPECT_EQ(list[0]["userCount"], 2);

    Send(*amy, rt::PresencePublishRequest{"QRN_0", state}.ToJson(0));
    auto heard = Take(*bob, rt::op::kPresenceMessage);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0]["from"], "amy");
    // The state is relayed as the exact text that was published.
    EXPECT_EQ(heard[0]["text"], state);
    // Unlike a chat line, a presence message is not sent back to its publisher.
    EXPECT_TRUE(Take(*amy, rt::op::kPresenceMessage).empty());

    // Not a player state, or a channel not subscribed: refused and not relayed.
    Send(*amy, rt::PresencePublishRequest{"QRN_0", R"({"stream":["1"]})"}.ToJson(4));
    // The channel is right, but a stream with one field is not a player record.
    EXPECT_EQ(Next(*amy)["code"], rt::code::kInvalidValue);
    Send(*amy, rt::PresencePublishRequest{"QRN_5", state}.ToJson(5));
    // A valid channel name and a valid state, but amy has not subscribed to this channel.
    EXPECT_EQ(Next(*amy)["code"], rt::code::kNotJoined);
    Send(*amy, rt::PresenceChannelRequest{"lobby"}.ToJson(rt::op::kPresenceSubscribe, 6));
    // The name lacks the "QRN_" form, so it is refused as a value and not as an unknown channel.
    EXPECT_EQ(Next(*amy)["code"], rt::code::kInvalidValue);
    EXPECT_TRUE(Take(*bob, rt::op::kPresenceMessage).empty());

    Send(*bob, rt::PresenceChannelRequest{"QRN_0"}.ToJson(rt::op::kPresenceUnsubscribe, 7));
    EXPECT_TRUE(Next(*bob)["ok"].get<bool>());
    // Amy is still subscribed and her state is valid, so bob's silence can come only from his
    // having unsubscribed.
    Send(*amy, rt::PresencePublishRequest{"QRN_0", state}.ToJson(0));
    EXPECT_TRUE(Take(*bob, rt::op::kPresenceMessage).empty());
}
