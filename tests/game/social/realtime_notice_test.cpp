/*
 * Plays the operator's side against a running game: notices and events are written by service
 * calls, and short messages are pushed over the realtime channel. A pushed message reaches the
 * game through its chat connection and, depending on its saveType, becomes a system chat line,
 * reopens the notice window or ends the game after a save. Tests start the service first, then
 * fetch the operator token that the helpers use, and then enter play. Since the socket answers in
 * real time, waiting means stepping frames and sleeping in turn. The event tests cover who may add
 * events and how the list describes them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.hpp"
#include "engine/text/format.hpp"
#include "engine/ui/text.hpp"
#include "game/chat/chat_services.hpp"
#include "game/chat/ui/ui_chatting.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"
#include "game/social/ui/ui_event_popup.hpp"
#include "game/social/ui/ui_notice_system.hpp"
#include "platform/realtime/realtime_chat_client.hpp"
#include "platform/realtime/realtime_connection.hpp"
#include "protocol/operations.hpp"
#include "server/info/info_module.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/support/patience.hpp"

namespace {

using game::UINoticeSystem;
using startup_test::json;

// The operators' side: notices written through the service's operator call, and real-time notices sent on the
// realtime channel to every running game.
class RealtimeNoticeTest : public startup_test::PlayScreenFlowTest {
protected:
    // The guide waits for the notice window that opens on entering play; the tests skip it themselves.
    RealtimeNoticeTest() { skipGuide = false; }

    // Needs opToken to be filled in, so it can be called only after the service is started and the
    // operator's session is made.
    void PostNotice(const std::string& title, const std::string& content) {
        auto r = backend->Post(protocol::op::kOperatorNoticeSend, {{"title", title}, {"content", content}}, opToken);
        ASSERT_EQ(r.status, 200) << r.body.dump();
    }
    // Dereferences the instance without a check, so a caller that may run before the window exists
    // has to test instance() first, as the wait after entering play does.
    static UINoticeSystem& Board() { return *UINoticeSystem::instance(); }
    // Copies the system messages from the first chat cache, in the order they are held. Before the
    // chat exists the result is empty, so it can be polled at any time.
    static std::vector<std::string> SystemLines() {
        std::vector<std::string> out;
        game::UIChatting* chat = game::UIChatting::instance().get();
        if (!chat) return out;
        for (const auto& entry : chat->cachedChattingInfos.front().entries)
            if (entry->isSystemMsg) out.push_back(entry->payload.Msg);
        return out;
    }
    bool HasLine(const std::string& text) {
        for (const std::string& line : SystemLines())
            if (line == text) return true;
        return false;
    }

    // Frames until the condition holds (or the test is stuck): the realtime socket answers in real time.
    bool UntilInRealTime(const std::function<bool()>& done) {
        // A steady clock measures the wait, so changes to the wall clock neither cut it short nor
        // stretch it.
        const auto end = std::chrono::steady_clock::now() + test_support::kPatience;
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            world->Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A last look, because the final step or sleep may have made the condition true just as
        // the time ran out.
        return done();
    }

    std::string opToken;
};

TEST_F(RealtimeNoticeTest, AnOperatorsNoticesReachARunningGameInOrderAndTheQuittingKindEndsItAfterItsSave) {
    StartService();
    opToken = backend->Operator().accessToken;
    ASSERT_EQ(backend->Post(protocol::op::kNicknameUpdate, {{"nickname", "운영자"}}, opToken).status, 200);
    PostNotice("점검 안내", "오늘 밤 점검이 있습니다.");

    game::Player* tamer = EnterPlay("Noticed1");
    ASSERT_TRUE(tamer);
    // The notice window opens by itself once the character is in play.
    ASSERT_TRUE(StepUntil([] { return UINoticeSystem::instance() && Board().IsOpen(); }, 3));
    EXPECT_EQ(Board().TitleText->text(), "점검 안내");
    EXPECT_EQ(Board().ContentText->text(), "오늘 밤 점검이 있습니다.");
    ASSERT_TRUE(Tap(ButtonIn(Board().Panel.get(), "btn_close")));
    EXPECT_FALSE(Board().IsOpen());
    ASSERT_TRUE(SkipGuide()) << "the guide starts once the notice is closed";

    // A second client: the operator's, on the same service.
    platform::RealtimeEndpoint endpoint;
    endpoint.port = backend->port();
    const std::string token = opToken;
    // The callback keeps its own copy of the token, so it does not depend on the fixture's member
    // when the connection calls it.
    endpoint.token = [token] { return token; };
    // A call's answer may be slow on a busy machine; only a hang should time it out.
    endpoint.requestTimeout = test_support::kPatience;
    platform::RealtimeConnection connection(endpoint);
    platform::RealtimeChatClient operatorChat(connection);
    game::UIChatting* chat = game::UIChatting::instance().get();
    ASSERT_TRUE(chat);
    // The game's own connection has to be ready before anything is sent; the messages below are
    // meant for a game that is already listening.
    ASSERT_TRUE(UntilInRealTime([&] {
        return chat->chatServices && chat->chatServices->connection() &&
               chat->chatServices->connection()->status() == platform::RealtimeConnection::Status::Ready;
    }));

    // Two chat lines in one burst arrive one a frame, oldest first; the notice of an unknown kind between them has
    // been taken by the time the second shows.
    ASSERT_TRUE(operatorChat.SendNotification(R"({"saveType":0,"msg":"첫째"})").success);
    ASSERT_TRUE(operatorChat.SendNotification(R"({"saveType":9,"msg":"모르는 종류"})").success);
    ASSERT_TRUE(operatorChat.SendNotification(R"({"saveType":0,"msg":"둘째"})").success);
    // Waiting for the last of the three is enough: by then the two earlier ones have been handled,
    // so the missing line of the unknown kind means it was ignored and not merely late.
    ASSERT_TRUE(UntilInRealTime([&] { return HasLine("둘째"); }));
    const auto lines = SystemLines();
    auto first = std::find(lines.begin(), lines.end(), "첫째");
    auto second = std::find(lines.begin(), lines.end(), "둘째");
    ASSERT_NE(first, lines.end());
    EXPECT_LT(first, second);
    EXPECT_FALSE(HasLine("모르는 종류")) << "an unknown kind does nothing";

    // The notice kind asks the service again at once, even within the window's five minutes.
    PostNotice("새 공지", "내용");
    // The message carries no text. It only tells the game to fetch, so the notice has to be posted
    // before it, and the title checked below comes from the service.
    ASSERT_TRUE(operatorChat.SendNotification(R"({"saveType":1,"msg":""})").success);
    ASSERT_TRUE(UntilInRealTime([] { return Board().IsOpen(); }));
    EXPECT_EQ(Board().TitleText->text(), "새 공지");
    ASSERT_TRUE(Tap(ButtonIn(Board().Panel.get(), "btn_close")));

    // The quitting kind ends the game, the character kept first.
    tamer->level = 7;
    // The level was changed in memory only. Reading 7 back from the local database after the quit
    // request shows that the save came before it.
    ASSERT_TRUE(operatorChat.SendNotification(R"({"saveType":3,"msg":""})").success);
    ASSERT_TRUE(UntilInRealTime([] { return engine::Application::quitRequested(); }));
    game::Player* saved = game::LocalDatabase::LoadCharacter("Noticed1");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, 7);
}

TEST_F(RealtimeNoticeTest, OnlyOperatorsAddEventsAndTheEventListShowsTheAddedOnesWithoutTheSwitchKinds) {
    StartService();
    opToken = backend->Operator().accessToken;
    // The dates span 2020 to 2099, so the event is running on whatever day the test is run.
    const json gold = {{"title", "골드 이벤트"},
                       {"startDate", "2020-01-01T00:00:00"},
                       {"endDate", "2099-01-01T00:00:00"},
                       {"content", {{"Index", 1}, {"ValueDouble_1", 1.5}}}};
    const json craftOff = {{"title", "제작 중지"},
                           {"startDate", "2020-01-01T00:00:00"},
                           {"endDate", "2099-01-01T00:00:00"},
                           {"content", {{"Index", 10}, {"ValueInt_1", 1}}}};
    auto player = backend->Player("evented-other", "Evented1");
    EXPECT_EQ(backend->Post(server::InfoModule::kOperatorEventAdd, gold, player.accessToken).status, 403);
    // A copy of the valid event with one field spoiled, sent with the operator's token, so the
    // date is the one thing that can cause the 400.
    json badDate = gold;
    badDate["endDate"] = "내일";
    EXPECT_EQ(backend->Post(server::InfoModule::kOperatorEventAdd, badDate, opToken).status, 400);
    ASSERT_EQ(backend->Post(server::InfoModule::kOperatorEventAdd, gold, opToken).status, 200);
    ASSERT_EQ(backend->Post(server::InfoModule::kOperatorEventAdd, craftOff, opToken).status, 200);

    game::Player* tamer = EnterPlay("Evented2");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(SkipGuide());
    ASSERT_TRUE(OpenMenuAndTap("btn_event"));
    game::UIEventPopup* events = game::UIEventPopup::instance().get();
    ASSERT_TRUE(events && events->IsOpen());
    EXPECT_FALSE(events->EmptyEventPanel->activeSelf());
    int rows = 0;
    for (int i = 0; i < events->content->childCount(); ++i) {
        auto* slot = events->content->GetChild(i)->gameObject()->GetComponent<game::UIEventPopupSlot>();
        // Children without the slot component and inactive rows are passed over, so the count
        // covers what the player sees.
        if (!slot || !slot->gameObject()->activeSelf()) continue;
        ++rows;
        EXPECT_EQ(slot->TitleText->text(), "골드 이벤트");
        // A rate of 1.5 is described as the gain over the normal rate: (1.5 - 1) * 100 = 50.
        EXPECT_EQ(slot->MsgText->text(), engine::Format(game::GameUtil::GetLocalizedText("UIConstEventDesc_1"), 50));
        // Just the ending is compared, since the time left depends on the day the test runs.
        EXPECT_NE(slot->TimeText->text().find(" 후 종료"), std::string::npos);
    }
    EXPECT_EQ(rows, 1) << "the switch kind is not listed";
}

TEST(EventDescriptions, RatesRoundHalvesToEvenAndUnknownKindsTakeTheDefaultText) {
    struct Case {
        double rate;
        int64_t shown;
    };
    // 1.125 is exact in binary and gives 12.5, which goes to the even 12 and not to 13. Rates
    // below 1 give a negative number: 0.8 becomes -20.
    for (const Case& c : {Case{1.5, 50}, Case{1.125, 12}, Case{0.8, -20}, Case{1.0, 0}, Case{1.025, 2}, Case{1.045, 4}})
        EXPECT_EQ(game::UIEventPopup::RatePercent(c.rate), c.shown) << c.rate;
    const std::string fallback = game::GameUtil::GetLocalizedText("UIConstEventDesc_Default");
    for (int kind : {0, 25, -3}) {
        game::ServerEventDetailInfo detail;
        detail.Index = kind;
        EXPECT_EQ(game::UIEventPopup::GetEventDescText(&detail), fallback) << kind;
    }
    // Kind 5 has a text of its own that depends on ValueInt_1. A value that matches no dungeon
    // must fall back to the default text, as must a null detail.
    game::ServerEventDetailInfo unknownDungeon;
    unknownDungeon.Index = 5;
    unknownDungeon.ValueInt_1 = 987654;
    EXPECT_EQ(game::UIEventPopup::GetEventDescText(&unknownDungeon), fallback);
    EXPECT_EQ(game::UIEventPopup::GetEventDescText(nullptr), fallback);
}

}  // namespace
