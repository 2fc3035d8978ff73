/*
 * Plays a rankings service against Redis servers that are restored, refuse writes or stall, and
 * checks that the shared board ends up agreeing with the scores in the store. Scores go in through
 * the service's own calls, and the board is read back through rank calls, which answer 503 while
 * it cannot be relied on. OnRedis turns the module's periodic look off, so a test decides with
 * CheckBoards() when the instance compares the board with the store. Tests that kill or pause
 * Redis start a server of their own; the one about a missed update works on the shared server
 * under its own user and key prefix.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "protocol/operations.hpp"
#include "server/accounts/accounts_module.hpp"
#include "server/features/posts.hpp"
#include "server/features/rankings.hpp"
#include "server/features/redis_rank_board.hpp"
#include "server/service.hpp"
#include "server/shared/redis.hpp"
#include "server/tables/tables_module.hpp"
#include "tests/server/features/feature_fixture.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/test_source_dir.hpp"

namespace {

using feature_tests::FeatureService;
using feature_tests::json;
using feature_tests::TypedText;
using server::RankedAccount;
using test_support::BackendServiceOptions;
namespace op = protocol::op;

constexpr const char* kRanking = "account_overall_ranking";
constexpr const char* kRankingTable = "ranking_overall";

// An instance on the given Redis whose shared boards are looked at only when the test asks (CheckBoards).
BackendServiceOptions OnRedis(std::string url, std::string prefix,
                              std::chrono::milliseconds stallAfter = std::chrono::milliseconds(1000)) {
    BackendServiceOptions options;
    // Both strings are captured by value because the service runs this after OnRedis has returned.
    options.configure = [url = std::move(url), prefix = std::move(prefix)](server::ServiceSettings& s) {
        s.redis = url;
        s.redisPrefix = prefix;
    };
    options.addModules = [stallAfter](server::Service& s) {
        s.AddModule(std::make_unique<server::AccountsModule>());
        s.AddModule(std::make_unique<server::TablesModule>());
        server::RankingsModule::Options onRequest;
        onRequest.checkEvery = std::chrono::milliseconds::zero();
        onRequest.stallAfter = stallAfter;
        // The definitions come from the content directory in the service's settings, so they are
        // loaded here, where the service exists, and not when the options are built.
        s.AddModule(std::make_unique<server::RankingsModule>(
            server::LoadRankingDefinitions(s.settings().contentDir / "rankings.json"), onRequest));
        s.AddModule(std::make_unique<server::PostsModule>());
    };
    return options;
}

server::RankingsModule& Rankings(FeatureService& s) {
    return *s.backend().service().FindModule<server::RankingsModule>();
}

// The score comes back as text, so callers compare with "600" and not 600. Every status but 200
// gives nullopt, a refused read (503) included.
std::optional<std::string> BoardScore(FeatureService& s, const test_support::TestAccount& who) {
    auto mine = s.Call(who, op::kRankMine, {{"rank", kRanking}});
    if (mine.status != 200) return std::nullopt;
    return TypedText(mine.body["rows"][0], "score");
}

// A Redis server of the test's own (scripts/test-redis), which it kills, starts again and stops at will.
class OwnRedis {
public:
    OwnRedis()
        : script_((tamer_test::TestSourceDir().parent_path() / "scripts" / "test-redis").string()),
          state_(std::filesystem::temp_directory_path() /
                 fmt::format("tamer-own-redis-{}-{}", ::getpid(), counter_++)) {
        // The steps run left to right and stop at the first failure: the url file is read only
        // after the start action has succeeded. A missing redis-server, a failed start or an
        // unreadable url leaves available_ false, and the tests then skip.
        available_ = std::system("command -v redis-server >/dev/null 2>&1") == 0 && Run("start") &&
                     std::getline(std::ifstream(state_ / "url"), url_);
    }
    // A test can end while its server is still paused, for example at a failed assertion, so the
    // server is resumed before it is told to stop. The state directory goes last, since the script
    // is given it for both actions.
    ~OwnRedis() {
        Run("resume");
        Run("stop");
        std::filesystem::remove_all(state_);
    }
    OwnRedis(const OwnRedis&) = delete;
    OwnRedis& operator=(const OwnRedis&) = delete;

    bool available() const { return available_; }
    const std::string& url() const { return url_; }
    // True only when the script exits with 0. Its output is discarded, so a failure shows in the
    // result alone.
    bool Run(const std::string& action) {
        return std::system((script_ + " " + action + " " + state_.string() + " >/dev/null 2>&1").c_str()) == 0;
    }

private:
    // Together with the process id this gives each server its own state directory, also when one
    // test program starts several.
    static inline std::atomic<int> counter_{0};
    std::string script_;
    std::filesystem::path state_;
    std::string url_;
    bool available_ = false;
};

// The ranking's stored scores as they were at Take(), handed out a part at a time as a filler reads them.
struct RankBoardReadOnce {
    FeatureService& s;
    server::RankBoard::Stored parts;

    // Has to run before parts is used. The rows are copied out of the store here, so a score
    // committed later does not show in what parts hands out; the missed-update test depends on
    // that.
    void Take() {
        auto rows = s.backend().service().store().Read([](server::db::Connection& db) {
            std::vector<RankedAccount> out;
            auto q = db.Cached("SELECT account, score, seq FROM feature_rank_scores WHERE ranking = ?1");
            q->Bind(1, std::string_view(kRanking));
            while (q->Step()) out.push_back({q->Text(0), q->Int64(1), static_cast<uint64_t>(q->Int64(2)), 0});
            return out;
        });
        parts = server::StoredInParts(std::move(rows), 1);
    }
};

// Ranks 1 to 1 pay a single account, so whoever the board puts first decides who gets the reward.
const json kReward = {{"title", "Season winner"}, {"content", "well played"}, {"itemName", "Gem"}, {"itemCount", 500},
                      {"expireDays", 7},          {"rank", kRanking},         {"fromRank", 1},     {"toRank", 1}};

// Uses EXPECT because gtest's ASSERT macros return without a value, which a function returning int
// cannot do.
int RewardsOf(FeatureService& s, const test_support::TestAccount& who) {
    auto posts = s.Call(who, op::kRankRewardPosts, {{"rank", kRanking}});
    EXPECT_EQ(posts.status, 200) << posts.body.dump();
    return static_cast<int>(posts.body["rows"].size());
}

// The dump holds alpha 500 and bravo 400, while the store goes on to bravo 600. A reward for rank
// one paid from the dump would go to alpha, and one paid from the store goes to bravo, so the
// receiver shows which of the two was used.
TEST(SharedRankRefill, ARedisRestartedFromAnOlderDumpIsFilledAgainBeforeARankOneRewardIsSent) {
    OwnRedis redis;
    if (!redis.available()) GTEST_SKIP() << "no redis-server here";
    FeatureService s(OnRedis(redis.url(), "restored:"));
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    ASSERT_EQ(s.SetScore(a, kRanking, kRankingTable, 500).status, 200);
    ASSERT_EQ(s.SetScore(b, kRanking, kRankingTable, 400).status, 200);
    std::string error;
    server::redis::Client client(*server::redis::Url::Parse(redis.url(), error));
    // SAVE answers only once the dump is written, so the 600 set next is certain to be absent from
    // it.
    ASSERT_EQ(client.Run({"SAVE"}).text, "OK");
    ASSERT_EQ(s.SetScore(b, kRanking, kRankingTable, 600).status, 200);
    // Killed and started again on its dump: the board as it was at the SAVE, with its mark of a whole board.
    ASSERT_TRUE(redis.Run("kill"));
    ASSERT_TRUE(redis.Run("revive"));
    // Both members are back, so the refusals below are not due to an empty Redis.
    ASSERT_EQ(client.Run({"ZCARD", "restored:rank:" + std::string(kRanking) + ":order"}).Int(), 2);

    // Nothing is read or paid from the older copy, before the instance has looked at it again.
    auto operatorAccount = s.Operator();
    // The same request is sent again after the look. Bravo holding exactly one reward at the end
    // shows that this refused one paid nothing.
    auto early = s.Call(operatorAccount, op::kOperatorRankPostSend, kReward);
    EXPECT_EQ(early.status, 503) << early.body.dump();
    EXPECT_EQ(s.Call(a, op::kRankTop, {{"rank", kRanking}}).status, 503);
    EXPECT_EQ(BoardScore(s, a), std::nullopt);

    // The look fills the board from the store again, after which the same calls are answered.
    ASSERT_TRUE(Rankings(s).CheckBoards());
    auto sent = s.Call(operatorAccount, op::kOperatorRankPostSend, kReward);
    ASSERT_EQ(sent.status, 200) << sent.body.dump();
    EXPECT_EQ(sent.body["sent"], 1);
    EXPECT_EQ(RewardsOf(s, b), 1);
    EXPECT_EQ(RewardsOf(s, a), 0);
    EXPECT_EQ(BoardScore(s, b), "600");
}

TEST(SharedRankRefill, AnUpdateTheBoardMissedWhileAnotherInstanceFilledItReachesTheBoard) {
    const auto shared = test_support::RedisTestUrl();
    if (!shared) GTEST_SKIP() << "needs Redis (TAMER_TEST_REDIS)";
    std::string error;
    // Keeps the sign-in of the shared URL, so it can still write to the board while the instance's
    // user is refused.
    server::redis::Client admin(*server::redis::Url::Parse(*shared, error));
    // The instance signs in to Redis as a user of its own, whose board writes the test can refuse.
    const std::string user = fmt::format("rank_refill_{}", ::getpid());
    const std::string prefix = user + ":";
    admin.Run({"ACL", "SETUSER", user, "on", ">instance-secret", "~*", "&*", "+@all"});
    const std::string hostPort = shared->substr(shared->rfind('@') + 1);
    {
        // The instance lives in this inner block so that it is gone before its Redis user and its
        // keys are deleted.
        FeatureService s(OnRedis(fmt::format("redis://{}:instance-secret@{}", user, hostPort), prefix));
        auto a = s.Player("alpha");
        auto b = s.Player("bravo");
        ASSERT_EQ(s.SetScore(a, kRanking, kRankingTable, 100).status, 200);
        ASSERT_EQ(s.SetScore(b, kRanking, kRankingTable, 200).status, 200);
        // Redis lost the board; another instance fills it and has read the store when alpha's update commits.
        const std::string key = prefix + "rank:" + kRanking;
        admin.Run({"DEL", key + ":order", key + ":members", key + ":whole"});
        server::RedisRankBoard other(admin, key);
        RankBoardReadOnce read{s, {}};
        // Starts as true so that the check after the fill also fails if the look inside the
        // callback never ran.
        bool lookedMeanwhile = true;
        // The order matters on the first part: the snapshot is taken with alpha at 100, then ZADD
        // is refused, then alpha's 300 is committed. The store has 300, while neither the board
        // nor the snapshot does. The update still answers 200, because the score was stored.
        const auto stored = [&](const std::optional<RankedAccount>& after) {
            if (!after) {
                read.Take();
                admin.Run({"ACL", "SETUSER", user, "-zadd"});
                EXPECT_EQ(s.SetScore(a, kRanking, kRankingTable, 300).status, 200);
                admin.Run({"ACL", "SETUSER", user, "+zadd"});
                // The instance looks while the other fills: it cannot fill the board itself.
                lookedMeanwhile = Rankings(s).CheckBoards();
            }
            return read.parts(after);
        };
        // The board is now marked whole from the snapshot, with bravo's 200 ahead of alpha's 100.
        // Only the instance that missed the write can put alpha's 300 there.
        ASSERT_TRUE(other.Fill(stored));
        EXPECT_FALSE(lookedMeanwhile);
        // This look's result is left open; the next one has to report the board in order.
        Rankings(s).CheckBoards();
        EXPECT_TRUE(Rankings(s).CheckBoards());
        EXPECT_EQ(BoardScore(s, a), "300");
        auto top = s.Call(b, op::kRankTop, {{"rank", kRanking}});
        ASSERT_EQ(top.status, 200) << top.body.dump();
        EXPECT_EQ(TypedText(top.body["rows"][0], "nickname"), "alpha");
    }
    admin.Run({"ACL", "DELUSER", user});
    test_support::DeleteRedisKeys(*shared, prefix);
}

TEST(SharedRankRefill, ARedisThatStallsHoldsNeitherTheRankUpdatesWriteNorOtherWrites) {
    OwnRedis redis;
    if (!redis.available()) GTEST_SKIP() << "no redis-server here";
    FeatureService s(OnRedis(redis.url(), "stalled:"));
    auto a = s.Player("alpha");
    auto b = s.Player("bravo");
    ASSERT_EQ(s.SetScore(a, kRanking, kRankingTable, 100).status, 200);
    ASSERT_TRUE(redis.Run("pause"));
    std::atomic<int> updated{0};
    // Runs on its own thread because the call may not return until Redis answers again.
    std::thread update([&] { updated = s.SetScore(a, kRanking, kRankingTable, 700).status; });
    // The score is stored while Redis answers nothing: the write never waited for it.
    auto stored = [&] {
        // Asks the store directly, since a rank call would need the paused Redis. Only alpha has a
        // score in this ranking, so the first row is alpha's.
        return s.backend().service().store().Read([](server::db::Connection& db) {
            auto q = db.Cached("SELECT score FROM feature_rank_scores WHERE ranking = ?1");
            q->Bind(1, std::string_view(kRanking));
            return q->Step() ? q->Int64(0) : 0;
        });
    };
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (stored() != 700 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(stored(), 700);
    // Another player's write goes on meanwhile.
    auto written = s.Call(b, op::kTableInsert, {{"table", kRankingTable}, {"columns", {{"Overall", 5}}}});
    EXPECT_EQ(written.status, 200) << written.body.dump();
    // Redis has to answer again before the join, which waits for an update that may itself be
    // waiting for Redis.
    ASSERT_TRUE(redis.Run("resume"));
    update.join();
    EXPECT_EQ(updated, 200);
    // What did not reach the board meanwhile is set again at the next look.
    Rankings(s).CheckBoards();
    EXPECT_EQ(BoardScore(s, a), "700");
}

// A look is left hanging on a paused Redis in a second thread. Calls made meanwhile must come back
// with 503 and not hang as well, and a refused update must not reach the store.
TEST(SharedRankRefill, OnceALookAtRedisHangsTheRankingsCallsAreRefusedAtOnceNamingRedis) {
    OwnRedis redis;
    if (!redis.available()) GTEST_SKIP() << "no redis-server here";
    // Any look under way counts as hanging, so that the test needs no clock.
    FeatureService s(OnRedis(redis.url(), "hanging:", std::chrono::milliseconds::zero()));
    auto a = s.Player("alpha");
    ASSERT_EQ(s.SetScore(a, kRanking, kRankingTable, 100).status, 200);
    ASSERT_TRUE(redis.Run("pause"));
    std::thread look([&] { Rankings(s).CheckBoards(); });
    // The gauge counts the rankings refused, read without asking Redis.
    auto refusing = [&] {
        const std::string text =
            s.backend().Raw("GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        // The leading newline ties the match to the start of a line, so a comment line naming the
        // gauge is passed over. A series that is absent counts as 0 and the polling goes on.
        const std::string series = "\ntamer_rank_boards_refusing ";
        const auto at = text.find(series);
        return at == std::string::npos ? 0.0 : std::stod(text.substr(at + series.size()));
    };
    // Waits until the look has really begun to hang; an update sent earlier could still be
    // accepted.
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (refusing() < 1 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(refusing(), 1);
    auto update = s.SetScore(a, kRanking, kRankingTable, 200);
    EXPECT_EQ(update.status, 503) << update.body.dump();
    EXPECT_NE(update.body.dump().find("Redis does not answer"), std::string::npos) << update.body.dump();
    auto top = s.Call(a, op::kRankTop, {{"rank", kRanking}});
    EXPECT_EQ(top.status, 503) << top.body.dump();
    ASSERT_TRUE(redis.Run("resume"));
    look.join();
    // The stalled look has ended by now, so this is a fresh one, and it must lift the refusal.
    EXPECT_TRUE(Rankings(s).CheckBoards());
    EXPECT_EQ(BoardScore(s, a), "100") << "the refused update changed nothing";
    ASSERT_EQ(s.SetScore(a, kRanking, kRankingTable, 200).status, 200);
    EXPECT_EQ(BoardScore(s, a), "200");
}

}  // namespace
