/*
 * Plays the game's chat against a running service and checks what the player would see. The
 * fixture signs in two players, opens ChatServices with amy's token and hands it to the chat
 * manager; bob's client is made only in the tests that need someone else in the channel. Game time
 * passes as the world is stepped, while the service answers in real time, so network results are
 * awaited with StepUntil and countdowns are measured in frames of a fixed length.
 */
#include "engine/log/log.hpp"
#include "engine/ui/button.hpp"
#include "game/chat/ui/ui_ban_user_slot.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/chat/chat_fixture.hpp"

using namespace game;
using chat_test::ChatTest;
namespace rt = protocol::realtime;
using chat_test::OtherClient;

namespace {

// The chat manager talking to the real service on a loopback port; "bob" is a second client of the same service.
class ChatService : public ChatTest {
protected:
    // Opening the services does not join the chat: the manager does that later, when its own
    // countdown ends while the world is stepped. A test that needs a joined chat calls Join first.
    ChatService() {
        amyToken = backend.Player("amy-id", "amy").accessToken;
        bobToken = backend.Player("bob-id", "bob").accessToken;
        services = world.Create("ChatServices")->AddComponent<ChatServices>();
        services->Open(Endpoint(amyToken));
        chat->chatServices = services;
    }

    platform::RealtimeEndpoint Endpoint(const std::string& token) {
        platform::RealtimeEndpoint e;
        e.port = backend.port();
        // The token is held by value, so it stays valid after the caller's string is gone, however
        // late the connection asks for it.
        e.token = [token] { return token; };
        // The game's calls (an unblock from the list) may be answered slowly on a busy machine; only a hang should
        // time them out.
        e.requestTimeout = test_support::kPatience;
        return e;
    }

    template <typename Pred>
    bool StepUntil(Pred pred, OtherClient* other = nullptr) {
        return chat_test::StepUntil(world, pred, other);
    }
    bool Join() { return chat_test::JoinChat(world, *chat); }

    // Compares the whole text and ignores the sender, so a test needs a text that nobody else
    // sends in it.
    bool HasLine(const ChatHistory& history, const std::string& text) const {
        for (const auto& e : history.entries)
            if (e->payload.Msg == text) return true;
        return false;
    }

    test_support::BackendService backend;
    std::string amyToken;
    std::string bobToken;
    ChatServices* services = nullptr;
};

}  // namespace

TEST_F(ChatService, TheFirstAttemptComesAfterTenSecondsAndJoinsAChannelWithRoom) {
    world.SetFrameDelta(0.25);
    // At 0.25 seconds a frame, 40 frames make exactly 10 seconds and the manager still waits;
    // frame 41 is the first past the limit and starts the attempt.
    world.Step(40);
    EXPECT_EQ(chat->chatStatus, ChatState::ChatClientDisConnect);
    world.Step(1);
    EXPECT_NE(chat->chatStatus, ChatState::ChatClientDisConnect);
    ASSERT_TRUE(StepUntil([&] { return chat->chatStatus == ChatState::ChatActiveState; }));
    EXPECT_TRUE(services->chat()->IsConnected(rt::ChannelKind::Public));
    EXPECT_EQ(chat->reconnectAttempts, 0);
}

TEST_F(ChatService, TwoClientsExchangeLinesAndWhispersIntoHistoriesAndTheStrip) {
    OtherClient bob(Endpoint(bobToken));
    ASSERT_TRUE(bob.Join());
    ASSERT_TRUE(Join());

    // Only the less-than signs are swapped for a look-alike, in the opening and the closing tag;
    // the greater-than signs stay, since they cannot start a tag alone.
    ASSERT_TRUE(bob.Say("hello <b>amy</b>"));
    // The service hands other players' tags on defused; the game shows whatever arrives as text.
    ASSERT_TRUE(StepUntil([&] { return HasLine(chat->cachedChattingInfos[0], "hello ‹b>amy‹/b>"); }, &bob))
        << ::testing::PrintToString(Messages(chat->cachedChattingInfos[0]));
    EXPECT_EQ(chat->cachedChattingInfos[0].entries.back()->senderName, "bob");
    EXPECT_EQ(chat->cachedChattingInfos[0].entries.back()->payload.Ranking, 7);
    EXPECT_NE(StripText().find("bob :</color> hello ‹b>amy‹/b>"), std::string::npos) << StripText();

    chat->ChatToChannel("hi bob");
    // Bob's own line comes back to him too: wait for the one from amy.
    auto fromAmy = [&]() -> const rt::ChatEvent* {
        for (const auto& line : bob.lines)
            if (line.from == "amy") return &line;
        return nullptr;
    };
    ASSERT_TRUE(StepUntil([&] { return fromAmy() && HasLine(chat->cachedChattingInfos[0], "hi bob"); }, &bob));
    auto heard = ChattJsonInfo::FromWireText(fromAmy()->message);
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->Msg, "hi bob");
    EXPECT_EQ(heard->Ranking, -1);

    ASSERT_TRUE(bob.WhisperTo("amy", "psst"));
    // The whisper history for bob does not exist until his first whisper arrives, so the lookup
    // itself serves as the wait condition.
    ASSERT_TRUE(StepUntil([&] { return chat->GetCachedChattingInfo(ChatType::Whisper, "bob"); }, &bob));
    chat->WhisperChatSummit("back at you", "bob");
    auto heardFromAmy = [&] {
        for (const auto& w : bob.whispers)
            if (w.from == "amy") return true;
        return false;
    };
    ASSERT_TRUE(StepUntil(
        [&] { return chat->GetCachedChattingInfo(ChatType::Whisper, "bob")->entries.size() == 2 && heardFromAmy(); },
        &bob));
    EXPECT_EQ(Messages(*chat->GetCachedChattingInfo(ChatType::Whisper, "bob")),
              (std::vector<std::string>{"psst", "back at you"}));
    EXPECT_EQ(chat->cachedChattingInfos.size(), 2u);
}

TEST_F(ChatService, ABlockedPlayersLinesStopAndUnblockingFromTheListRestoresThem) {
    OtherClient bob(Endpoint(bobToken));
    ASSERT_TRUE(bob.Join());
    ASSERT_TRUE(Join());
    // Three states are needed: no answer yet, refused and done. A plain bool could not tell a
    // refusal from a callback that has not run.
    std::optional<bool> blocked;
    services->chat()->BlockUser("bob", [&](bool ok) { blocked = ok; });
    ASSERT_TRUE(StepUntil([&] { return blocked.has_value(); }));
    ASSERT_TRUE(*blocked);

    ASSERT_TRUE(bob.Say("can you hear me"));
    ASSERT_TRUE(bob.Say("marker from carl?"));
    // A request on bob's link is answered only after the service took his lines before it.
    bob.chat.IsUserBlocked("amy");
    chat->ChatToChannel("own marker");
    // An absence can be checked only after something later has arrived. Bob's lines reached the
    // service before amy's marker, so once the marker is in her history, his would be there too if
    // the block had let them through.
    ASSERT_TRUE(StepUntil([&] { return HasLine(chat->cachedChattingInfos[0], "own marker"); }, &bob));
    EXPECT_FALSE(HasLine(chat->cachedChattingInfos[0], "can you hear me"));

    UIOption* option = UIOption::Create(root());
    option->Open();
    option->BanUserListOpen();
    ASSERT_TRUE(option->BanListPanel->activeSelf());
    auto rows = option->banList->rowViews();
    ASSERT_FALSE(rows.empty());
    auto* slot = rows[0]->GetComponent<UIBanUserSlot>();
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->NameText->text(), "bob");
    // No frame is stepped between the click and the checks, so the unblock and the closing of the
    // panel are finished when Invoke returns.
    slot->Btn_UnLockButton->onClick.Invoke();
    EXPECT_FALSE(option->BanListPanel->activeSelf());
    EXPECT_EQ(LastMessage().text, GameUtil::GetLocalizedText("UIConst_Network_10"));

    ASSERT_TRUE(bob.Say("heard again"));
    ASSERT_TRUE(StepUntil([&] { return HasLine(chat->cachedChattingInfos[0], "heard again"); }, &bob));

    // The list is empty now: reopening tells so instead of showing nothing.
    option->BanUserListOpen();
    EXPECT_FALSE(option->BanListPanel->activeSelf());
    EXPECT_EQ(LastMessage().text, GameUtil::GetLocalizedText("UIConst_Option_31"));
}

TEST_F(ChatService, ARefusedUnblockIsToldAsAFailure) {
    ASSERT_TRUE(Join());
    UIOption* option = UIOption::Create(root());
    UIBanUserSlot* slot = UIBanUserSlot::CreateTemplate(root());
    slot->UpdateScrollObject("nobody-blocked", 0);
    // The panel is opened by hand so that its closing can be seen: it closes on a failure too, not
    // only after a successful unblock.
    option->BanListPanel->SetActive(true);
    slot->OnClickUnblock();
    EXPECT_EQ(LastMessage().text, GameUtil::GetLocalizedText("Network_Error_06"));
    EXPECT_EQ(LastMessage().color, UISystemMessage::kRed);
    EXPECT_FALSE(option->BanListPanel->activeSelf());
}

TEST_F(ChatService, ADroppedConnectionReconnectsAndRejoins) {
    ASSERT_TRUE(Join());
    engine::LogCapture log;
    services->connection()->Reset();
    ASSERT_TRUE(StepUntil([&] { return chat->chatStatus == ChatState::ChatClientDisConnect; }));
    EXPECT_TRUE(log.Contains("채팅 연결 해제 : "));
    OtherClient bob(Endpoint(bobToken));
    // The service may notice a lost socket late. Waiting until it has let go of the old session
    // keeps the rejoin from meeting that session in the channel.
    ASSERT_TRUE(bob.WaitUntilTheChannelsAreEmpty()) << "the service kept the dropped session";
    world.SetFrameDelta(0.25);
    world.Step(81);
    ASSERT_TRUE(StepUntil([&] { return chat->chatStatus == ChatState::ChatActiveState; }));
    EXPECT_TRUE(services->chat()->IsConnected(rt::ChannelKind::Public));

    ASSERT_TRUE(bob.Join());
    ASSERT_TRUE(bob.Say("after the drop"));
    EXPECT_TRUE(StepUntil([&] { return HasLine(chat->cachedChattingInfos[0], "after the drop"); }, &bob));
}

TEST_F(ChatService, KeepAlivesFollowTheirGrowingIntervals) {
    ASSERT_TRUE(Join());
    world.SetFrameDelta(0.25);
    std::vector<int> sentAt;
    int last = chat->keepAliveCount;
    // The first keep-alive comes within 481 frames and the next three 481, 641 and 801 frames
    // later, 2404 at most, so 2800 leaves room and still ends the loop if one never comes. The
    // first wait is not checked, as its countdown may have begun before Join returned.
    for (int frame = 1; frame <= 2800 && sentAt.size() < 4; ++frame) {
        world.Step();
        if (chat->keepAliveCount != last) {
            last = chat->keepAliveCount;
            sentAt.push_back(frame);
        }
    }
    ASSERT_EQ(sentAt.size(), 4u);
    // Counted down from 120 after joining, then 120, 160 and 200 seconds (each countdown ends one frame past 0).
    EXPECT_EQ(sentAt[1] - sentAt[0], 481);
    EXPECT_EQ(sentAt[2] - sentAt[1], 641);
    EXPECT_EQ(sentAt[3] - sentAt[2], 801);
    EXPECT_EQ(chat->chatStatus, ChatState::ChatActiveState);
}

TEST_F(ChatService, SixFailedReconnectionsOpenTheReconnectPanelOnceUntilTheManualOne) {
    // The counter is set by hand instead of failing six times. The next countdown of ten seconds,
    // 41 frames, then opens the panel.
    chat->reconnectAttempts = 6;
    world.SetFrameDelta(0.25);
    world.Step(41);
    UIServerInfo* info = UIServerInfo::instance().get();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->Panel->activeSelf());
    EXPECT_TRUE(chat->reconnectPanelShown);
    info->ClosePanel();
    world.Step(81);
    EXPECT_FALSE(info->Panel->activeSelf()) << "no second opening";
    EXPECT_EQ(chat->chatStatus, ChatState::ChatClientDisConnect);
    info->OpenReconnectPanel();
    // The manual reconnect clears both the counter and the flag that holds back a second panel. No
    // frame passes before the next press, so that one meets a request still open and gets a
    // different message.
    info->OnReconnectButton();
    EXPECT_EQ(chat->reconnectAttempts, 0);
    EXPECT_FALSE(chat->reconnectPanelShown);
    EXPECT_FALSE(info->Panel->activeSelf());
    EXPECT_EQ(LastMessage().text, GameUtil::GetLocalizedText("UIConst_Network_16"));
    info->OnReconnectButton();
    EXPECT_EQ(LastMessage().text, GameUtil::GetLocalizedText("UIConst_Network_15"));
    world.Step(81);
    EXPECT_TRUE(StepUntil([&] { return chat->chatStatus == ChatState::ChatActiveState; }));
}
