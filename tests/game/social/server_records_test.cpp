/*
 * Checks the records a client keeps on the service: its access token, its purchases and its
 * character rows as another user reads them. Two clocks are in play: the world's wall clock
 * decides when the game acts, and the service's manual clock stamps the rows. A test that needs
 * newer rows moves both.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "protocol/typed_value.hpp"
#include "server/clock.hpp"
#include "tests/game/social/social_fixture.hpp"

namespace {

using namespace game;
using social_test::GameClient;
using social_test::SocialTest;

// Held apart so that it is made before the service that reads it.
struct ServiceClockHolder {
    server::ManualClock serviceClock{std::chrono::system_clock::now()};
};

// The service's clock moves only when a test moves it, so rows written in turn are stamped as the test says.
class ServerRecordsTest : protected ServiceClockHolder, public SocialTest {
protected:
    // Bases are built in the order they are listed, so the clock already exists when its address
    // is passed on. Swapping the two bases would hand over an object not yet constructed.
    ServerRecordsTest() : SocialTest(&serviceClock) {}
};

TEST_F(ServerRecordsTest, TokenIsRefreshedEverySevenHoursOfPlay) {
    GameClient& a = Join("Alpha");
    ServerTableUtil::RefreshTokenIfDue();
    const std::string first = a.client->AccessToken();
    // 6 h 59 min is too early, and one more minute makes the seven hours. The six hours after that
    // change nothing, so the wait is counted from the latest refresh.
    world.wallClock().Advance(std::chrono::hours(6) + std::chrono::minutes(59));
    ServerTableUtil::RefreshTokenIfDue();
    EXPECT_EQ(a.client->AccessToken(), first);
    world.wallClock().Advance(std::chrono::minutes(1));
    ServerTableUtil::RefreshTokenIfDue();
    const std::string second = a.client->AccessToken();
    EXPECT_NE(second, first);
    EXPECT_TRUE(a.client->GetUserInfo().IsSuccess());
    world.wallClock().Advance(std::chrono::hours(6));
    ServerTableUtil::RefreshTokenIfDue();
    EXPECT_EQ(a.client->AccessToken(), second);
}

TEST_F(ServerRecordsTest, PurchaseRecordKeepsItsColumnsInOrderAndNeedsTheLink) {
    GameClient& a = Join("Alpha");
    ServerTableUtil::InsertPurchaseRecord("gem_100", "Gem pack", "receipt-1", "1,200");
    auto rows = a.client->GetMyRows("account_purchase", 5);
    ASSERT_TRUE(rows.IsSuccess()) << rows.ToString();
    ASSERT_EQ(rows.json["rows"].size(), 1u);
    const auto& row = rows.json["rows"][0];
    EXPECT_EQ(protocol::ReadS(row, "ProductId"), "gem_100");
    EXPECT_EQ(protocol::ReadS(row, "ProductName"), "Gem pack");
    EXPECT_EQ(protocol::ReadS(row, "ProductDesc"), "receipt-1");
    EXPECT_EQ(protocol::ReadS(row, "ProductPrice"), "1,200");

    // Without the link the insert is dropped silently. The client object still works, so it can
    // confirm that the count stays at 1.
    BackEndServerManager::ResetForTests();
    ServerTableUtil::InsertPurchaseRecord("gem_200", "Gem pack", "receipt-2", "2,400");
    EXPECT_EQ(a.client->GetMyRows("account_purchase", 5).json["rows"].size(), 1u);
}

TEST_F(ServerRecordsTest, OtherUsersStatusIsThatOfTheNewestCharacterAndNeedsASelectedCharacter) {
    GameClient& alpha = Join("Alpha");
    GameClient& beta = Join("Beta");
    BackEndPlayerStatus older;
    older.damage = 10;
    SaveCharacterRows(beta, older);
    // The newer rows are stamped later by the service.
    world.wallClock().Advance(std::chrono::seconds(2));
    serviceClock.Advance(std::chrono::seconds(2));
    BackEndPlayerStatus newer;
    newer.damage = 99;
    SaveCharacterRows(beta, newer);

    Use(alpha);
    auto status = ServerTableUtil::GetOtherUserStatus("Beta", "");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->damage, 99);
    EXPECT_FALSE(ServerTableUtil::GetOtherUserStatus("Nobody", ""));
    EXPECT_EQ(ServerTableUtil::GetUserIndateByNickName("Beta"), beta.accountKey);

    // With no character selected, the lookup is refused even when the account key is already
    // known.
    link->IndateDatas.reset();
    EXPECT_FALSE(ServerTableUtil::GetOtherUserStatus("Beta", beta.accountKey));
    EXPECT_FALSE(ServerTableUtil::GetUserIndateByNickName("Beta"));
}

}  // namespace
