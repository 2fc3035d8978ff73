/*
 * Drives the post and guild screens while the service carries out a call but its answer gets lost
 * on the way back. Each test prepares the screen, clears old messages, arms the proxy for one
 * operation and taps the button. It then checks both sides: the player sees success and no failure
 * message, and the service holds a single record of the action.
 */
#include <gtest/gtest.h>

#include "protocol/typed_value.hpp"
#include "tests/game/social/social_fixture.hpp"
#include "tests/support/answer_dropping_proxy.hpp"

namespace {

using namespace game;
using social_test::GameClient;
using social_test::SocialTest;
namespace op = protocol::op;

// The player's game reaches the service through a proxy that loses the answer of a call the service has acted on:
// the screens show what the player did as done, once.
class LostAnswerScreensTest : public SocialTest {
protected:
    GameClient& JoinBehindProxy(const std::string& nickname) { return Join(nickname, proxy.url()); }

    // Runs a counting query on the service's own store, with key bound to ?1. COUNT(*) yields a
    // row even when nothing matches, so that reads as 0, and -1 means the query gave no row.
    int64_t Count(const char* sql, const std::string& key) {
        return backend.service().store().Read([&](server::db::Connection& db) {
            auto q = db.Cached(sql);
            q->Bind(1, std::string_view(key));
            return q->Step() ? q->Int64(0) : -1;
        });
    }

    // Being a member of the derived class, it is built after the base fixture, whose backend
    // supplies the port, and destroyed before it.
    test_support::AnswerDroppingProxy proxy{backend.port()};
};

TEST_F(LostAnswerScreensTest, APostWhoseReceiveAnswerIsLostIsShownReceivedAndGrantsOnce) {
    GameClient& alpha = JoinBehindProxy("Alpha");
    SendPost("Welcome", "Gold", 500);
    alpha.post->OpenPanel();
    ASSERT_EQ(alpha.post->PostInfoList.size(), 1u);
    // The single post's row is child 1 of the content, not child 0.
    auto* row = alpha.post->content->GetChild(1)->gameObject()->GetComponent<UIPostSlot>();
    ASSERT_NE(row, nullptr);
    const double before = alpha.player->gold;
    TakeMessages();

    proxy.DropNextAnswers(op::kPostReceive);
    Tap(row->RecvButton.get());
    // Proves that an answer really was lost; without this the checks below could pass on an
    // ordinary exchange.
    EXPECT_EQ(proxy.Dropped(), 1);
    const auto shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "UIConst_Post_05", engine::Color::white()));
    EXPECT_FALSE(Said(shown, "UIConst_Post_03", UISystemMessage::kRed));
    EXPECT_FALSE(Said(shown, "UIConst_Post_03", engine::Color::white()));
    // A second grant would show here as 1000 more gold instead of 500.
    EXPECT_DOUBLE_EQ(alpha.player->gold, before + 500);
    EXPECT_TRUE(alpha.post->PostInfoList.empty()) << "the received post left the box";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM feature_post_receipts WHERE account = ?1", alpha.accountKey), 1);
}

TEST_F(LostAnswerScreensTest, AGuildWhoseCreateAnswerIsLostIsShownMadeAndCostsItsGemsOnce) {
    GameClient& alpha = JoinBehindProxy("Alpha");
    UIServerGuild& window = *alpha.guild;
    // Exactly one price is added, so the zero balance checked at the end means the guild was paid
    // for.
    alpha.player->AddGem(window.NeedGem, false, false);
    window.GuildPanelOpen();
    Tap(window.CreateButton);
    Type(window.GuildCreateInput.get(), "Wolves");
    TakeMessages();

    proxy.DropNextAnswers(op::kGuildCreate);
    Tap(ButtonIn(window.CreatePanel.get(), "CreateConfirmButton"));
    EXPECT_EQ(proxy.Dropped(), 1);
    const auto shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "UIConst_Guild47", UISystemMessage::kYellow));
    EXPECT_FALSE(Said(shown, "UIConst_Guild46", UISystemMessage::kRed));
    ASSERT_TRUE(link->MyGuildInfo);
    EXPECT_EQ(link->MyGuildInfo->guildName, "Wolves");
    EXPECT_EQ(alpha.player->gem(), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM feature_guilds WHERE master = ?1", alpha.accountKey), 1);
}

TEST_F(LostAnswerScreensTest, AGuildApplicationWhoseAnswerIsLostIsShownSentAndListedOnce) {
    // The owner joins without the proxy, so its own calls, including the final applicant count,
    // are not exposed to the dropping.
    GameClient& owner = Join("Owner");
    ASSERT_TRUE(owner.client->CreateGuild("Owls", 3, {{"value_01", 1}}).IsSuccess());
    GameClient& alpha = JoinBehindProxy("Alpha");
    UIServerGuild& window = *alpha.guild;
    window.GuildPanelOpen();
    Tap(ButtonIn(window.GuildPanel.get(), "SearchButton"));
    Type(window.GuildSearchInput.get(), "Owls");
    Tap(ButtonIn(window.SearchPanel.get(), "SearchConfirmButton"));
    TakeMessages();

    // Armed only now, after the search has put the guild on screen, so that the tap sends the
    // application whose answer is dropped.
    proxy.DropNextAnswers(op::kGuildApply);
    Tap(window.GuildJoinButton);
    EXPECT_EQ(proxy.Dropped(), 1);
    const auto shown = TakeMessages();
    EXPECT_TRUE(Said(shown, "UIConst_Guild55", UISystemMessage::kYellow));
    EXPECT_FALSE(Said(shown, "UIConst_Guild52", UISystemMessage::kRed));
    EXPECT_EQ(owner.client->GetGuildApplicants().json["rows"].size(), 1u);
}

}  // namespace
