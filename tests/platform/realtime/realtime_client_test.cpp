/*
 * Runs the chat and presence clients against a real backend service and checks what their
 * callbacks deliver. ChatSide and PresenceSide each pair one connection with one client and record
 * its events in plain fields. The tests pump the clients with Poll or Service, mostly through
 * PollUntil, and then look at those fields. A test usually waits for one step's answer before it
 * starts the next, because later checks build on what earlier steps left in the service.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/realtime/realtime_chat_client.hpp"
#include "platform/realtime/realtime_connection.hpp"
#include "platform/realtime/realtime_presence_client.hpp"
#include "protocol/operations.hpp"
#include "protocol/realtime_presence.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

using namespace platform;
namespace rt = protocol::realtime;

namespace {

// Waits for network I/O: polls until the condition holds (or the test is stuck).
template <typename Poll, typename Pred>
bool PollUntil(Poll poll, Pred pred) {
    // Returns false on a timeout instead of failing the test, so callers wrap it in ASSERT_TRUE or
    // EXPECT_TRUE. The steady clock keeps the deadline right if the system time is changed
    // meanwhile. Polling comes before the check, so the condition sees the events that were just
    // delivered.
    auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        poll();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The real service on a loopback port, with players amy and bob and an operator named "운영자".
class RealtimeClientTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this setup runs again every time. The nickname
    // change uses EXPECT because gtest's ASSERT macros cannot be used in a constructor.
    RealtimeClientTest() {
        amyToken = backend.Player("amy-id", "amy").accessToken;
        bobToken = backend.Player("bob-id", "bob").accessToken;
        opToken = backend.Operator().accessToken;
        auto reply = backend.Post(protocol::op::kNicknameUpdate, {{"nickname", "운영자"}}, opToken);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
    }

    // The lambda holds its own copy of the token and returns that same text on every request. A
    // token that was logged out meanwhile is therefore presented again unchanged, which the logout
    // tests need.
    RealtimeEndpoint Endpoint(std::string token) {
        RealtimeEndpoint e;
        e.port = backend.port();
        e.token = [token] { return token; };
        // A call's answer may be slow on a busy machine; only a hang should time it out.
        e.requestTimeout = test_support::kPatience;
        return e;
    }

    // Declared first, so it is running before the constructor body asks it for players. The sides
    // are locals of the test bodies and are gone before it is destroyed.
    test_support::BackendService backend;
    std::string amyToken;
    std::string bobToken;
    std::string opToken;
};

// One player's chat client together with a record of what it reported. The handlers capture this,
// so an instance has to stay where it was built and must not be copied or moved.
struct ChatSide {
    explicit ChatSide(RealtimeEndpoint endpoint) : connection(std::move(endpoint)), chat(connection) {
        chat.onJoinChannel = [this](const rt::JoinedEvent& e) { joined.push_back(e); };
        chat.onLeaveChannel = [this](const rt::LeftEvent& e) { left.push_back(e); };
        chat.onChat = [this](const rt::ChatEvent& e) { lines.push_back(e); };
        chat.onWhisper = [this](const rt::WhisperEvent& e) { whispers.push_back(e); };
        chat.onNotification = [this](const rt::NotificationEvent& e) { notices.push_back(e.message); };
        chat.AddRecentChatLogsHandler([this](const rt::RecentLogsEvent& e) { recent.push_back(e); });
    }

    // Asks for the group's channels and joins the first with room, as the chat manager does.
    void JoinFirst() {
        // The optional tells "no answer yet" from an answer that failed. A failed ASSERT in this
        // helper returns from the helper alone, and the calling test goes on.
        std::optional<RealtimeResult> answer;
        chat.GetGroupChannelList("한국채널", [&](const RealtimeResult& r) { answer = r; });
        ASSERT_TRUE(PollUntil([&] { chat.Poll(); }, [&] { return answer.has_value(); }));
        ASSERT_TRUE(answer->success) << answer->message;
        // This is a reference into answer's JSON, so answer must stay unchanged until the join
        // below has read the address and the inDate.
        const auto& row = answer->json["rows"][0];
        // Asks for more than 10 free places: with a maximum of 200, 189 joined users pass and 190
        // do not.
        EXPECT_LT(row["joinedUserCount"].get<int>(), row["maxUserCount"].get<int>() - 10);
        rt::ErrorRecord error;
        // Success in error means just that the request went out. The join is finished when
        // IsConnected turns true, which takes further polling.
        chat.JoinChannel(rt::ChannelKind::Public, row["serverAddress"].get<std::string>(), 50000, "한국채널",
                         row["inDate"].get<std::string>(), error);
        ASSERT_TRUE(error.IsSuccess());
        ASSERT_TRUE(PollUntil([&] { chat.Poll(); }, [&] { return chat.IsConnected(rt::ChannelKind::Public); }));
    }

    // The service lets a dropped session go on its own time, and a channel that session was the last member of goes
    // with it: until it has, a list names a channel that is gone by the join. Waits until no session is counted.
    bool WaitUntilTheServiceLetTheOldSessionGo() {
        // The outer loop has nothing to poll, because its condition sends a list request and pumps
        // the client itself. Each round needs a new request, since the counts in an old answer do
        // not change.
        return PollUntil(
            [] {},
            [&] {
                std::optional<RealtimeResult> answer;
                chat.GetGroupChannelList("한국채널", [&](const RealtimeResult& r) { answer = r; });
                // A list that fails or times out counts as "not yet", and the outer loop asks
                // again while its own deadline allows. The inner wait has the full patience too,
                // so the whole wait can last about twice as long.
                if (!PollUntil([&] { chat.Poll(); }, [&] { return answer.has_value(); }) || !answer->success)
                    return false;
                // One channel that still counts a user means another round. An empty list passes,
                // since then no session is counted anywhere.
                for (const auto& row : answer->json["rows"])
                    if (row["joinedUserCount"].get<int>() != 0) return false;
                return true;
            });
    }

    // Needs the exact text and a successful error record, so a line that came back with an error
    // does not count as delivered.
    bool HasLine(const std::string& text) const {
        for (const auto& l : lines) {
            if (l.message == text && l.error.IsSuccess()) return true;
        }
        return false;
    }

    // Must stay above chat, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the connection outlives the client that uses it.
    RealtimeConnection connection;
    RealtimeChatClient chat;
    std::vector<rt::JoinedEvent> joined;
    std::vector<rt::LeftEvent> left;
    std::vector<rt::ChatEvent> lines;
    std::vector<rt::WhisperEvent> whispers;
    std::vector<std::string> notices;
    std::vector<rt::RecentLogsEvent> recent;
};

}  // namespace

// The steps depend on their order: the joins open the channel for the lines, the block has to be
// lifted before its list can be empty, and the refused notification comes before the accepted one
// so that the count can show it reached nobody.
TEST_F(RealtimeClientTest, TwoPlayersExchangeLinesWhispersBlocksAndNotices) {
    ChatSide amy(Endpoint(amyToken));
    ChatSide bob(Endpoint(bobToken));
    // Both sides need pumping in the shared waits, because what one player sends reaches the other
    // through the other's own connection.
    auto pollBoth = [&] {
        amy.chat.Poll();
        bob.chat.Poll();
    };
    // Without a joined channel the send reports false at once.
    EXPECT_FALSE(amy.chat.SendToChannel(rt::ChannelKind::Public, "too early"));
    amy.JoinFirst();
    bob.JoinFirst();
    // Counts the recent-logs events and not the log lines in them, so it does not matter how much
    // history the channel has.
    EXPECT_TRUE(PollUntil(pollBoth, [&] { return !amy.recent.empty() && !bob.recent.empty(); }));
    // Amy joined first and has her own join on record, so bob's is the second. He joined through
    // another session, hence remote is true.
    EXPECT_TRUE(PollUntil(pollBoth, [&] { return amy.joined.size() >= 2; }));
    EXPECT_EQ(amy.joined.back().nickname, "bob");
    EXPECT_TRUE(amy.joined.back().remote);

    const std::string line = R"({"stream":["0","-1","1","hello"]})";
    ASSERT_TRUE(amy.chat.SendToChannel(rt::ChannelKind::Public, line));
    // The sender gets the line back as well, so both sides must hold it. The comparison is on the
    // whole text, so the JSON has to arrive exactly as it was sent.
    ASSERT_TRUE(PollUntil(pollBoth, [&] { return amy.HasLine(line) && bob.HasLine(line); }));
    EXPECT_EQ(bob.lines.back().from, "amy");

    ASSERT_TRUE(bob.chat.Whisper("amy", "psst"));
    // A whisper is also reported to the one who sent it, so the wait covers both sides.
    ASSERT_TRUE(PollUntil(pollBoth, [&] { return !amy.whispers.empty() && !bob.whispers.empty(); }));
    EXPECT_EQ(amy.whispers[0].from, "bob");
    EXPECT_EQ(amy.whispers[0].to, "amy");
    EXPECT_EQ(amy.whispers[0].message, "psst");

    // BlockUser gives its result through a callback, so the optional stays empty until polling
    // delivers it. IsUserBlocked and UnblockUser return theirs directly.
    std::optional<bool> blocked;
    amy.chat.BlockUser("bob", [&](bool ok) { blocked = ok; });
    ASSERT_TRUE(PollUntil(pollBoth, [&] { return blocked.has_value(); }));
    EXPECT_TRUE(*blocked);
    EXPECT_TRUE(amy.chat.IsUserBlocked("bob"));
    EXPECT_EQ(amy.chat.GetBlockedUserList(), std::vector<std::string>{"bob"});
    ASSERT_TRUE(bob.chat.SendToChannel(rt::ChannelKind::Public, "after the block"));
    // The block does not keep bob from speaking: he still gets his own line back. Seeing it shows
    // that the service has handled the line before amy's side is checked.
    ASSERT_TRUE(PollUntil(pollBoth, [&] { return bob.HasLine("after the block"); }));
    // Any line for amy was sent before the answer to this call, on the same socket.
    EXPECT_TRUE(amy.chat.IsUserBlocked("bob"));
    // Hands over whatever has arrived, so the missing line is not merely one that still waits to
    // be delivered.
    amy.chat.Poll();
    EXPECT_FALSE(amy.HasLine("after the block"));
    EXPECT_TRUE(amy.chat.UnblockUser("bob"));
    // The first call already removed bob, so there is nothing left to unblock and the result is
    // false.
    EXPECT_FALSE(amy.chat.UnblockUser("bob"));
    EXPECT_TRUE(amy.chat.GetBlockedUserList().empty());

    // A player's token may not send notifications. The call returns the service's refusal
    // directly, with the status as text and not as a number.
    RealtimeResult refused = amy.chat.SendNotification(R"({"saveType":3,"msg":""})");
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.statusCode, "403");
    // The operator joins no channel, yet both players get the notification. No polling of this
    // side is needed, because SendNotification returns its own answer.
    ChatSide op(Endpoint(opToken));
    RealtimeResult sent = op.chat.SendNotification(R"({"saveType":0,"msg":"점검"})");
    EXPECT_TRUE(sent.success) << sent.message;
    ASSERT_TRUE(PollUntil(pollBoth, [&] { return !amy.notices.empty() && !bob.notices.empty(); }));
    // Exactly one, because a delivery of the refused notification would have made it two.
    EXPECT_EQ(amy.notices.size(), 1u);
    EXPECT_EQ(bob.notices[0], R"({"saveType":0,"msg":"점검"})");

    RealtimeResult report = amy.chat.ReportUser("bob", "abuse", "bad words in chat");
    EXPECT_TRUE(report.success) << report.message;
    // A report has to name an existing player, so an unknown nickname fails where bob's succeeded.
    EXPECT_FALSE(amy.chat.ReportUser("nobody", "abuse", "bad words in chat").success);
    std::optional<RealtimeResult> queued;
    amy.chat.EnqueueReportUser("bob", "abuse", "again and again", [&](const RealtimeResult& r) { queued = r; });
    // The queued form returns before there is a result and does not run its callback inside the
    // call. The answer arrives during the polling below.
    EXPECT_FALSE(queued.has_value());
    ASSERT_TRUE(PollUntil(pollBoth, [&] { return queued.has_value(); }));
    EXPECT_TRUE(queued->success);
}

// Covers the two ways out of a channel: leaving is confirmed by an event, while a reset takes
// effect locally at once.
TEST_F(RealtimeClientTest, LeavingAndResettingTellTheChatManager) {
    ChatSide amy(Endpoint(amyToken));
    amy.JoinFirst();
    amy.chat.LeaveChannel(rt::ChannelKind::Public);
    ASSERT_TRUE(PollUntil([&] { amy.chat.Poll(); }, [&] { return !amy.left.empty(); }));
    // remote is false because this is amy's own leaving and not that of another user.
    EXPECT_FALSE(amy.left[0].remote);
    EXPECT_FALSE(amy.chat.IsConnected(rt::ChannelKind::Public));

    amy.JoinFirst();
    amy.chat.ResetConnection();
    // Checked without polling first: after a reset the channel counts as left immediately, and
    // sending fails just as it did before a join.
    EXPECT_FALSE(amy.chat.IsConnected(rt::ChannelKind::Public));
    EXPECT_FALSE(amy.chat.SendToChannel(rt::ChannelKind::Public, "x"));
    // The next call connects again.
    ASSERT_TRUE(amy.WaitUntilTheServiceLetTheOldSessionGo());
    // The wait above has already opened the new connection, since its list request was the first
    // call after the reset. The channel is not restored with it, so it must be joined again.
    amy.JoinFirst();
    EXPECT_TRUE(amy.chat.IsConnected(rt::ChannelKind::Public));
}

TEST_F(RealtimeClientTest, ALoggedOutTokenNoLongerSignsIn) {
    auto reply = backend.Post(protocol::op::kLogout, nlohmann::json::object(), bobToken);
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    ChatSide bob(Endpoint(bobToken));
    // False is the result both for "not blocked" and for a call that could not sign in. The
    // connection status on the next line tells the two apart.
    EXPECT_FALSE(bob.chat.IsUserBlocked("amy"));
    EXPECT_EQ(bob.connection.status(), RealtimeConnection::Status::Disconnected);
}

TEST_F(RealtimeClientTest, LoggingOutOrBeingBlockedClosesTheOpenSocketAtOnce) {
    // Made here and not in the fixture because the block request below needs the account's key as
    // well as its token.
    auto cat = backend.Player("cat-id", "cat");
    ChatSide amy(Endpoint(amyToken));
    ChatSide bob(Endpoint(bobToken));
    ChatSide catSide(Endpoint(cat.accessToken));
    amy.JoinFirst();
    bob.JoinFirst();
    catSide.JoinFirst();
    // The periodic token check runs on a frame the socket sends, and these send none after their join: only the
    // logout's or the block's own check can close them.
    auto closedSoon = [&](ChatSide& side) {
        // Just polls and reads the status. A client call here could connect again and hide the
        // closing that the test waits for.
        return PollUntil([&] { side.chat.Poll(); },
                         [&] { return side.connection.status() == RealtimeConnection::Status::Disconnected; });
    };

    ASSERT_EQ(backend.Post(protocol::op::kLogout, nlohmann::json::object(), amyToken).status, 200);
    EXPECT_TRUE(closedSoon(amy));
    auto reply = backend.Post(protocol::op::kOperatorBlock, {{"inDate", cat.key}, {"blocked", true}}, opToken);
    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    EXPECT_TRUE(closedSoon(catSide));

    // The others' sessions stay, and nothing they say reaches the closed sockets.
    const std::string line = R"({"stream":["0","-1","1","still here"]})";
    ASSERT_TRUE(bob.chat.SendToChannel(rt::ChannelKind::Public, line));
    ASSERT_TRUE(PollUntil([&] { bob.chat.Poll(); }, [&] { return bob.HasLine(line); }));
    EXPECT_FALSE(amy.HasLine(line));
    EXPECT_FALSE(catSide.HasLine(line));
}

TEST_F(RealtimeClientTest, ABlockSurvivesANewSession) {
    {
        ChatSide amy(Endpoint(amyToken));
        std::optional<bool> blocked;
        amy.chat.BlockUser("bob", [&](bool ok) { blocked = ok; });
        // The answer must be in before the scope ends, or the first session could close before the
        // block is stored.
        ASSERT_TRUE(PollUntil([&] { amy.chat.Poll(); }, [&] { return blocked.has_value(); }));
        EXPECT_TRUE(*blocked);
    }
    ChatSide again(Endpoint(amyToken));
    // This client made no block itself, so the name has to come from the service, where it was
    // stored for the account and not for the session.
    EXPECT_EQ(again.chat.GetBlockedUserList(), std::vector<std::string>{"bob"});
}

TEST_F(RealtimeClientTest, ARefusedTokenFailsCalls) {
    ChatSide nobody(Endpoint("bad-token"));
    std::optional<RealtimeResult> answer;
    nobody.chat.GetGroupChannelList("한국채널", [&](const RealtimeResult& r) { answer = r; });
    // A refused sign-in still runs the callback, with success false, so a caller that waits for
    // its answer is not left hanging.
    ASSERT_TRUE(PollUntil([&] { nobody.chat.Poll(); }, [&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->success);
    EXPECT_FALSE(nobody.chat.IsUserBlocked("amy"));
    EXPECT_EQ(nobody.connection.status(), RealtimeConnection::Status::Disconnected);
}

namespace {

// Acts as the client's listener and keeps what it is told. The client holds a reference to this
// object, so it must not be copied or moved.
struct PresenceSide : PresenceListener {
    explicit PresenceSide(RealtimeEndpoint endpoint) : connection(std::move(endpoint)), client(connection, *this) {}

    void OnError(int code, const std::string&) override { errors.push_back(code); }
    void OnConntected() override { connected = true; }
    // Counted as well as flagged, so a test can tell one disconnect from several, and from none.
    void OnDisconnected() override {
        connected = false;
        ++disconnects;
    }
    // The counter is needed because an empty list is a valid answer and looks the same as no
    // answer at all.
    void OnChannels(const std::vector<rt::PresenceChannelInfo>& c) override {
        channels = c;
        ++channelAnswers;
    }
    void OnSubscribed(const std::string& c) override { subscribed.push_back(c); }
    void OnUnSubscribed(const std::string& c) override { unsubscribed.push_back(c); }
    void OnPublicMessage(const PresenceMessageInfo& info, const std::string& text) override {
        heard.push_back({info.userName, text});
    }

    // Declared before client, which is built from it, and so destroyed after it.
    RealtimeConnection connection;
    RealtimePresenceClient client;
    bool connected = false;
    int disconnects = 0;
    int channelAnswers = 0;
    std::vector<int> errors;
    std::vector<rt::PresenceChannelInfo> channels;
    std::vector<std::string> subscribed;
    std::vector<std::string> unsubscribed;
    std::vector<std::pair<std::string, std::string>> heard;
};

}  // namespace

TEST_F(RealtimeClientTest, TwoPresenceClientsSeeEachOthersStream) {
    PresenceSide amy(Endpoint(amyToken));
    PresenceSide bob(Endpoint(bobToken));
    auto service = [&] {
        amy.client.Service();
        bob.client.Service();
    };
    // Set before connecting and deliberately different from the account's nickname, so the sender
    // check further down can tell which of the two the service passes on.
    amy.client.SetPlayer("acc-amy", "not-amy");
    amy.client.Connect();
    bob.client.Connect();
    ASSERT_TRUE(PollUntil(service, [&] { return amy.connected && bob.connected; }));
    EXPECT_TRUE(amy.client.IsConnected());

    amy.client.RequestChannelList();
    ASSERT_TRUE(PollUntil(service, [&] { return amy.channelAnswers == 1; }));
    // Nobody has subscribed yet, so the list is empty. Its size, 0, becomes the number in the new
    // channel's name, which gives QRN_0.
    EXPECT_TRUE(amy.channels.empty());
    std::string name = rt::PresenceChannelName(std::to_string(amy.channels.size()));
    amy.client.Subscribe(name);
    bob.client.Subscribe(name);
    ASSERT_TRUE(PollUntil(service, [&] { return !amy.subscribed.empty() && !bob.subscribed.empty(); }));
    // Asked after both subscriptions were confirmed, so the user count must be 2 and cannot depend
    // on timing.
    bob.client.RequestChannelList();
    ASSERT_TRUE(PollUntil(service, [&] { return bob.channelAnswers == 1; }));
    ASSERT_EQ(bob.channels.size(), 1u);
    EXPECT_EQ(bob.channels[0].name, "QRN_0");
    EXPECT_EQ(bob.channels[0].userCount, 2);

    // The negative position and the fractional speed check that sign and decimals survive the trip
    // through the wire text.
    rt::ChattSyncInfo amyState;
    amyState.CostumeIndex = 3;
    amyState.PositionX = -41;
    amyState.PositionY = 17;
    amyState.Level = 58;
    amyState.Speed = 3.2f;
    rt::ChattSyncInfo bobState;
    bobState.CostumeIndex = 7;
    bobState.Damage = 15234;
    ASSERT_TRUE(amy.client.PublishMessage(name, amyState.ToWireText()));
    ASSERT_TRUE(bob.client.PublishMessage(name, bobState.ToWireText()));
    // The first text on each side must be the other player's, as the checks below show, so a
    // sender's own state does not come first.
    ASSERT_TRUE(PollUntil(service, [&] { return !amy.heard.empty() && !bob.heard.empty(); }));
    // Senders are named by their signed-in account, whatever name the client set for itself.
    EXPECT_EQ(bob.heard[0].first, "amy");
    EXPECT_EQ(amy.heard[0].first, "bob");
    auto atBob = rt::ChattSyncInfo::FromWireText(bob.heard[0].second);
    // FromWireText yields an empty result for text it cannot read, so this must hold before the
    // fields are used.
    ASSERT_TRUE(atBob);
    EXPECT_EQ(atBob->CostumeIndex, 3);
    EXPECT_FLOAT_EQ(atBob->PositionX, -41.0f);
    EXPECT_FLOAT_EQ(atBob->Speed, 3.2f);
    auto atAmy = rt::ChattSyncInfo::FromWireText(amy.heard[0].second);
    ASSERT_TRUE(atAmy);
    EXPECT_DOUBLE_EQ(atAmy->Damage, 15234.0);

    // A text that is no player state is refused and reaches nobody.
    ASSERT_TRUE(amy.client.PublishMessage(name, "hello"));
    // PublishMessage returned true although the text is refused: it reports the sending, and the
    // refusal comes later through OnError.
    ASSERT_TRUE(PollUntil(service, [&] { return !amy.errors.empty(); }));
    EXPECT_EQ(amy.errors[0], RealtimePresenceClient::kRefused);
    // Still just amy's state from before, so the refused text did not reach bob.
    EXPECT_EQ(bob.heard.size(), 1u);

    bob.client.Unsubscribe(name);
    ASSERT_TRUE(PollUntil(service, [&] { return !bob.unsubscribed.empty(); }));
    bob.client.Disconnect();
    // A disconnect the client asked for is reported through OnDisconnected too, exactly once.
    ASSERT_TRUE(PollUntil(service, [&] { return bob.disconnects == 1; }));
    EXPECT_FALSE(bob.client.IsConnected());
    EXPECT_FALSE(bob.client.PublishMessage(name, bobState.ToWireText()));
}

TEST_F(RealtimeClientTest, PresenceHearsOfALostConnectionOnlyWhenItCannotConnectAgain) {
    PresenceSide amy(Endpoint(amyToken));
    amy.client.Connect();
    ASSERT_TRUE(PollUntil([&] { amy.client.Service(); }, [&] { return amy.connected; }));
    // The shared socket is dropped (as a chat reconnect does) while the service is there: presence connects
    // again on its own.
    amy.connection.Reset();
    // Nothing connects the socket again until presence hears of the drop in its next service, so the drop is seen
    // however slowly this thread runs.
    ASSERT_TRUE(PollUntil([] {}, [&] { return !amy.connection.IsReady(); }));
    // Asks the client and not amy.connected: that flag is cleared by OnDisconnected alone, so it
    // stays true through a drop that is repaired silently.
    ASSERT_TRUE(PollUntil([&] { amy.client.Service(); }, [&] { return amy.client.IsConnected(); }));
    EXPECT_EQ(amy.disconnects, 0);

    // With the service stopped, the next attempt to connect has nowhere to go, so this drop must
    // be reported.
    backend.service().Stop();
    amy.connection.Reset();
    ASSERT_TRUE(PollUntil([&] { amy.client.Service(); }, [&] { return amy.disconnects == 1; }));
    EXPECT_FALSE(amy.client.IsConnected());
}

TEST_F(RealtimeClientTest, TheServiceFiltersItsWordListForWhoAsks) {
    ChatSide amy(Endpoint(amyToken));
    amy.chat.SetFilterReplacementChar("*");
    amy.chat.SetFilterUse(true);
    amy.JoinFirst();
    ASSERT_TRUE(amy.chat.SendToChannel(rt::ChannelKind::Public, "what the shit"));
    ASSERT_TRUE(PollUntil([&] { amy.chat.Poll(); }, [&] { return !amy.lines.empty(); }));
    // One replacement character stands for each letter, so the four-letter word becomes four
    // asterisks and the line keeps its length. The sender's own copy is filtered as well.
    EXPECT_EQ(amy.lines[0].message, "what the ****");
}
