#include <gtest/gtest.h>

#include <chrono>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/http_connection.hpp"
#include "protocol/operations.hpp"
#include "server/accounts/accounts_module.hpp"
#include "server/features/posts.hpp"
#include "server/features/rankings.hpp"
#include "server/realtime/shared_flood_guard.hpp"
#include "server/service.hpp"
#include "server/shared/redis.hpp"
#include "server/tables/tables_module.hpp"
#include "tests/server/features/feature_fixture.hpp"
#include "tests/support/patience.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::json;
using feature_tests::TypedText;
using test_support::BackendServiceOptions;
namespace op = protocol::op;

TEST(RedisUrls, AreReadAsWrittenAndLoggedWithoutTheirPassword) {
    struct Case {
        const char* text;
        bool valid;
        const char* host;
        int port;
        const char* user;
        const char* password;
        int db;
        const char* logged;
    };
    const Case cases[] = {
        {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380, "", "", 0, "redis://127.0.0.1:6380"},
        {"redis://cache-host", true, "cache-host", 6379, "", "", 0, "redis://cache-host"},
        {"redis://:s3cret@127.0.0.1:7000/2", true, "127.0.0.1", 7000, "", "s3cret", 2, "redis://:***@127.0.0.1:7000/2"},
        {"redis://game:p@ss@host:7001", true, "host", 7001, "game", "p@ss", 0, "redis://game:***@host:7001"},
        {"redis://host:0", false, "", 0, "", "", 0, "redis://host:0"},
        {"redis://host:65536", false, "", 0, "", "", 0, "redis://host:65536"},
        {"redis://host/db", false, "", 0, "", "", 0, "redis://host/db"},
        {"http://host:6379", false, "", 0, "", "", 0, "http://host:6379"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto url = server::redis::Url::Parse(c.text, error);
        ASSERT_EQ(url.has_value(), c.valid) << c.text;
        EXPECT_EQ(server::redis::Redacted(c.text), c.logged) << c.text;
        if (!url) {
            EXPECT_FALSE(error.empty()) << c.text;
            continue;
        }
        EXPECT_EQ(url->host, c.host) << c.text;
        EXPECT_EQ(url->port, c.port) << c.text;
        EXPECT_EQ(url->user, c.user) << c.text;
        EXPECT_EQ(url->password, c.password) << c.text;
        EXPECT_EQ(url->db, c.db) << c.text;
    }
}

// Another instance of the service on the first one's database and Redis keys, as another process of a cluster.
BackendServiceOptions AnotherInstance(const test_support::BackendService& first, int instance) {
    BackendServiceOptions options;
    options.configure = [&first, instance](server::ServiceSettings& s) {
        s.database = first.settings().database;
        s.redis = first.settings().redis;
        s.redisPrefix = first.settings().redisPrefix;
        s.instance = instance;
        s.signInLimits = first.settings().signInLimits;
    };
    return options;
}

class SharedInstances : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::RedisTestUrl() || !test_support::PostgresTestUrl()) {
            GTEST_SKIP() << "several instances need PostgreSQL and Redis (TAMER_TEST_STORE, TAMER_TEST_REDIS)";
        }
    }
};

BackendServiceOptions FirstInstance() {
    BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) { s.instance = 0; };
    return options;
}

TEST_F(SharedInstances, RankOfMeIsTheSameFromEveryInstance) {
    FeatureService first(FirstInstance());
    FeatureService second(AnotherInstance(first.backend(), 1));
    constexpr const char* kRanking = "account_overall_ranking";
    constexpr const char* kRankingTable = "ranking_overall";
    std::vector<test_support::TestAccount> players;
    for (int i = 0; i < 6; ++i) players.push_back(first.Player("player" + std::to_string(i)));
    // Scores sent to either instance, ties included: equal scores rank by who reached them first, everywhere.
    const int scores[] = {40, 70, 40, 90, 10, 70};
    for (int i = 0; i < 6; ++i) {
        FeatureService& via = i % 2 == 0 ? first : second;
        ASSERT_EQ(via.SetScore(players[static_cast<std::size_t>(i)], kRanking, kRankingTable, scores[i]).status, 200);
    }
    const char* expectedRank[] = {"4", "2", "5", "1", "6", "3"};
    for (int i = 0; i < 6; ++i) {
        for (FeatureService* via : {&first, &second}) {
            auto mine = via->Call(players[static_cast<std::size_t>(i)], op::kRankMine, {{"rank", kRanking}});
            ASSERT_EQ(mine.status, 200) << mine.body.dump();
            EXPECT_EQ(TypedText(mine.body["rows"][0], "rank"), expectedRank[i]) << i;
            EXPECT_EQ(mine.body["totalCount"], 6);
        }
    }
    // A later update through the other instance moves the account for both.
    ASSERT_EQ(second.SetScore(players[4], kRanking, kRankingTable, 100).status, 200);
    for (FeatureService* via : {&first, &second}) {
        auto top = via->Call(players[0], op::kRankTop, {{"rank", kRanking}, {"limit", 2}});
        ASSERT_EQ(top.status, 200) << top.body.dump();
        ASSERT_EQ(top.body["rows"].size(), 2u);
        EXPECT_EQ(TypedText(top.body["rows"][0], "nickname"), "player4");
        EXPECT_EQ(TypedText(top.body["rows"][1], "nickname"), "player3");
    }
    // An instance started later shares the ranking as it stands, not a copy of its own from the store.
    FeatureService third(AnotherInstance(first.backend(), 2));
    auto mine = third.Call(players[0], op::kRankMine, {{"rank", kRanking}});
    ASSERT_EQ(mine.status, 200) << mine.body.dump();
    EXPECT_EQ(TypedText(mine.body["rows"][0], "rank"), "5");
}

TEST_F(SharedInstances, ConcurrentUpdatesOfOneAccountThroughBothInstancesLeaveTheBoardAsTheStoreHasIt) {
    FeatureService first(FirstInstance());
    FeatureService second(AnotherInstance(first.backend(), 1));
    constexpr const char* kRanking = "account_overall_ranking";
    constexpr const char* kRankingTable = "ranking_overall";
    auto amy = first.Player("amy");
    ASSERT_EQ(first.SetScore(amy, kRanking, kRankingTable, 1).status, 200);
    const std::string row =
        TypedText(first.Call(amy, op::kTableMine, {{"table", kRankingTable}}).body["rows"][0], "inDate");
    // The updates race through both instances: whichever commits last is what the store, the row and the board
    // hold, wherever its seq was taken.
    constexpr int kThreads = 8;
    constexpr int kEach = 15;
    std::latch start(kThreads);
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            FeatureService& via = t % 2 == 0 ? first : second;
            start.arrive_and_wait();
            for (int k = 0; k < kEach; ++k) {
                via.Call(amy, op::kRankUpdate,
                         {{"rank", kRanking},
                          {"table", kRankingTable},
                          {"inDate", row},
                          {"columns", {{"Overall", 100 * (t + 1) + k}}}});
            }
        });
    }
    for (auto& t : senders) t.join();
    const std::string stored = std::to_string(first.backend().service().store().Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT score FROM feature_rank_scores WHERE ranking = ?1");
        q->Bind(1, std::string_view(kRanking));
        return q->Step() ? q->Int64(0) : -1;
    }));
    EXPECT_EQ(TypedText(first.Call(amy, op::kTableMine, {{"table", kRankingTable}}).body["rows"][0], "Overall"),
              stored);
    for (FeatureService* via : {&first, &second}) {
        auto mine = via->Call(amy, op::kRankMine, {{"rank", kRanking}});
        ASSERT_EQ(mine.status, 200) << mine.body.dump();
        EXPECT_EQ(TypedText(mine.body["rows"][0], "score"), stored);
    }
}

TEST_F(SharedInstances, SignInFailuresCountOnceForAllInstances) {
    BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) {
        s.instance = 0;
        s.signInLimits.freeFailuresPerId = 4;
        s.signInLimits.freeFailuresPerAddress = 100;
    };
    test_support::BackendService first(options);
    test_support::BackendService second(AnotherInstance(first, 1));
    first.SignUp("alice", "password1");
    // Failures spread over both instances add up: the fifth locks the id on both.
    for (int i = 0; i < 5; ++i) {
        auto& via = i % 2 == 0 ? first : second;
        EXPECT_EQ(via.Post(op::kSignIn, {{"id", "alice"}, {"password", "wrong-pass"}}).status, 401) << i;
    }
    for (auto* via : {&first, &second}) {
        auto locked = via->Post(op::kSignIn, {{"id", "alice"}, {"password", "password1"}});
        EXPECT_EQ(locked.status, 429) << locked.body.dump();
        EXPECT_GE(locked.body.value("retryAfter", 0), 1);
    }
}

TEST_F(SharedInstances, AKeySentToSeveralInstancesAtOnceActsOnceAndIsAnsweredAlike) {
    test_support::BackendService first(FirstInstance());
    test_support::BackendService second(AnotherInstance(first, 1));
    auto amy = first.Player("amy", "amy");
    const std::string body = json{{"table", "account_purchase"}, {"columns", {{"ProductId", "gem-pack"}}}}.dump();
    // Copies of each key race through both instances; another body under a used key is refused on either.
    constexpr int kKeys = 6;
    constexpr int kCopies = 4;
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = "race-" + std::to_string(k);
        std::vector<std::thread> senders;
        std::vector<int> statuses(kCopies);
        std::vector<std::string> answers(kCopies);
        for (int c = 0; c < kCopies; ++c) {
            senders.emplace_back([&, c] {
                const auto& instance = c % 2 == 0 ? first : second;
                platform::HttpConnection connection(*platform::ServiceAddress::Parse(instance.url()));
                std::string error;
                auto reply = connection.Post(protocol::PathOf(op::kTableInsert), body, amy.accessToken, error, key);
                if (!reply) return;
                statuses[c] = reply->status;
                answers[c] = reply->body;
            });
        }
        for (auto& t : senders) t.join();
        for (int c = 0; c < kCopies; ++c) {
            EXPECT_EQ(statuses[c], 200) << key << " copy " << c << ": " << answers[c];
            EXPECT_EQ(answers[c], answers[0]) << key << " copy " << c;
        }
        platform::HttpConnection other(*platform::ServiceAddress::Parse(second.url()));
        std::string error;
        auto reused = other.Post(protocol::PathOf(op::kTableInsert),
                                 json{{"table", "account_purchase"}, {"columns", {{"ProductId", "other"}}}}.dump(),
                                 amy.accessToken, error, key);
        ASSERT_TRUE(reused) << error;
        EXPECT_EQ(reused->status, 422) << key;
    }
    const auto rows = first.Post(op::kTableMine, {{"table", "account_purchase"}, {"limit", 100}}, amy.accessToken);
    EXPECT_EQ(rows.body["rows"].size(), static_cast<std::size_t>(kKeys));
}

TEST_F(SharedInstances, ALogoutOnOneInstanceEndsTheSessionOnEveryInstance) {
    test_support::BackendService first(FirstInstance());
    test_support::BackendService second(AnotherInstance(first, 1));
    auto amy = first.Player("amy", "amy");
    // The other instance has checked (and remembers) amy's session.
    ASSERT_EQ(second.Post(op::kUserInfo, {}, amy.accessToken).status, 200);
    ASSERT_EQ(first.Post(op::kLogout, {}, amy.accessToken).status, 200);
    // The news travel through Redis: given a moment, the other instance refuses the token too.
    int status = 200;
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (status == 200 && std::chrono::steady_clock::now() < giveUp) {
        status = second.Post(op::kUserInfo, {}, amy.accessToken).status;
        if (status == 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 401);
}

TEST_F(SharedInstances, ChatPaceCountsOnceForAllInstances) {
    test_support::TestDatabase database;
    std::string error;
    server::redis::Client client(*server::redis::Url::Parse(database.redis(), error));
    server::realtime::FloodRules rules;
    rules.maxRepeats = 3;
    rules.maxLines = 6;
    rules.window = std::chrono::seconds(60);
    rules.timeout = std::chrono::seconds(60);
    // One guard per instance; the account's lines arrive at both by turns.
    server::realtime::SharedFloodGuard first(client, database.redisPrefix(), rules);
    server::realtime::SharedFloodGuard second(client, database.redisPrefix(), rules);
    using server::realtime::FloodVerdict;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((i % 2 == 0 ? first : second).Check("acc-amy", "same line"), FloodVerdict::Allow) << i;
    }
    EXPECT_EQ(first.Check("acc-amy", "same line"), FloodVerdict::RepeatedLine);
    EXPECT_EQ(second.Check("acc-amy", "same line"), FloodVerdict::RepeatedLine);
    // Another account is paced on its own.
    EXPECT_EQ(second.Check("acc-bob", "same line"), FloodVerdict::Allow);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((i % 2 == 0 ? second : first).Check("acc-amy", "line " + std::to_string(i)), FloodVerdict::Allow)
            << i;
    }
    // Six lines within the window, three on each instance: the seventh times the account out on both.
    EXPECT_EQ(first.Check("acc-amy", "one too many"), FloodVerdict::TimedOut);
    EXPECT_EQ(second.Check("acc-amy", "a new line"), FloodVerdict::TimedOut);
    EXPECT_EQ(first.Check("acc-bob", "still fine"), FloodVerdict::Allow);
}

// An instance with the modules rankings and their reward posts need, whose shared boards are looked at only when
// the test asks (CheckBoards), so that what it reads while a board is not whole is what it asserts.
BackendServiceOptions WithBoardsCheckedOnRequest(BackendServiceOptions options) {
    options.addModules = [](server::Service& s) {
        s.AddModule(std::make_unique<server::AccountsModule>());
        s.AddModule(std::make_unique<server::TablesModule>());
        s.AddModule(std::make_unique<server::RankingsModule>(
            server::LoadRankingDefinitions(s.settings().contentDir / "rankings.json"),
            server::RankingsModule::Options{std::chrono::milliseconds::zero()}));
        s.AddModule(std::make_unique<server::PostsModule>());
    };
    return options;
}

// The status line and body of GET /ready.
std::string Readiness(test_support::BackendService& backend) {
    return backend.Raw("GET /ready HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

std::vector<std::string> TopNicknames(FeatureService& via, const test_support::TestAccount& who, const char* rank) {
    auto top = via.Call(who, op::kRankTop, {{"rank", rank}, {"limit", 10}});
    EXPECT_EQ(top.status, 200) << top.body.dump();
    std::vector<std::string> out;
    for (const json& row : top.body["rows"]) out.push_back(TypedText(row, "nickname") + "=" + TypedText(row, "score"));
    return out;
}

TEST_F(SharedInstances, ARankingRedisLostIsFilledAgainFromTheStoreAndNeitherReadNorRewardedMeanwhile) {
    FeatureService first(WithBoardsCheckedOnRequest(FirstInstance()));
    FeatureService second(WithBoardsCheckedOnRequest(AnotherInstance(first.backend(), 1)));
    constexpr const char* kRanking = "account_overall_ranking";
    constexpr const char* kRankingTable = "ranking_overall";
    auto best = first.Player("best");
    auto next = first.Player("next");
    auto last = first.Player("last");
    auto late = first.Player("late");
    ASSERT_EQ(first.SetScore(best, kRanking, kRankingTable, 500).status, 200);
    ASSERT_EQ(second.SetScore(next, kRanking, kRankingTable, 400).status, 200);
    ASSERT_EQ(first.SetScore(last, kRanking, kRankingTable, 300).status, 200);
    const std::vector<std::string> before{"best=500", "next=400", "last=300"};
    ASSERT_EQ(TopNicknames(second, last, kRanking), before);

    // Everything the instances keep in Redis is gone, as after it restarted without persistence.
    test_support::DeleteRedisKeys(first.backend().settings().redis, first.backend().settings().redisPrefix);
    auto operatorAccount = first.Operator();
    const json reward = {
        {"title", "Season winner"}, {"content", "well played"}, {"itemName", "Gem"}, {"itemCount", 500},
        {"expireDays", 7},          {"rank", kRanking},         {"fromRank", 1},     {"toRank", 1}};
    for (FeatureService* via : {&first, &second}) {
        auto mine = via->Call(best, op::kRankMine, {{"rank", kRanking}});
        EXPECT_EQ(mine.status, 503) << mine.body.dump();
        EXPECT_NE(mine.message().find("filled again"), std::string::npos) << mine.body.dump();
        EXPECT_EQ(via->Call(best, op::kRankTop, {{"rank", kRanking}}).status, 503);
        // Rewards from a board that is not whole would go to whoever is on it.
        auto sent = via->Call(operatorAccount, op::kOperatorRankPostSend, reward);
        EXPECT_EQ(sent.status, 503) << sent.body.dump();
        // The instance stays in the balancer's rotation (every other call goes on) and names the ranking.
        const std::string ready = Readiness(via->backend());
        EXPECT_EQ(ready.rfind("HTTP/1.1 200", 0), 0u) << ready;
        EXPECT_NE(ready.find("\"rankings\":\"the ranking account_overall_ranking is being filled again"),
                  std::string::npos)
            << ready;
        EXPECT_EQ(via->Call(best, op::kTableInsert, {{"table", kRankingTable}, {"columns", {{"Overall", 1}}}}).status,
                  200);
    }
    // A new score waits for the board too.
    EXPECT_EQ(second.SetScore(late, kRanking, kRankingTable, 450).status, 503);

    // One instance fills it; the other finds it whole.
    auto* firstRankings = first.backend().service().FindModule<server::RankingsModule>();
    auto* secondRankings = second.backend().service().FindModule<server::RankingsModule>();
    ASSERT_TRUE(firstRankings->CheckBoards());
    EXPECT_TRUE(secondRankings->CheckBoards());
    for (FeatureService* via : {&first, &second}) {
        EXPECT_EQ(TopNicknames(*via, last, kRanking), before);
        const std::string ready = Readiness(via->backend());
        EXPECT_EQ(ready.rfind("HTTP/1.1 200", 0), 0u) << ready;
        EXPECT_EQ(ready.find("\"rankings\""), std::string::npos) << ready;
    }

    ASSERT_EQ(second.SetScore(late, kRanking, kRankingTable, 450).status, 200);
    EXPECT_EQ(TopNicknames(first, last, kRanking),
              (std::vector<std::string>{"best=500", "late=450", "next=400", "last=300"}));
    auto sent = second.Call(operatorAccount, op::kOperatorRankPostSend, reward);
    ASSERT_EQ(sent.status, 200) << sent.body.dump();
    EXPECT_EQ(sent.body["sent"], 1);
    auto titles = [&](const test_support::TestAccount& who) {
        auto posts = first.Call(who, op::kRankRewardPosts, {{"rank", kRanking}});
        EXPECT_EQ(posts.status, 200) << posts.body.dump();
        std::vector<std::string> out;
        for (const json& post : posts.body["rows"]) out.push_back(TypedText(post, "title"));
        return out;
    };
    EXPECT_EQ(titles(best), (std::vector<std::string>{"Season winner"}));
    EXPECT_TRUE(titles(late).empty());
}

}  // namespace
