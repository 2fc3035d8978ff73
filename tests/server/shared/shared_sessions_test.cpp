#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"
#include "server/shared/redis.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/cuttable_relay.hpp"
#include "tests/support/own_redis.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/test_database.hpp"

using test_support::BackendService;
using test_support::BackendServiceOptions;
namespace op = protocol::op;
using namespace std::chrono_literals;

namespace {

// Three instances on one PostgreSQL database, sharing a Redis server of the test's own that it stalls (the first
// instance reaching it through a relay the test may cut), on one clock that only the test moves.
class SharedSessions : public ::testing::Test {
protected:
    static constexpr int kRecheckSeconds = 5;

    void SetUp() override {
        if (!test_support::PostgresTestUrl()) GTEST_SKIP() << "several instances need PostgreSQL (TAMER_TEST_STORE)";
        if (!test_support::OwnRedis::Available()) GTEST_SKIP() << "no redis-server here";
        redis = std::make_unique<test_support::OwnRedis>();
        std::string error;
        relay = std::make_unique<test_support::CuttableRelay>(
            static_cast<uint16_t>(server::redis::Url::Parse(redis->url(), error)->port));
        const std::string prefix = "sessions_" + std::to_string(::getpid()) + ":";
        auto start = [&](int i) {
            BackendServiceOptions options;
            options.clock = &clock;
            options.configure = [this, i, prefix](server::ServiceSettings& s) {
                if (i > 0) s.database = instances[0]->settings().database;
                s.redis = i == 0 ? "redis://127.0.0.1:" + std::to_string(relay->port()) : redis->url();
                s.redisPrefix = prefix;
                s.instance = i;
                s.sessionRecheckSeconds = kRecheckSeconds;
            };
            instances.push_back(std::make_unique<BackendService>(options));
        };
        // The accounts are made on the first instance before the others start, once its news of them (one for
        // each new grant) have gone out: none of them reaches the others later, to end what they remember.
        std::mutex mutex;
        std::condition_variable heard;
        int news = 0;
        server::redis::Subscriber listener(*server::redis::Url::Parse(redis->url(), error),
                                           std::vector<std::string>{prefix + "sessions"},
                                           [&](std::string_view, std::string_view) {
                                               {
                                                   std::lock_guard lock(mutex);
                                                   ++news;
                                               }
                                               heard.notify_all();
                                           });
        listener.Start();
        start(0);
        player = instances[0]->SignUp("nora");
        operatorAccount = instances[0]->Operator();
        {
            std::unique_lock lock(mutex);
            ASSERT_TRUE(heard.wait_for(lock, test_support::kPatience, [&] { return news >= 2; }));
        }
        listener.Stop();
        start(1);
        start(2);
        // Each instance remembers the player's session.
        for (auto& instance : instances) ASSERT_EQ(UserInfo(*instance), 200);
    }

    void TearDown() override {
        // Redis answers again before the instances stop.
        if (redis) redis->Resume();
        if (relay) relay->Mend();
        instances.clear();
    }

    int UserInfo(BackendService& instance) { return instance.Post(op::kUserInfo, {}, player.accessToken).status; }

    std::vector<int> UserInfoEverywhere() {
        std::vector<int> statuses;
        for (auto& instance : instances) statuses.push_back(UserInfo(*instance));
        return statuses;
    }

    int Block() {
        return instances[0]->Post(op::kOperatorBlock, {{"inDate", player.key}}, operatorAccount.accessToken).status;
    }

    server::ManualClock clock{std::chrono::system_clock::now()};
    std::unique_ptr<test_support::OwnRedis> redis;
    std::unique_ptr<test_support::CuttableRelay> relay;
    std::vector<std::unique_ptr<BackendService>> instances;
    test_support::TestAccount player;
    test_support::TestAccount operatorAccount;
};

}  // namespace

TEST_F(SharedSessions, ABlockDuringARedisStallIsRefusedOnEveryInstanceWithinTheRecheckTime) {
    redis->Stall();
    ASSERT_EQ(Block(), 200);
    // Redis still answers nobody: the others were not told, and read the session again once its time is up.
    clock.Advance(std::chrono::seconds(kRecheckSeconds));
    EXPECT_EQ(UserInfoEverywhere(), std::vector<int>(3, 403));
    redis->Resume();
    EXPECT_EQ(UserInfoEverywhere(), std::vector<int>(3, 403));
}

TEST_F(SharedSessions, ABlockTheBlockingInstanceCouldNotTellIsToldOnceItReachesRedisAgain) {
    // Only the first instance loses Redis: the others' subscriptions stay, and nothing makes them doubt what they
    // remember.
    relay->Cut();
    ASSERT_EQ(Block(), 200);
    EXPECT_EQ(UserInfoEverywhere(), (std::vector<int>{403, 200, 200}));
    relay->Mend();
    // No time passes on the service's clock: only the news, sent again once the first instance reaches Redis, end
    // what the others remember.
    const auto giveUp = std::chrono::steady_clock::now() + test_support::kPatience;
    while (UserInfoEverywhere() != std::vector<int>(3, 403) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(UserInfoEverywhere(), std::vector<int>(3, 403));
}

TEST_F(SharedSessions, ALogoutDuringARedisStallEndsTheSessionOnEveryInstanceWithinTheRecheckTime) {
    redis->Stall();
    ASSERT_EQ(instances[1]->Post(op::kLogout, {}, player.accessToken).status, 200);
    clock.Advance(std::chrono::seconds(kRecheckSeconds));
    EXPECT_EQ(UserInfoEverywhere(), std::vector<int>(3, 401));
}
