/*
 * Walks from a running service through sign-in to the play screen, then opens the guild window and
 * the mailbox from the top menu, with another account's guild already on the service so that the
 * list has something to show.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "game/social/ui/ui_post.hpp"
#include "game/social/ui/ui_ranking_popup.hpp"
#include "game/social/ui/ui_server_guild.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;
using nlohmann::json;

// The social windows on the game's own play screen, reached through the top menu as a player taps it.
using SocialRoadTest = startup_test::PlayScreenFlowTest;

TEST_F(SocialRoadTest, TopMenuOpensTheGuildListAndTheMailbox) {
    StartService();
    // Another player's guild, for the list.
    auto other = backend->Player("other01", "Other");
    // The guild exists before the player enters, so the list opened later must hold exactly this
    // one entry.
    ASSERT_EQ(backend
                  ->Post(protocol::op::kGuildCreate,
                         {{"guildName", "Herons"}, {"goodsCount", 3}, {"fields", json::object()}}, other.accessToken)
                  .status,
              200);
    ASSERT_TRUE(EnterPlay("Road2"));
    ASSERT_TRUE(StepUntil([] { return MenuButton("btn_guild") != nullptr; }));

    ASSERT_TRUE(OpenMenuAndTap("btn_guild"));
    UIServerGuild* guild = UIServerGuild::instance().get();
    ASSERT_NE(guild, nullptr);
    EXPECT_TRUE(Shown(guild->GuildPanel));
    EXPECT_TRUE(Shown(guild->CreateButton));
    ASSERT_EQ(guild->guildList.size(), 1u);
    EXPECT_EQ(guild->guildList[0]->guildName, "Herons");
    Tap(guild->GuildPanel->transform()->Find("btn_close")->gameObject());
    EXPECT_FALSE(Shown(guild->GuildPanel));

    ASSERT_TRUE(OpenMenuAndTap("btn_post"));
    UIPost* post = UIPost::instance().get();
    ASSERT_NE(post, nullptr);
    EXPECT_TRUE(Shown(post->PostPanel));
    // No post is sent in this test, yet the level reward slot must still be active in the mailbox.
    EXPECT_TRUE(post->levelRewardSlot->gameObject()->activeSelf());
}

}  // namespace
