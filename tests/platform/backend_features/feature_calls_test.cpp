#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "platform/backend/backend_client.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

namespace {

using nlohmann::json;

// A client signed up and named on a real service.
std::unique_ptr<platform::BackendClient> NamedClient(test_support::BackendService& service, const std::string& name) {
    auto client = service.Client();
    EXPECT_TRUE(client->CustomSignUp(name, "password1").success);
    EXPECT_TRUE(client->UpdateNickname(name).success);
    return client;
}

std::string S(const json& typed) {
    return typed.is_object() && typed.contains("S") ? typed["S"].get<std::string>() : "";
}
std::string N(const json& typed) {
    return typed.is_object() && typed.contains("N") ? typed["N"].get<std::string>() : "";
}

TEST(FeatureCalls, RankingCallsReportFirstPlayAndRanks) {
    test_support::BackendService service;
    auto client = NamedClient(service, "alpha");

    const platform::BackendResult first = client->GetMyRank("account_damage_race", 5);
    EXPECT_FALSE(first.success);
    EXPECT_EQ(first.statusCode, "404");
    EXPECT_NE(first.message.find("userRank not found"), std::string::npos);

    const auto row = client->InsertRow("ranking_damage_race", {{"NickName", "alpha"}, {"Overall", 0}});
    ASSERT_TRUE(row.success) << row.ToString();
    const auto update =
        client->UpdateRankScore("account_damage_race", "ranking_damage_race", row.json["inDate"].get<std::string>(),
                                {{"NickName", "alpha"}, {"Overall", 12345}});
    ASSERT_TRUE(update.success) << update.ToString();

    const auto mine = client->GetMyRank("account_damage_race");
    ASSERT_TRUE(mine.success) << mine.ToString();
    EXPECT_EQ(N(mine.json["rows"][0]["rank"]), "1");
    EXPECT_EQ(N(mine.json["rows"][0]["score"]), "12345");
    EXPECT_EQ(S(mine.json["rows"][0]["gamerInDate"]), client->AccountKey());
    EXPECT_EQ(mine.json["totalCount"], 1);
    const auto top = client->GetRankList("account_damage_race", 50);
    ASSERT_TRUE(top.success);
    EXPECT_EQ(S(top.json["rows"][0]["nickname"]), "alpha");
}

TEST(FeatureCalls, GuildCallsCarryTheStatusCodesTheWindowReads) {
    test_support::BackendService service;
    auto master = NamedClient(service, "master");
    auto member = NamedClient(service, "member");
    ASSERT_TRUE(master->CreateGuild("Owls", 3, {{"value_01", 1}, {"value_02", 0}, {"value_03", 0}}).success);
    const auto search = member->GetGuildByName("Owls");
    ASSERT_TRUE(search.success);
    const std::string guild = S(search.json["guildInDate"]);
    ASSERT_TRUE(member->ApplyGuild(guild).success);
    EXPECT_EQ(member->ApplyGuild(guild).statusCode, "409");

    const auto applicants = master->GetGuildApplicants();
    ASSERT_TRUE(applicants.success);
    ASSERT_EQ(applicants.json["rows"].size(), 1u);
    ASSERT_TRUE(master->ApproveApplicant(S(applicants.json["rows"][0]["inDate"])).success);
    EXPECT_EQ(member->ApplyGuild(guild).statusCode, "403");
    EXPECT_EQ(member->ExpelMember(master->AccountKey()).statusCode, "403");
    EXPECT_EQ(master->WithdrawGuild().statusCode, "412");

    const auto members = member->GetGuildMembers(guild);
    ASSERT_TRUE(members.success);
    ASSERT_EQ(members.json["rows"].size(), 2u);
    EXPECT_EQ(S(members.json["rows"][1]["position"]), "member");
    EXPECT_EQ(N(member->GetMyGuild().json["guild"]["memberCount"]), "2");
    EXPECT_EQ(member->GetRandomGuilds(8).json["rows"][0]["guildName"], "Owls");
}

TEST(FeatureCalls, PostNoticeLookupLogAndCloudCalls) {
    test_support::BackendService service;
    auto player = NamedClient(service, "alpha");
    auto op = service.Operator();
    ASSERT_EQ(
        service
            .Post(
                protocol::op::kOperatorPostSend,
                {{"title", "Gift"}, {"content", "for you"}, {"itemName", "Gem"}, {"itemCount", 10}, {"expireDays", 3}},
                op.accessToken)
            .status,
        200);
    ASSERT_EQ(
        service.Post(protocol::op::kOperatorNoticeSend, {{"title", "Notice"}, {"content", "text"}}, op.accessToken)
            .status,
        200);

    const auto posts = player->GetPostList();
    ASSERT_TRUE(posts.success);
    ASSERT_EQ(posts.json["fromAdmin"].size(), 1u);
    const std::string post = S(posts.json["fromAdmin"][0]["inDate"]);
    const auto received = player->ReceivePost(post);
    ASSERT_TRUE(received.success);
    EXPECT_EQ(N(received.json["itemCount"]), "10");
    EXPECT_EQ(player->ReceivePost(post).statusCode, "409");

    const auto notices = player->GetNoticeList(1);
    ASSERT_TRUE(notices.success);
    EXPECT_EQ(S(notices.json["rows"][0]["title"]), "Notice");

    const auto user = player->GetUserByNickname("alpha");
    ASSERT_TRUE(user.success);
    EXPECT_EQ(user.json["row"]["inDate"], player->AccountKey());
    EXPECT_EQ(player->GetUserByNickname("nobody").statusCode, "404");

    // A queued game log is answered on a later poll, never inside the call that queued it.
    bool answered = false;
    bool logged = false;
    player->InsertGameLog("GachaEnd", {{"Data", "counts"}}, [&](const platform::BackendResult& r) {
        answered = true;
        logged = r.success;
    });
    EXPECT_FALSE(answered);
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (!answered && std::chrono::steady_clock::now() < giveUp) {
        player->Poll();
        if (!answered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(logged);

    EXPECT_EQ(player->LoadCloudGame("GPGSGameSave").statusCode, "404");
    ASSERT_TRUE(player->SaveCloudGame("GPGSGameSave", R"({"SaveTime":"","Characters":[]})").success);
    EXPECT_EQ(player->LoadCloudGame("GPGSGameSave").json["data"], R"({"SaveTime":"","Characters":[]})");
}

}  // namespace
