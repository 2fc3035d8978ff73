/*
 * Checks what a player can do to another one from the profile popup: whisper, block and report.
 * The fixture joins amy and bob on one service, saves bob's character rows and builds the chat
 * screen under amy's windows. Most tests then open a second chat link for bob, let him speak and
 * tap his line to reach his profile. Where an answer has to come over the link, tests step frames
 * with StepUntil rather than check right after the tap. TakeMessages empties the message queue, so
 * a check sees only what was shown since the previous call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/text/format.hpp"
#include "engine/ui/event_system.hpp"
#include "game/chat/chat_services.hpp"
#include "game/chat/ui/chat_screen.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/chat/ui/ui_chatting_simple.hpp"
#include "game/chat/ui/ui_detail_chatting.hpp"
#include "game/chat/ui/ui_detail_chatting_slot.hpp"
#include "game/startup/ui/ui_server_info.hpp"
#include "platform/backend/main_thread_queue.hpp"
#include "tests/game/chat/chat_fixture.hpp"
#include "tests/game/social/social_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"

namespace {

using namespace game;
using chat_test::OtherClient;
using social_test::GameClient;
namespace rt = protocol::realtime;

// "amy" plays with the chat screen built over her social windows, as the play screen builds them; "bob" has a
// character on the service and his own chat client.
class UserInfoChatTest : public social_test::SocialTest {
protected:
    UserInfoChatTest() {
        ResetChat();
        // Frames set the wall clock from the game clock: take that time line before anything notes the time.
        world.Step();
        // The fixture keeps each GameClient behind its own pointer, so this address stays valid
        // when the second Join grows the list.
        amy = &Join("amy");
        bob = &Join("bob");
        SaveCharacterRows(*bob, BackEndPlayerStatus{});
        // Join leaves the newest player in front, here bob. Without this switch the link and the
        // window instances would still be his while the chat is opened for amy.
        Use(*amy);
        chat = BuildChatScreen(amy->screens->transform(), nullptr);
        services = amy->screens->AddComponent<ChatServices>();
        EXPECT_TRUE(services->Open(backend.url(), *amy->client));
        chat->chatServices = services;
        detail = chat->detailChatting.get();
        popup = amy->info;
    }
    // Runs before the base destructor, so the chat instances are cleared while the world that
    // holds their objects still exists.
    ~UserInfoChatTest() override { ResetChat(); }
    static void ResetChat() {
        UIChatting::instance() = nullptr;
        UIServerInfo::instance() = nullptr;
        platform::MainThreadQueue::ResetForTests();
    }

    // Opens a chat link of bob's own, signed in with his account's token on the same service port.
    // The token is copied into the callback, so the callback does not depend on bob's client
    // later. The caller owns the result and passes it to StepUntil while waiting for traffic.
    std::unique_ptr<OtherClient> BobsChat() {
        platform::RealtimeEndpoint e;
        e.port = backend.port();
        const std::string token = bob->client->AccessToken();
        e.token = [token] { return token; };
        auto other = std::make_unique<OtherClient>(std::move(e));
        EXPECT_TRUE(other->Join());
        return other;
    }

    // Steps this fixture's world until the predicate holds; a given other client is handed on, so
    // both ends of a conversation can take part in the wait.
    template <typename Pred>
    bool StepUntil(Pred pred, OtherClient* other = nullptr) {
        return chat_test::StepUntil(world, pred, other);
    }
    bool JoinChat() { return chat_test::JoinChat(world, *chat); }

    // Collects the chat lines now in use, in the order they sit under the content object. Children
    // that are inactive, destroyed or without a slot component are left out, so a test never taps
    // a line the player could not see.
    std::vector<UIDetailChattingSlot*> Lines() const {
        std::vector<UIDetailChattingSlot*> out;
        for (int i = 0; i < detail->chatContent->childCount(); ++i) {
            auto* line = detail->chatContent->GetChild(i)->gameObject()->GetComponent<UIDetailChattingSlot>();
            if (line && line->gameObject()->activeSelf() && !line->gameObject()->IsDestroyed()) out.push_back(line);
        }
        return out;
    }
    // Returns the first line in display order whose profile target is the sender, or null when
    // there is none.
    UIDetailChattingSlot* LineFrom(const std::string& sender) const {
        for (UIDetailChattingSlot* line : Lines())
            if (line->userInfoTarget == sender) return line;
        return nullptr;
    }
    engine::ui::Button* PopupButton(const char* name) const { return ButtonIn(popup->Panel.get(), name); }

    // Types a line into the chat window's input and sends it with the return key.
    void TypeIntoChat(const std::string& text) {
        // The tap comes first because the text and the key go through the event system, not to a
        // named field as with Type; the input has to be the one receiving them.
        Tap(ButtonIn(detail->panel.get(), "sizeRect/btn_input"));
        events().TextInput(text);
        engine::ui::KeyEventData enter;
        enter.key = engine::ui::UiKey::Return;
        events().KeyDown(enter);
    }

    // Opens bob's profile from his line in the chat window, as a player taps it.
    void OpenBobFromHisLine(OtherClient& bobChat) {
        // Bob's line must reach amy's cache before the window is opened, since the slot to tap is
        // built from what has arrived. His client is passed to the wait because the line travels
        // over his link.
        ASSERT_TRUE(bobChat.Say("anyone here?"));
        ASSERT_TRUE(StepUntil([&] { return chat->cachedChattingInfos[0].entries.size() >= 1; }, &bobChat));
        Tap(chat->simpleChatting->gameObject());
        ASSERT_TRUE(detail->isOpen());
        UIDetailChattingSlot* line = LineFrom("bob");
        ASSERT_NE(line, nullptr);
        // The player taps the line's bubble.
        Tap(line->rectTrans_desc[1]->gameObject());
        ASSERT_TRUE(Shown(popup->Panel));
        ASSERT_EQ(popup->NameText->text(), "bob");
        EXPECT_TRUE(portrait_test::FitsItsSprite(popup->previewPivotSetter.get(), popup->img_costumeIcon.get()));
    }

    // Decodes each whisper's wire text and compares sender and message. A whisper that does not
    // decode is skipped rather than counted as a failure.
    static bool HeardFrom(const OtherClient& c, const std::string& sender, const std::string& text) {
        for (const auto& w : c.whispers) {
            auto info = ChattJsonInfo::FromWireText(w.message);
            if (w.from == sender && info && info->Msg == text) return true;
        }
        return false;
    }

    GameClient* amy = nullptr;
    GameClient* bob = nullptr;
    UIChatting* chat = nullptr;
    UIDetailChatting* detail = nullptr;
    UIUserInfoPopup* popup = nullptr;
    ChatServices* services = nullptr;
};

TEST_F(UserInfoChatTest, WhisperFromAChatLineOpensTheWhisperTabAndReachesThePlayer) {
    auto bobChat = BobsChat();
    ASSERT_TRUE(JoinChat());
    OpenBobFromHisLine(*bobChat);

    Tap(PopupButton("WhisperButton"));
    EXPECT_FALSE(Shown(popup->Panel));
    ASSERT_TRUE(detail->isOpen());
    EXPECT_EQ(detail->currentTabType, ChatType::Whisper);
    EXPECT_EQ(detail->currentWhisperTarget, "bob");
    EXPECT_EQ(detail->SendType, ChatType::Whisper);
    EXPECT_EQ(detail->SendWhisperTarget, "bob");
    // The conversation with bob must exist as soon as the tab opens, before anything has been said
    // in it.
    ASSERT_NE(chat->GetCachedChattingInfo(ChatType::Whisper, "bob"), nullptr);

    TypeIntoChat("psst, bob");
    ASSERT_TRUE(StepUntil([&] { return HeardFrom(*bobChat, "amy", "psst, bob"); }, bobChat.get()));
    // Amy's own copy is waited for separately from bob's. The count must be exactly one, so a
    // whisper entered both on sending and on its return would fail here.
    ASSERT_TRUE(StepUntil([&] { return chat->GetCachedChattingInfo(ChatType::Whisper, "bob")->entries.size() == 1; },
                          bobChat.get()));
    EXPECT_EQ(chat->GetCachedChattingInfo(ChatType::Whisper, "bob")->entries.back()->payload.Msg, "psst, bob");
}

TEST_F(UserInfoChatTest, WhisperingFromARankingRowClosesTheRanking) {
    Use(*bob);
    // The score is written for whichever player is in front, which is why the test switches to bob
    // and back. Bob is the one who scores here, so the row at index 0 is his.
    ServerTableUtil::UpdateRankingScore("account_overall_ranking", 35042, false);
    Use(*amy);
    amy->ranking->OpenStageRanking();
    ASSERT_TRUE(Shown(amy->ranking->RankPanel));
    // Brings the canvases up to date without stepping frames, so the scroll's row views are in
    // place for the search below.
    ui->ForceUpdateCanvases();
    UIRankingSlot* row = nullptr;
    // The scroll may hold views that are not showing, so only an active view with index 0 counts
    // as the top row.
    for (engine::GameObject* v : amy->ranking->rankScroll.rowViews())
        if (auto* s = v->GetComponent<UIRankingSlot>(); s && v->activeSelf() && s->index == 0) row = s;
    ASSERT_NE(row, nullptr);
    Tap(row->gameObject());
    ASSERT_TRUE(Shown(popup->Panel));

    Tap(PopupButton("WhisperButton"));
    EXPECT_FALSE(Shown(popup->Panel));
    EXPECT_FALSE(Shown(amy->ranking->RankPanel));
    EXPECT_TRUE(detail->isOpen());
    EXPECT_EQ(detail->currentWhisperTarget, "bob");
}

TEST_F(UserInfoChatTest, OwnProfileOffersNoWhisperBlockOrReportAndRefusesThem) {
    link->CharacterIndateDatas = std::vector<CharacterIndateData>{CharacterIndateData{}};
    popup->OpenPanel("amy", -1, "");
    ASSERT_TRUE(Shown(popup->Panel));
    EXPECT_TRUE(portrait_test::FitsItsSprite(popup->previewPivotSetter.get(), popup->img_costumeIcon.get()));
    for (const char* name : {"WhisperButton", "BanButton", "ReportButton"}) {
        // The buttons must exist and be hidden; a missing button would otherwise pass for a hidden
        // one.
        ASSERT_TRUE(PopupButton(name)) << name;
        EXPECT_FALSE(PopupButton(name)->gameObject()->activeInHierarchy()) << name << " offered against oneself";
    }
    TakeMessages();
    // Tap refuses a button that is not shown, so the handlers are called directly to prove that
    // they refuse by themselves and not only through the hidden buttons.
    popup->OnClickWhisper();
    popup->OnButtonBan();
    popup->ReportOpen();
    // One call gathers all three refusals; a second call would start from an empty queue.
    auto shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "Network_Error_11", engine::Color::white()));
    EXPECT_TRUE(Said(shown, "Network_Error_07", engine::Color::white()));
    EXPECT_TRUE(Said(shown, "Network_Error_02", engine::Color::white()));
    EXPECT_TRUE(Shown(popup->Panel));
    EXPECT_FALSE(Shown(popup->ReportPanel));
    EXPECT_FALSE(detail->isOpen());
}

TEST_F(UserInfoChatTest, BlockingStopsTheLinesAndWaitsTwoSecondsBeforeUnblocking) {
    auto bobChat = BobsChat();
    ASSERT_TRUE(JoinChat());
    OpenBobFromHisLine(*bobChat);
    EXPECT_EQ(popup->txt_banButton->text(), GameUtil::GetLocalizedText("UIConst_UserInfo_01"));
    // The popup was made when the test began: its first block waits two seconds from then.
    world.StepSeconds(3);
    TakeMessages();

    Tap(PopupButton("BanButton"));
    // The block is settled by an answer from the service, so the popup's state is read only after
    // the request is no longer pending.
    ASSERT_TRUE(StepUntil([&] { return !popup->blockRequested; }, bobChat.get()));
    auto shown = TakeMessages();
    EXPECT_TRUE(SaidText(shown, engine::Format(GameUtil::GetLocalizedText("UIConst_UserInfo_14"), "bob")));
    EXPECT_TRUE(popup->isBlocked);
    EXPECT_EQ(popup->txt_banButton->text(), GameUtil::GetLocalizedText("UIConst_UserInfo_02"));
    EXPECT_TRUE(services->chat()->IsUserBlocked("bob"));

    // What bob says while blocked never reaches amy; after the unblock his lines arrive again.
    const size_t before = chat->cachedChattingInfos[0].entries.size();
    ASSERT_TRUE(bobChat->Say("can you hear me"));
    // His line goes out without an answer; a request on the same link comes back only after the service took it,
    // so amy's unblock below cannot overtake it.
    bobChat->chat.IsUserBlocked("amy");
    // One second after the block is inside the two-second wait, so the tap is refused and bob
    // stays blocked.
    world.StepSeconds(1);
    Tap(PopupButton("BanButton"));
    EXPECT_TRUE(Said(TakeMessages(), "Network_Error_08", engine::Color::white()));
    EXPECT_TRUE(popup->isBlocked);

    // The second step makes two seconds since the block, 1 + 1, which is just enough. The refused
    // tap in between did not start the wait again.
    world.StepSeconds(1);
    Tap(PopupButton("BanButton"));
    EXPECT_TRUE(Said(TakeMessages(), "Network_Error_09", engine::Color::white()));
    EXPECT_FALSE(popup->isBlocked);
    EXPECT_EQ(popup->txt_banButton->text(), GameUtil::GetLocalizedText("UIConst_UserInfo_01"));
    EXPECT_FALSE(services->chat()->IsUserBlocked("bob"));

    ASSERT_TRUE(bobChat->Say("and now?"));
    // This line was sent after the blocked one, so once it is the last entry, the blocked line
    // would have arrived too if it had been let through. The scan below starts at the count noted
    // before it was sent.
    ASSERT_TRUE(StepUntil(
        [&] {
            const auto& entries = chat->cachedChattingInfos[0].entries;
            return !entries.empty() && entries.back()->payload.Msg == "and now?";
        },
        bobChat.get()));
    for (size_t i = before; i < chat->cachedChattingInfos[0].entries.size(); ++i)
        EXPECT_NE(chat->cachedChattingInfos[0].entries[i]->payload.Msg, "can you hear me");

    // The unblock did not restart the wait: blocking again right after it goes through.
    Tap(PopupButton("BanButton"));
    ASSERT_TRUE(StepUntil([&] { return !popup->blockRequested; }, bobChat.get()));
    EXPECT_TRUE(SaidText(TakeMessages(), engine::Format(GameUtil::GetLocalizedText("UIConst_UserInfo_14"), "bob")));
    EXPECT_TRUE(popup->isBlocked);
}

TEST_F(UserInfoChatTest, ReportNeedsAReasonAndDetailsLongEnoughAndIsAccepted) {
    auto bobChat = BobsChat();
    ASSERT_TRUE(JoinChat());
    OpenBobFromHisLine(*bobChat);
    Tap(PopupButton("ReportButton"));
    ASSERT_TRUE(Shown(popup->ReportPanel));
    EXPECT_EQ(popup->ReportNameText->text(), "bob");
    engine::ui::Button* send = ButtonIn(popup->ReportPanel.get(), "ReportSendButton");
    TakeMessages();

    struct Case {
        const char* reason;
        const char* details;
        const char* term;
    };
    // Counted in UTF-16 units: "욕설욕설" is four, too short; five and ten pass.
    const Case refused[] = {
        {"욕설욕설", "0123456789", "Network_Error_03"},
        {"spams", "123456789", "Network_Error_04"},
    };
    for (const Case& c : refused) {
        Type(popup->ReportReasonInputField.get(), c.reason);
        Type(popup->ReportDetailInputField.get(), c.details);
        Tap(send);
        EXPECT_TRUE(Said(TakeMessages(), c.term, engine::Color::white())) << c.reason << " / " << c.details;
        EXPECT_TRUE(Shown(popup->ReportPanel));
    }

    Type(popup->ReportReasonInputField.get(), "욕설욕설욕");
    Type(popup->ReportDetailInputField.get(), "0123456789");
    Tap(send);
    // The panel closes on the tap itself, before the service has answered.
    EXPECT_FALSE(Shown(popup->ReportPanel));
    EXPECT_EQ(popup->ReportReasonInputField->text(), "욕설욕설욕") << "the fields keep their texts";
    std::vector<MessageInfo> shown;
    // Each call empties the queue, so the messages are gathered across frames. Waiting for either
    // outcome ends the wait on a refusal too, and the check after it then tells the two apart.
    ASSERT_TRUE(StepUntil([&] {
        auto more = TakeMessages();
        shown.insert(shown.end(), more.begin(), more.end());
        return Said(shown, "Network_Error_05", engine::Color::white()) ||
               Said(shown, "Network_Error_06", engine::Color::white());
    }));
    EXPECT_TRUE(Said(shown, "Network_Error_05", engine::Color::white()));
}

}  // namespace
