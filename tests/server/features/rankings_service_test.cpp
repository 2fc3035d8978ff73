#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/server/features/feature_fixture.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::json;
using feature_tests::TypedText;
using test_support::TestAccount;
namespace op = protocol::op;

constexpr const char* kPvp = "account_pvp_ranking";
constexpr const char* kPvpTable = "ranking_pvp";
constexpr const char* kRace = "account_damage_race";
constexpr const char* kRaceTable = "ranking_damage_race";

std::vector<std::string> Nicknames(const json& rows) {
    std::vector<std::string> out;
    for (const json& row : rows) out.push_back(TypedText(row, "nickname"));
    return out;
}

TEST(RankingService, FirstPlayIsUserRankNotFound) {
    FeatureService s;
    auto a = s.Player("alpha");
    for (int gap : {0, 5}) {
        auto reply = s.Call(a, op::kRankMine, {{"rank", kPvp}, {"gap", gap}});
        EXPECT_EQ(reply.status, 404);
        EXPECT_NE(reply.message().find("userRank not found"), std::string::npos) << reply.body.dump();
    }
    // An unknown ranking is another 404, one the game does not take for a first play.
    for (std::string_view operation : {op::kRankMine, op::kRankTop}) {
        auto unknown = s.Call(a, operation, {{"rank", "no_such_ranking"}});
        EXPECT_EQ(unknown.status, 404) << operation;
        EXPECT_EQ(unknown.message().find("userRank not found"), std::string::npos) << operation;
    }
}

TEST(RankingService, ScoreComesFromTheUpdatedOwnRow) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    ASSERT_EQ(s.SetScore(a, kPvp, kPvpTable, 30).status, 200);
    ASSERT_EQ(s.SetScore(b, kPvp, kPvpTable, 50).status, 200);
    ASSERT_EQ(s.SetScore(a, kPvp, kPvpTable, 90).status, 200);

    auto mine = s.Call(a, op::kRankMine, {{"rank", kPvp}});
    ASSERT_EQ(mine.status, 200) << mine.body.dump();
    ASSERT_EQ(mine.body["rows"].size(), 1u);
    EXPECT_EQ(TypedText(mine.body["rows"][0], "rank"), "1");
    EXPECT_EQ(TypedText(mine.body["rows"][0], "score"), "90");
    EXPECT_EQ(TypedText(mine.body["rows"][0], "gamerInDate"), a.key);
    EXPECT_EQ(TypedText(mine.body["rows"][0], "nickname"), "alpha");
    EXPECT_EQ(mine.body["totalCount"], 2);

    // The row itself holds the new score too.
    auto rows = s.Call(a, op::kTableMine, {{"table", kPvpTable}});
    ASSERT_EQ(rows.status, 200);
    EXPECT_EQ(TypedText(rows.body["rows"][0], "Overall"), "90");
}

TEST(RankingService, RefusesOthersRowsWrongTablesAndBadScores) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    const std::string rowOfA = s.InsertScoreRow(a, kPvpTable, 10);
    ASSERT_FALSE(rowOfA.empty());

    struct Case {
        const char* what;
        json body;
        int status;
    };
    const Case cases[] = {
        {"another account's row",
         {{"rank", kPvp}, {"table", kPvpTable}, {"inDate", rowOfA}, {"columns", {{"Overall", 999}}}},
         403},
        {"a table the ranking does not read",
         {{"rank", kPvp}, {"table", kRaceTable}, {"inDate", rowOfA}, {"columns", {{"Overall", 5}}}},
         400},
        {"a text score",
         {{"rank", kPvp}, {"table", kPvpTable}, {"inDate", rowOfA}, {"columns", {{"Overall", "5"}}}},
         400},
        {"a fractional score",
         {{"rank", kPvp}, {"table", kPvpTable}, {"inDate", rowOfA}, {"columns", {{"Overall", 5.5}}}},
         400},
        {"an unknown ranking",
         {{"rank", "nope"}, {"table", kPvpTable}, {"inDate", rowOfA}, {"columns", json::object()}},
         404},
        {"no row id", {{"rank", kPvp}, {"table", kPvpTable}, {"columns", json::object()}}, 400},
    };
    for (const Case& c : cases) {
        auto reply = s.Call(b, op::kRankUpdate, c.body);
        EXPECT_EQ(reply.status, c.status) << c.what << ": " << reply.body.dump();
    }
    // None of them gave b a rank or changed a's row.
    EXPECT_EQ(s.Call(b, op::kRankMine, {{"rank", kPvp}}).status, 404);
    auto rows = s.Call(a, op::kTableMine, {{"table", kPvpTable}});
    EXPECT_EQ(TypedText(rows.body["rows"][0], "Overall"), "10");
}

TEST(RankingService, TopListIsOrderedAndLimited) {
    FeatureService s;
    std::vector<TestAccount> players;
    for (int i = 0; i < 12; ++i) {
        players.push_back(s.Player("p" + std::to_string(i)));
        ASSERT_EQ(s.SetScore(players.back(), kRace, kRaceTable, (i * 7) % 12 * 100).status, 200);
    }
    auto top = s.Call(players[0], op::kRankTop, {{"rank", kRace}, {"limit", 5}});
    ASSERT_EQ(top.status, 200) << top.body.dump();
    ASSERT_EQ(top.body["rows"].size(), 5u);
    EXPECT_EQ(top.body["totalCount"], 12);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(TypedText(top.body["rows"][i], "rank"), std::to_string(i + 1));
        EXPECT_EQ(TypedText(top.body["rows"][i], "score"), std::to_string((11 - i) * 100));
    }
    auto all = s.Call(players[0], op::kRankTop, {{"rank", kRace}, {"limit", 50}});
    EXPECT_EQ(all.body["rows"].size(), 12u);
    for (int limit : {0, 101}) {
        EXPECT_EQ(s.Call(players[0], op::kRankTop, {{"rank", kRace}, {"limit", limit}}).status, 400) << limit;
    }
}

TEST(RankingService, EqualScoresRankTheEarlierFirst) {
    FeatureService s;
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    ASSERT_EQ(s.SetScore(b, kPvp, kPvpTable, 40).status, 200);
    ASSERT_EQ(s.SetScore(a, kPvp, kPvpTable, 40).status, 200);
    // Writing the same score again keeps the place.
    ASSERT_EQ(s.SetScore(b, kPvp, kPvpTable, 40).status, 200);
    auto top = s.Call(a, op::kRankTop, {{"rank", kPvp}, {"limit", 10}});
    EXPECT_EQ(Nicknames(top.body["rows"]), (std::vector<std::string>{"bravo", "alpha"}));
}

TEST(RankingService, GapAnswersTheRanksAroundMine) {
    FeatureService s;
    std::vector<TestAccount> players;
    for (int i = 0; i < 14; ++i) {
        players.push_back(s.Player("g" + std::to_string(i)));
        ASSERT_EQ(s.SetScore(players.back(), kRace, kRaceTable, 1000 - i * 10).status, 200);
    }
    struct Case {
        int player;  // index = rank - 1
        int gap;
        int firstRank;
        std::size_t rows;
    };
    const Case cases[] = {{6, 5, 2, 11}, {0, 5, 1, 6}, {13, 5, 9, 6}, {6, 0, 7, 1}, {6, 2, 5, 5}};
    for (const Case& c : cases) {
        auto reply = s.Call(players[c.player], op::kRankMine, {{"rank", kRace}, {"gap", c.gap}});
        ASSERT_EQ(reply.status, 200) << reply.body.dump();
        const json& rows = reply.body["rows"];
        ASSERT_EQ(rows.size(), c.rows) << "player " << c.player << " gap " << c.gap;
        EXPECT_EQ(TypedText(rows[0], "rank"), std::to_string(c.firstRank));
        EXPECT_EQ(reply.body["totalCount"], 14);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(TypedText(rows[i], "nickname"), "g" + std::to_string(c.firstRank - 1 + static_cast<int>(i)));
        }
    }
    EXPECT_EQ(s.Call(players[0], op::kRankMine, {{"rank", kRace}, {"gap", -1}}).status, 400);
    EXPECT_EQ(s.Call(players[0], op::kRankMine, {{"rank", kRace}, {"gap", 50}}).status, 400);
}

// The neighbourhoods the PvP and damage-race matchmaking read: who else is there, and the first play.
TEST(RankingService, MatchmakingNeighbourhoods) {
    FeatureService s;
    auto me = s.Player("me");
    auto r1 = s.Player("rival1");
    auto r2 = s.Player("rival2");

    // Alone in the ranking after registering a first score of 0: only the own row comes back.
    ASSERT_EQ(s.Call(me, op::kRankMine, {{"rank", kPvp}, {"gap", 5}}).status, 404);
    ASSERT_EQ(s.SetScore(me, kPvp, kPvpTable, 0).status, 200);
    auto alone = s.Call(me, op::kRankMine, {{"rank", kPvp}, {"gap", 5}});
    ASSERT_EQ(alone.status, 200);
    EXPECT_EQ(Nicknames(alone.body["rows"]), (std::vector<std::string>{"me"}));

    ASSERT_EQ(s.SetScore(r1, kPvp, kPvpTable, 33).status, 200);
    ASSERT_EQ(s.SetScore(r2, kPvp, kPvpTable, 30).status, 200);
    auto three = s.Call(me, op::kRankMine, {{"rank", kPvp}, {"gap", 5}});
    ASSERT_EQ(three.status, 200);
    EXPECT_EQ(Nicknames(three.body["rows"]), (std::vector<std::string>{"rival1", "rival2", "me"}));
    // Opponents are identified by their account keys, which the status load reads by.
    EXPECT_EQ(TypedText(three.body["rows"][0], "gamerInDate"), r1.key);
    EXPECT_EQ(TypedText(three.body["rows"][2], "rank"), "3");
}

TEST(RankingService, ScoresSurviveARestart) {
    test_support::TestDatabase database;
    test_support::BackendServiceOptions options;
    options.configure = [&](server::ServiceSettings& settings) { settings.database = database.location(); };
    std::string keyOfB;
    {
        FeatureService s(options);
        auto a = s.Player("alpha");
        auto b = s.Player("bravo");
        keyOfB = b.key;
        ASSERT_EQ(s.SetScore(a, kPvp, kPvpTable, 5).status, 200);
        ASSERT_EQ(s.SetScore(b, kPvp, kPvpTable, 7).status, 200);
    }
    {
        FeatureService s(options);
        auto b = s.backend().SignIn("bravo", "password1");
        auto mine = s.Call(b, op::kRankMine, {{"rank", kPvp}});
        ASSERT_EQ(mine.status, 200) << mine.body.dump();
        EXPECT_EQ(TypedText(mine.body["rows"][0], "rank"), "1");
        EXPECT_EQ(TypedText(mine.body["rows"][0], "gamerInDate"), keyOfB);
        EXPECT_EQ(mine.body["totalCount"], 2);
    }
}

}  // namespace
