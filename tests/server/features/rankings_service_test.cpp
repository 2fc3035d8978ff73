/*
 * Exercises the ranking operations as a player's calls reach them: SetScore or kRankUpdate writes
 * a score, then kRankMine, kRankTop and kTableMine are read back and compared. An accepted update
 * has to show both on the board and in the player's table row, a refused one in neither. The three
 * rankings differ in what they accept: the race has a range, PvP has permitted steps, and the
 * overall one takes integers up to 2^53. Tests about stored data run two services in turn over one
 * TestDatabase, the first leaving its scope before the second is built.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "server/accounts/accounts_module.hpp"
#include "server/features/rankings.hpp"
#include "server/service.hpp"
#include "server/tables/tables_module.hpp"
#include "tests/server/features/feature_fixture.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::json;
using feature_tests::TypedText;
using test_support::TestAccount;
namespace op = protocol::op;

// A ranking and its table are used as a pair: an update that names one ranking and another's table
// is answered with 400.
constexpr const char* kPvp = "account_pvp_ranking";
constexpr const char* kPvpTable = "ranking_pvp";
constexpr const char* kRace = "account_damage_race";
constexpr const char* kRaceTable = "ranking_damage_race";
// A ranking that takes any score the game's rows hold (the player's level and experience).
constexpr const char* kOverall = "account_overall_ranking";
constexpr const char* kOverallTable = "ranking_overall";

// Keeps the order of the reply, so comparing the result with a list checks the ranking and not
// just who is on it.
std::vector<std::string> Nicknames(const json& rows) {
    std::vector<std::string> out;
    for (const json& row : rows) out.push_back(TypedText(row, "nickname"));
    return out;
}

// The wording matters as much as the status: the two kinds of 404 here differ in whether the
// message contains "userRank not found", which stands for a player without a score.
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
    ASSERT_EQ(s.SetScore(a, kOverall, kOverallTable, 30).status, 200);
    ASSERT_EQ(s.SetScore(b, kOverall, kOverallTable, 50).status, 200);
    // Lifts alpha from 30 to 90, past bravo's 50. The total stays 2 because the second score
    // replaces the first instead of adding an entry.
    ASSERT_EQ(s.SetScore(a, kOverall, kOverallTable, 90).status, 200);

    // Without a gap the answer is one row, the caller's own.
    auto mine = s.Call(a, op::kRankMine, {{"rank", kOverall}});
    ASSERT_EQ(mine.status, 200) << mine.body.dump();
    ASSERT_EQ(mine.body["rows"].size(), 1u);
    EXPECT_EQ(TypedText(mine.body["rows"][0], "rank"), "1");
    EXPECT_EQ(TypedText(mine.body["rows"][0], "score"), "90");
    EXPECT_EQ(TypedText(mine.body["rows"][0], "gamerInDate"), a.key);
    EXPECT_EQ(TypedText(mine.body["rows"][0], "nickname"), "alpha");
    EXPECT_EQ(mine.body["totalCount"], 2);

    // The row itself holds the new score too.
    auto rows = s.Call(a, op::kTableMine, {{"table", kOverallTable}});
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
    // The calls are made as bravo with alpha's row id. The first is a proper update apart from the
    // owner and gets 403; the wrong table and the text and fractional scores name the same row yet
    // expect 400, so those mistakes are reported ahead of ownership.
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
        // Seven and twelve share no factor, so i * 7 % 12 takes each value from 0 to 11 once:
        // player 0 gets 0, player 1 gets 700, player 5 gets 1100. The scores are distinct and set
        // out of order, which makes the top five 1100 down to 700.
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
    // A limit above the number of entries returns the twelve there are, while 0 and 101 are
    // refused instead of being adjusted.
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
    // Bravo scores first although alpha was created first, so the expected order can't come from
    // account order. If the repeated 40 counted as a new score, bravo would fall behind alpha.
    ASSERT_EQ(s.SetScore(b, kOverall, kOverallTable, 40).status, 200);
    ASSERT_EQ(s.SetScore(a, kOverall, kOverallTable, 40).status, 200);
    // Writing the same score again keeps the place.
    ASSERT_EQ(s.SetScore(b, kOverall, kOverallTable, 40).status, 200);
    auto top = s.Call(a, op::kRankTop, {{"rank", kOverall}, {"limit", 10}});
    EXPECT_EQ(Nicknames(top.body["rows"]), (std::vector<std::string>{"bravo", "alpha"}));
}

TEST(RankingService, ABoardFilledFromTheStoreInSmallPartsKeepsTheOrderOfManyEqualScores) {
    test_support::TestDatabase database;
    // The store read two scores at a time: every part boundary falls among equal scores somewhere.
    test_support::BackendServiceOptions options;
    // The callback holds database by reference and is used again for the second service, so
    // database has to outlive both.
    options.configure = [&](server::ServiceSettings& settings) {
        settings.database = database.location();
        settings.redis = database.redis();
        settings.redisPrefix = database.redisPrefix();
    };
    // Lists the modules by hand in place of AddDefaultModules, because RankingsModule has to be
    // given its own readPart.
    options.addModules = [](server::Service& service) {
        service.AddModule(std::make_unique<server::AccountsModule>());
        service.AddModule(std::make_unique<server::TablesModule>());
        server::RankingsModule::Options parts;
        parts.readPart = 2;
        service.AddModule(std::make_unique<server::RankingsModule>(
            server::LoadRankingDefinitions(service.settings().contentDir / "rankings.json"), parts));
    };
    std::vector<std::string> before;
    {
        FeatureService s(options);
        // Six players share 50 and two share 30. By score and then by time of setting the order is
        // p0, p1, p3, p4, p6, p8, then p2, p7, then p5, so a part of two ends inside the run of
        // 50s.
        const int scores[] = {50, 50, 30, 50, 50, 10, 50, 30, 50};
        for (int i = 0; i < 9; ++i) {
            auto who = s.Player("p" + std::to_string(i));
            ASSERT_EQ(s.SetScore(who, kOverall, kOverallTable, scores[i]).status, 200);
        }
        // The reader has no score and so isn't on the board: nine names come back, not ten.
        auto top = s.Call(s.Player("reader"), op::kRankTop, {{"rank", kOverall}, {"limit", 20}});
        before = Nicknames(top.body["rows"]);
        ASSERT_EQ(before.size(), 9u);
    }
    // Filled anew from the store (a shared board too: Redis forgot it).
    if (!database.redis().empty()) test_support::DeleteRedisKeys(database.redis(), database.redisPrefix());
    FeatureService s(options);
    auto reader = s.backend().SignIn("reader", "password1");
    auto top = s.Call(reader, op::kRankTop, {{"rank", kOverall}, {"limit", 20}});
    ASSERT_EQ(top.status, 200) << top.body.dump();
    // Equality with the earlier answer shows the refill changed nothing; the literal list after it
    // keeps two equally wrong answers from passing.
    EXPECT_EQ(Nicknames(top.body["rows"]), before);
    EXPECT_EQ(before, (std::vector<std::string>{"p0", "p1", "p3", "p4", "p6", "p8", "p2", "p7", "p5"}));
}

TEST(RankingService, ScoresStoredBeforeTheStoreCountedSeqsStayAheadOfEqualScoresMadeAfter) {
    test_support::TestDatabase database;
    test_support::BackendServiceOptions options;
    options.configure = [&](server::ServiceSettings& settings) {
        settings.database = database.location();
        settings.redis = database.redis();
        settings.redisPrefix = database.redisPrefix();
    };
    {
        FeatureService s(options);
        auto early = s.Player("early");
        ASSERT_EQ(s.SetScore(early, kOverall, kOverallTable, 40).status, 200);
        // As a store written before it counted the seqs: a seq handed out elsewhere, and no counter.
        s.backend().service().store().Write([](server::db::Connection& db) {
            // Leaves early's score with a seq of 1000 and removes the counter. The next service
            // must bring the counter back beyond 1000; one that began again at 1 would put late
            // ahead of early at the same score.
            db.Cached("UPDATE feature_rank_scores SET seq = 1000")->Run();
            // The counter is a sequence on PostgreSQL and a table of the same name otherwise, so
            // the drop differs.
            db.Exec(db.dialect() == server::db::Dialect::PostgreSQL ? "DROP SEQUENCE feature_rank_seq"
                                                                    : "DROP TABLE feature_rank_seq");
        });
    }
    if (!database.redis().empty()) test_support::DeleteRedisKeys(database.redis(), database.redisPrefix());
    FeatureService s(options);
    auto late = s.Player("late");
    ASSERT_EQ(s.SetScore(late, kOverall, kOverallTable, 40).status, 200);
    auto top = s.Call(late, op::kRankTop, {{"rank", kOverall}, {"limit", 10}});
    EXPECT_EQ(Nicknames(top.body["rows"]), (std::vector<std::string>{"early", "late"}));
}

TEST(RankingService, GapAnswersTheRanksAroundMine) {
    FeatureService s;
    std::vector<TestAccount> players;
    for (int i = 0; i < 14; ++i) {
        players.push_back(s.Player("g" + std::to_string(i)));
        // Scores go down by 10 per player, so player i holds rank i + 1 and the name expected at a
        // rank follows from it.
        ASSERT_EQ(s.SetScore(players.back(), kRace, kRaceTable, 1000 - i * 10).status, 200);
    }
    struct Case {
        int player;  // index = rank - 1
        int gap;
        int firstRank;
        std::size_t rows;
    };
    // Player 6 has rank 7: a gap of 5 spans ranks 2 to 12, eleven rows. At rank 1 and rank 14 one
    // side is cut off and not made up on the other, leaving six rows.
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
    ASSERT_EQ(s.Call(me, op::kRankMine, {{"rank", kRace}, {"gap", 5}}).status, 404);
    // A score of 0 is a real entry: the same call changes from 404 to 200 once it is set.
    ASSERT_EQ(s.SetScore(me, kRace, kRaceTable, 0).status, 200);
    auto alone = s.Call(me, op::kRankMine, {{"rank", kRace}, {"gap", 5}});
    ASSERT_EQ(alone.status, 200);
    EXPECT_EQ(Nicknames(alone.body["rows"]), (std::vector<std::string>{"me"}));

    ASSERT_EQ(s.SetScore(r1, kRace, kRaceTable, 33).status, 200);
    ASSERT_EQ(s.SetScore(r2, kRace, kRaceTable, 30).status, 200);
    // The order by score is 33, 30, 0, so the caller comes last and the gap of 5 reaches both
    // rivals above.
    auto three = s.Call(me, op::kRankMine, {{"rank", kRace}, {"gap", 5}});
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
        ASSERT_EQ(s.SetScore(a, kOverall, kOverallTable, 5).status, 200);
        ASSERT_EQ(s.SetScore(b, kOverall, kOverallTable, 7).status, 200);
    }
    {
        FeatureService s(options);
        auto b = s.backend().SignIn("bravo", "password1");
        auto mine = s.Call(b, op::kRankMine, {{"rank", kOverall}});
        ASSERT_EQ(mine.status, 200) << mine.body.dump();
        EXPECT_EQ(TypedText(mine.body["rows"][0], "rank"), "1");
        EXPECT_EQ(TypedText(mine.body["rows"][0], "gamerInDate"), keyOfB);
        EXPECT_EQ(mine.body["totalCount"], 2);
    }
}

}  // namespace

namespace {

// The account's score on the board, or nothing when it has none.
std::optional<std::string> BoardScore(FeatureService& s, const TestAccount& who, const char* rank) {
    auto mine = s.Call(who, op::kRankMine, {{"rank", rank}});
    // Any status but 200 counts as no score, so a refused or failed call can't be told from a
    // first play here.
    if (mine.status != 200) return std::nullopt;
    return TypedText(mine.body["rows"][0], "score");
}

// Reads the score as the account's table holds it, the counterpart to BoardScore; an account with
// no row gives an empty string.
std::string RowScore(FeatureService& s, const TestAccount& who, const char* table) {
    auto rows = s.Call(who, op::kTableMine, {{"table", table}});
    return rows.body["rows"].empty() ? std::string() : TypedText(rows.body["rows"][0], "Overall");
}

}  // namespace

TEST(RankingService, ScoresTheGameCannotMakeAreRefusedAndChangeNeitherBoardNorRow) {
    FeatureService s;
    // 2^53 is 9007199254740992. Up to there a double holds each integer exactly, while 2^53 + 1
    // rounds back to 2^53. Redis sorted sets keep scores as doubles, so a higher limit could make
    // different scores look equal.
    constexpr int64_t kTop = int64_t{1} << 53;
    struct Case {
        const char* what;
        const char* rank;
        const char* table;
        int64_t before;  // set first (accepted)
        int64_t score;
        int status;
    };
    const Case cases[] = {
        {"a negative race score", kRace, kRaceTable, 1200, -5, 400},
        {"a race score of 10^15", kRace, kRaceTable, 1200, 1000000000000000, 400},
        {"a race score one past the highest floor's", kRace, kRaceTable, 1200, 1000000, 400},
        {"the highest race score", kRace, kRaceTable, 1200, 999999, 200},
        {"a race score lower than before", kRace, kRaceTable, 5300, 1200, 200},
        {"a score past 2^53", kOverall, kOverallTable, 100, kTop + 1, 400},
        {"the lowest 64-bit score", kOverall, kOverallTable, 100, std::numeric_limits<int64_t>::min(), 400},
        {"the highest 64-bit score", kOverall, kOverallTable, 100, std::numeric_limits<int64_t>::max(), 400},
        {"a score of 2^53", kOverall, kOverallTable, 100, kTop, 200},
        {"a PvP jump from 0 to 10^6", kPvp, kPvpTable, 0, 1000000, 400},
        {"a PvP gain of 4", kPvp, kPvpTable, 0, 4, 400},
        {"a PvP win", kPvp, kPvpTable, 0, 3, 200},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new player per case, so before is a first score each time and one case can't influence
        // the next.
        auto who = s.Player("p" + std::to_string(n++));
        ASSERT_EQ(s.SetScore(who, c.rank, c.table, c.before).status, 200);
        EXPECT_EQ(s.SetScore(who, c.rank, c.table, c.score).status, c.status);
        // An accepted score is what both reads must return, a refused one leaves the earlier
        // value: 1000000 after 1200 still reads 1200, 999999 after 1200 reads 999999.
        const std::string expected = std::to_string(c.status == 200 ? c.score : c.before);
        EXPECT_EQ(BoardScore(s, who, c.rank), expected);
        EXPECT_EQ(RowScore(s, who, c.table), expected) << "the row is updated with the score or not at all";
    }
}

TEST(RankingService, APvpScoreMovesOnlyByTheGamesStepsOrStartsOver) {
    FeatureService s;
    auto me = s.Player("me");
    // A first score counts from 0: the game registers 0, or a first win.
    EXPECT_EQ(s.SetScore(me, kPvp, kPvpTable, 30).status, 400);
    EXPECT_EQ(BoardScore(s, me, kPvp), std::nullopt);
    // Each value is judged against the last accepted one. From 0 come +3, +3, -1, no change and
    // +3, reaching 8; then 10 (+2) and 6 (-2) are refused and leave 8 in place. The 0 is taken as
    // a fresh start, and the last 3 counts from there.
    const struct {
        int64_t score;
        int status;
    } steps[] = {{3, 200}, {6, 200}, {5, 200}, {5, 200}, {8, 200}, {10, 400}, {8 - 2, 400}, {0, 200}, {3, 200}};
    for (const auto& step : steps) {
        EXPECT_EQ(s.SetScore(me, kPvp, kPvpTable, step.score).status, step.status) << step.score;
    }
    EXPECT_EQ(BoardScore(s, me, kPvp), "3");
}

TEST(RankingService, ForgedScoresCannotTopTheBoardAndEveryBoardReadsScoresExactly) {
    // With Redis (TAMER_TEST_REDIS) the board is a shared sorted set; without, the index in the process: both give
    // the same order and the same scores.
    FeatureService s;
    constexpr int64_t kTop = int64_t{1} << 53;
    auto forger = s.Player("forger");
    auto high = s.Player("high");
    auto next = s.Player("next");
    auto honest = s.Player("honest");
    for (int64_t forged : {std::numeric_limits<int64_t>::min(), kTop + 1, std::numeric_limits<int64_t>::max()}) {
        EXPECT_EQ(s.SetScore(forger, kOverall, kOverallTable, forged).status, 400) << forged;
    }
    ASSERT_EQ(s.SetScore(honest, kOverall, kOverallTable, 100).status, 200);
    // next is set before high and is one lower. If a board blurred the two into a tie, the earlier
    // one would lead, so the order shows the scores are kept apart.
    ASSERT_EQ(s.SetScore(next, kOverall, kOverallTable, kTop - 1).status, 200);
    ASSERT_EQ(s.SetScore(high, kOverall, kOverallTable, kTop).status, 200);
    auto top = s.Call(honest, op::kRankTop, {{"rank", kOverall}, {"limit", 10}});
    ASSERT_EQ(top.status, 200) << top.body.dump();
    EXPECT_EQ(Nicknames(top.body["rows"]), (std::vector<std::string>{"high", "next", "honest"}));
    ASSERT_EQ(top.body["rows"].size(), 3u);
    EXPECT_EQ(TypedText(top.body["rows"][0], "score"), std::to_string(kTop));
    EXPECT_EQ(TypedText(top.body["rows"][1], "score"), std::to_string(kTop - 1));
    EXPECT_EQ(TypedText(top.body["rows"][2], "score"), "100");
}

TEST(RankingService, StoredScoresOutsideTheBoundsStayOffTheBoardUntilStartedOver) {
    test_support::TestDatabase database;
    test_support::BackendServiceOptions options;
    options.configure = [&](server::ServiceSettings& settings) { settings.database = database.location(); };
    {
        FeatureService s(options);
        auto a = s.Player("alpha");
        auto b = s.Player("bravo");
        ASSERT_EQ(s.SetScore(a, kRace, kRaceTable, 4000).status, 200);
        ASSERT_EQ(s.SetScore(b, kRace, kRaceTable, 3000).status, 200);
        // A score written before the ranking had its bounds.
        s.backend().service().store().Write([&](server::db::Connection& db) {
            // Writes past the ranking's own checks, into the score store alone; bravo's table row
            // isn't touched. 10^15 is beyond the race's upper end of 999999, so the next service
            // must leave the entry off the board while alpha keeps 4000.
            db.Cached("UPDATE feature_rank_scores SET score = 1000000000000000 WHERE account = ?1")
                ->Bind(1, std::string_view(b.key))
                .Run();
        });
    }
    FeatureService s(options);
    auto a = s.backend().SignIn("alpha", "password1");
    auto b = s.backend().SignIn("bravo", "password1");
    EXPECT_EQ(BoardScore(s, a, kRace), "4000");
    EXPECT_EQ(BoardScore(s, b, kRace), std::nullopt) << "as for a first play";
    auto rows = s.Call(b, op::kTableMine, {{"table", kRaceTable}});
    const std::string row = TypedText(rows.body["rows"][0], "inDate");
    // Starts over through the row that is already there, found by its inDate. The 0 must be
    // accepted even though the stored score it replaces is out of range.
    auto again = s.Call(b, op::kRankUpdate,
                        {{"rank", kRace}, {"table", kRaceTable}, {"inDate", row}, {"columns", {{"Overall", 0}}}});
    EXPECT_EQ(again.status, 200) << again.body.dump();
    EXPECT_EQ(BoardScore(s, b, kRace), "0");
}
