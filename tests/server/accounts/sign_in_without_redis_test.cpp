#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/operations.hpp"
#include "server/accounts/accounts_module.hpp"
#include "server/clock.hpp"
#include "server/info/info_module.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/own_redis.hpp"

using test_support::BackendService;
using test_support::BackendServiceOptions;
using test_support::OwnRedis;
namespace op = protocol::op;
using namespace std::chrono_literals;

namespace {

// An instance on Redis `url` (none when empty) with two free failures per id; `onVerify` runs as each password
// check is about to verify.
BackendServiceOptions Options(const std::string& url, server::ManualClock& clock, std::function<void()> onVerify = {}) {
    BackendServiceOptions options;
    options.clock = &clock;
    options.configure = [url](server::ServiceSettings& s) {
        s.redis = url;
        s.redisPrefix = "signin_without_redis:";
        s.signInLimits.freeFailuresPerId = 2;
        s.signInLimits.freeFailuresPerAddress = 100;
        s.signInLimits.firstLockSeconds = 1;
        s.signInLimits.maxLockSeconds = 60;
    };
    options.addModules = [onVerify](server::Service& service) {
        auto accounts = std::make_unique<server::AccountsModule>();
        accounts->SetPasswordObserver([onVerify](server::AccountsModule::PasswordStep step, const std::string&) {
            if (step == server::AccountsModule::PasswordStep::Verifying && onVerify) onVerify();
        });
        service.AddModule(std::move(accounts));
        service.AddModule(std::make_unique<server::InfoModule>());
    };
    return options;
}

int SignIn(BackendService& backend, const std::string& password) {
    return backend.Post(op::kSignIn, {{"id", "alice"}, {"password", password}}).status;
}

// Right and wrong passwords in turn, past a lock and beyond it: the statuses answered.
std::vector<int> Tries(BackendService& backend, server::ManualClock& clock) {
    std::vector<int> statuses;
    for (const char* password :
         {"wrong-pass", "wrong-pass", "password1", "wrong-pass", "wrong-pass", "wrong-pass", "password1"}) {
        statuses.push_back(SignIn(backend, password));
    }
    clock.Advance(1s);
    statuses.push_back(SignIn(backend, "password1"));
    return statuses;
}

}  // namespace

TEST(SignInWithoutRedis, RightAndWrongPasswordsAnswerAsWithoutRedisAndTheLimitsCountOnTheInstance) {
    if (!OwnRedis::Available()) GTEST_SKIP() << "no redis-server here";
    // Two failures are free, the third locks for a second, a success clears the count.
    const std::vector<int> alone = {401, 401, 200, 401, 401, 401, 429, 200};
    {
        server::ManualClock clock(std::chrono::system_clock::now());
        BackendService backend(Options("", clock));
        backend.SignUp("alice", "password1");
        EXPECT_EQ(Tries(backend, clock), alone);
    }
    // Redis killed, or stalled (it takes the connections and answers nothing).
    for (bool killed : {true, false}) {
        OwnRedis redis;
        server::ManualClock clock(std::chrono::system_clock::now());
        BackendService backend(Options(redis.url(), clock));
        backend.SignUp("alice", "password1");
        EXPECT_EQ(SignIn(backend, "password1"), 200);
        if (killed) {
            redis.Kill();
        } else {
            redis.Stall();
        }
        EXPECT_EQ(Tries(backend, clock), alone) << (killed ? "killed" : "stalled");
        // Sign-ups go on too.
        backend.SignUp("bob", "password1");
        redis.Resume();
    }
}

TEST(SignInWithoutRedis, ACheckThatBeganInRedisEndsOnTheInstanceWhenRedisGoesMeanwhile) {
    if (!OwnRedis::Available()) GTEST_SKIP() << "no redis-server here";
    OwnRedis redis;
    std::atomic<bool> killOnVerify{false};
    server::ManualClock clock(std::chrono::system_clock::now());
    BackendService backend(Options(redis.url(), clock, [&] {
        if (killOnVerify.exchange(false)) redis.Kill();
    }));
    backend.SignUp("alice", "password1");
    // The try is counted in Redis, which is gone by the time its outcome is known: the outcome counts here.
    killOnVerify = true;
    EXPECT_EQ(SignIn(backend, "wrong-pass"), 401);
    EXPECT_EQ(SignIn(backend, "wrong-pass"), 401);
    EXPECT_EQ(SignIn(backend, "wrong-pass"), 401);
    EXPECT_EQ(SignIn(backend, "password1"), 429);
    clock.Advance(1s);
    EXPECT_EQ(SignIn(backend, "password1"), 200);
}
