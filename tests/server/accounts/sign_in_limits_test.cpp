#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/accounts/secrets.hpp"
#include "server/accounts/sign_in_limiter.hpp"
#include "server/clock.hpp"
#include "tests/server/accounts/password_checks.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/test_database.hpp"

using nlohmann::json;
using test_support::BackendService;
using test_support::BackendServiceOptions;
namespace op = protocol::op;
using namespace std::chrono_literals;

namespace {

class SignInLimitsTest : public ::testing::Test {
protected:
    static BackendServiceOptions Options(server::ManualClock& clock) {
        BackendServiceOptions options;
        options.clock = &clock;
        options.configure = [](server::ServiceSettings& s) {
            s.signInLimits.freeFailuresPerId = 3;
            s.signInLimits.freeFailuresPerAddress = 100;
            s.signInLimits.firstLockSeconds = 1;
            s.signInLimits.maxLockSeconds = 60;
        };
        return options;
    }

    int SignIn(const std::string& id, const std::string& password) {
        return backend.Post(op::kSignIn, {{"id", id}, {"password", password}}).status;
    }

    server::ManualClock clock{std::chrono::system_clock::now()};
    BackendService backend{Options(clock)};
};

}  // namespace

TEST_F(SignInLimitsTest, FailuresLockTheIdForLongerEachTimeAndASuccessResetsThem) {
    backend.SignUp("alice", "password1");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SignIn("alice", "wrong-pass"), 401) << i;
    // Locked now: even the right password waits, and the answer says for how long.
    auto locked = backend.Post(op::kSignIn, {{"id", "alice"}, {"password", "password1"}});
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.errorCode(), protocol::error::kTooManyRequests);
    EXPECT_EQ(locked.body.value("retryAfter", 0), 1);
    clock.Advance(1s);
    EXPECT_EQ(SignIn("alice", "wrong-pass"), 401);
    EXPECT_EQ(backend.Post(op::kSignIn, {{"id", "alice"}, {"password", "password1"}}).body.value("retryAfter", 0), 2);
    clock.Advance(2s);
    EXPECT_EQ(SignIn("alice", "wrong-pass"), 401);
    EXPECT_EQ(backend.Post(op::kSignIn, {{"id", "alice"}, {"password", "password1"}}).body.value("retryAfter", 0), 4);
    clock.Advance(4s);
    EXPECT_EQ(SignIn("alice", "password1"), 200);
    // A success starts the count again, and sign-ins right after a success are never limited.
    EXPECT_EQ(SignIn("alice", "password1"), 200);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(SignIn("alice", "wrong-pass"), 401) << i;
    EXPECT_EQ(SignIn("alice", "password1"), 429);
}

TEST_F(SignInLimitsTest, ALockedIdLeavesOtherIdsAlone) {
    backend.SignUp("alice", "password1");
    backend.SignUp("bob", "password1");
    for (int i = 0; i < 4; ++i) SignIn("alice", "wrong-pass");
    EXPECT_EQ(SignIn("alice", "password1"), 429);
    EXPECT_EQ(SignIn("bob", "password1"), 200);
    EXPECT_EQ(backend.Post(op::kServerTime).status, 200);
}

TEST_F(SignInLimitsTest, UnknownIdsAreLimitedExactlyLikeKnownOnes) {
    backend.SignUp("alice", "password1");
    auto run = [&](const std::string& id) {
        std::vector<int> statuses;
        for (int i = 0; i < 6; ++i) statuses.push_back(SignIn(id, "wrong-pass"));
        return statuses;
    };
    auto known = run("alice");
    EXPECT_EQ(known, (std::vector<int>{401, 401, 401, 401, 429, 429}));
    EXPECT_EQ(run("nobody"), known);
}

TEST(SignInAddressLimits, OneAddressIsLimitedAcrossIds) {
    server::ManualClock clock{std::chrono::system_clock::now()};
    BackendServiceOptions options;
    options.clock = &clock;
    options.configure = [](server::ServiceSettings& s) {
        s.signInLimits.freeFailuresPerId = 100;
        s.signInLimits.freeFailuresPerAddress = 4;
    };
    BackendService backend(options);
    backend.SignUp("alice", "password1");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(backend.Post(op::kSignIn, {{"id", "guess" + std::to_string(i)}, {"password", "password1"}}).status,
                  401);
    }
    auto locked = backend.Post(op::kSignIn, {{"id", "alice"}, {"password", "password1"}});
    EXPECT_EQ(locked.status, 429);
    EXPECT_EQ(locked.body.value("retryAfter", 0), 1);
    clock.Advance(1s);
    EXPECT_EQ(backend.Post(op::kSignIn, {{"id", "alice"}, {"password", "password1"}}).status, 200);
}

namespace {

// The status of an id/password sign-in sent with an X-Forwarded-For header.
int SignInForwardedFor(BackendService& backend, const std::string& id, const std::string& forwardedFor) {
    const std::string body = json{{"id", id}, {"password", "password1"}}.dump();
    const std::string raw = backend.Raw(
        "POST /api/auth.signIn HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nX-Forwarded-For: " +
        forwardedFor + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    return raw.size() > 12 ? std::stoi(raw.substr(9, 3)) : 0;
}

BackendServiceOptions AddressLimitOptions(server::ManualClock& clock, std::vector<std::string> trustedProxies) {
    BackendServiceOptions options;
    options.clock = &clock;
    options.configure = [trustedProxies](server::ServiceSettings& s) {
        s.signInLimits.freeFailuresPerId = 100;
        s.signInLimits.freeFailuresPerAddress = 2;
        s.trustedProxies = trustedProxies;
    };
    return options;
}

}  // namespace

TEST(SignInAddressLimits, BehindATrustedBalancerEachPlayersAddressIsCountedApart) {
    server::ManualClock clock{std::chrono::system_clock::now()};
    BackendService backend(AddressLimitOptions(clock, {"127.0.0.1"}));
    backend.SignUp("alice", "password1");
    // The balancer on loopback names the player; one guessing player locks only its own address.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SignInForwardedFor(backend, "guess" + std::to_string(i), "203.0.113.5"), 401);
    EXPECT_EQ(SignInForwardedFor(backend, "alice", "203.0.113.5"), 429);
    EXPECT_EQ(SignInForwardedFor(backend, "alice", "198.51.100.7"), 200);
    // What the player itself put before the balancer's entry does not change whose address it is.
    EXPECT_EQ(SignInForwardedFor(backend, "alice", "198.51.100.8, 203.0.113.5"), 429);
}

TEST(SignInAddressLimits, AForgedForwardedAddressFromAnUntrustedPeerIsIgnored) {
    server::ManualClock clock{std::chrono::system_clock::now()};
    // No trusted proxies (the default): the header is the client's own word.
    BackendService backend(AddressLimitOptions(clock, {}));
    backend.SignUp("alice", "password1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SignInForwardedFor(backend, "guess" + std::to_string(i), "203.0.113." + std::to_string(i)), 401);
    }
    // Every failure counted for the loopback peer, whatever address each named.
    EXPECT_EQ(SignInForwardedFor(backend, "alice", "198.51.100.7"), 429);
}

TEST(SignInRetryHeader, TheWaitAlsoTravelsAsRetryAfter) {
    // A clock that stands still: the one-second lock must not end between the two calls on a busy machine.
    server::ManualClock clock{std::chrono::system_clock::now()};
    BackendServiceOptions options;
    options.clock = &clock;
    options.configure = [](server::ServiceSettings& s) { s.signInLimits.freeFailuresPerId = 0; };
    BackendService backend(options);
    backend.Post(op::kSignIn, {{"id", "someone"}, {"password", "wrong-pass"}});
    std::string body = R"({"id":"someone","password":"wrong-pass"})";
    std::string raw = backend.Raw(
        "POST /api/auth.signIn HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    EXPECT_NE(raw.find("HTTP/1.1 429"), std::string::npos) << raw;
    EXPECT_NE(raw.find("Retry-After: 1\r\n"), std::string::npos) << raw;
}

namespace {

// The parameters of an Argon2id hash string (algorithm, version, memory, passes, lanes), which fix what verifying
// against it costs; the salt and the hash itself follow them.
std::string CostOf(const std::string& hash) {
    std::size_t at = 0;
    for (int i = 0; i < 3 && at != std::string::npos; ++i) at = hash.find('$', at + 1);
    return at == std::string::npos ? hash : hash.substr(0, at);
}

}  // namespace

TEST(SignInCost, UnknownIdsCostWhatKnownOnesCost) {
    // Real cost: an unknown id answered without a verification, or against a cheaper hash, would let the time of
    // the answer tell which ids exist.
    test_support::PasswordChecks checks;
    BackendService backend(checks.Options([](server::ServiceSettings& s) {
        s.passwordCost = server::PasswordCost::Interactive;
        s.signInLimits.freeFailuresPerId = 100;
        s.signInLimits.freeFailuresPerAddress = 100;
    }));
    const std::string configured = CostOf(server::HashPassword("password1", server::PasswordCost::Interactive));
    ASSERT_NE(configured, CostOf(server::HashPassword("password1", server::PasswordCost::Minimal)));
    backend.SignUp("alice", "password1");
    const std::string stored = backend.service().store().Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT password_hash FROM accounts WHERE login_id = 'alice'");
        return q->Step() ? q->Text(0) : std::string();
    });
    for (const std::string id : {"alice", "nobody", "nobody-else", "alice"}) {
        checks.Forget();
        EXPECT_EQ(backend.Post(op::kSignIn, {{"id", id}, {"password", "wrong-pass"}}).status, 401) << id;
        auto verified = checks.Verified();
        ASSERT_EQ(verified.size(), 1u) << id << " got " << verified.size() << " password verifications";
        EXPECT_EQ(CostOf(verified[0]), configured) << id;
        if (id == "alice") {
            EXPECT_EQ(verified[0], stored);
        } else {
            EXPECT_NE(verified[0], stored) << id;
        }
    }
}

TEST(SignInQueue, ChecksBeyondTheQueueAreRefusedAtOnce) {
    constexpr int kCalls = 16;
    test_support::PasswordChecks checks;
    BackendService backend(checks.Options([](server::ServiceSettings& s) {
        s.passwordThreads = 1;
        s.passwordQueue = 1;
        s.ioThreads = 4;
        s.signInLimits.freeFailuresPerId = 100;
        s.signInLimits.freeFailuresPerAddress = 100;
    }));
    // The dummy hash is made on the password thread first; from then on the queue is the sign-ins' alone.
    ASSERT_TRUE(checks.WaitForDummy());
    checks.Hold();

    std::mutex mutex;
    std::condition_variable answered;
    std::vector<std::optional<test_support::TestReply>> replies(kCalls);
    auto signIn = [&](int i) {
        auto reply = backend.Post(op::kSignIn, {{"id", "id" + std::to_string(i)}, {"password", "wrong-pass"}});
        {
            std::lock_guard lock(mutex);
            replies[static_cast<std::size_t>(i)] = reply;
        }
        answered.notify_all();
    };
    auto countAnswered = [&] {
        return std::count_if(replies.begin(), replies.end(), [](const auto& r) { return r.has_value(); });
    };
    std::vector<std::thread> callers;
    // The first holds the only password thread; of the others, one waits in the queue and the rest are refused.
    callers.emplace_back(signIn, 0);
    EXPECT_TRUE(checks.WaitForHeld(1));
    for (int i = 1; i < kCalls; ++i) callers.emplace_back(signIn, i);
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(answered.wait_for(lock, test_support::kPatience, [&] { return countAnswered() >= kCalls - 2; }))
            << countAnswered() << " answered while the password thread was held";
        EXPECT_EQ(countAnswered(), kCalls - 2);
        for (const auto& reply : replies) {
            if (!reply) continue;
            EXPECT_EQ(reply->status, 503) << reply->body.dump();
            EXPECT_EQ(reply->body.value("retryAfter", 0), 1) << reply->body.dump();
        }
    }
    std::vector<int> refused;
    for (int i = 0; i < kCalls; ++i)
        if (replies[static_cast<std::size_t>(i)]) refused.push_back(i);
    checks.Release();
    for (auto& t : callers) t.join();
    // The running check and the queued one end as checks do; the refused ones were never checked.
    EXPECT_EQ(replies[0]->status, 401);
    EXPECT_EQ(std::count_if(replies.begin(), replies.end(), [](const auto& r) { return r && r->status == 401; }), 2);
    EXPECT_EQ(checks.Verified().size(), 2u);
    // Tried again with the password thread free, each is checked.
    for (int i : refused) {
        EXPECT_EQ(backend.Post(op::kSignIn, {{"id", "id" + std::to_string(i)}, {"password", "wrong-pass"}}).status, 401)
            << i;
    }
    EXPECT_EQ(checks.Verified().size(), static_cast<std::size_t>(kCalls));
}

namespace {

// A limiter as the service makes it: alone, or counting in Redis when the tests have one (the second pass).
struct Limiter {
    explicit Limiter(server::SignInLimits limits) {
        if (!database.redis().empty()) {
            std::string error;
            redis = std::make_unique<server::redis::Client>(*server::redis::Url::Parse(database.redis(), error));
        }
        limiter = std::make_unique<server::SignInLimiter>(limits, clock, redis.get(), database.redisPrefix());
    }

    // Begins a try whose verdict is kept in told[index] (the verdicts of waiting tries come on other threads).
    void Begin(std::size_t index, const std::string& id) {
        limiter->Begin(id, "203.0.113.5", [this, index](server::SignInLimiter::Verdict verdict) {
            {
                std::lock_guard lock(mutex);
                told.at(index) = verdict;
            }
            toldOne.notify_all();
        });
    }
    // Ends a try let through, in the counts its verdict named.
    void Finish(const std::string& id, bool success) {
        limiter->Finished(id, "203.0.113.5", success, redis != nullptr);
    }
    // A waiting try may be let through by the limiter's own recheck rather than by the call that freed its place,
    // so its verdict can come a moment after that call returns: wait for it, as long as only a hang outlasts.
    bool WaitForThrough(const std::vector<bool>& ended) {
        std::unique_lock lock(mutex);
        return toldOne.wait_for(lock, test_support::kPatience, [&] {
            for (std::size_t i = 0; i < told.size(); ++i)
                if (!ended[i] && told[i] && told[i]->kind == server::SignInLimiter::Verdict::Kind::Through) return true;
            return false;
        });
    }
    std::optional<server::SignInLimiter::Verdict> Told(std::size_t index) {
        std::lock_guard lock(mutex);
        return told.at(index);
    }
    bool WaitForCount(server::SignInLimiter::Verdict::Kind kind, int count) {
        std::unique_lock lock(mutex);
        return toldOne.wait_for(lock, test_support::kPatience, [&] {
            return std::count_if(told.begin(), told.end(), [kind](const auto& v) { return v && v->kind == kind; }) >=
                   count;
        });
    }
    void Forget() {
        std::lock_guard lock(mutex);
        told.assign(told.size(), std::nullopt);
    }
    int Counted(server::SignInLimiter::Verdict::Kind kind) {
        std::lock_guard lock(mutex);
        return static_cast<int>(
            std::count_if(told.begin(), told.end(), [kind](const auto& v) { return v && v->kind == kind; }));
    }

    test_support::TestDatabase database;
    std::unique_ptr<server::redis::Client> redis;
    server::ManualClock clock{std::chrono::system_clock::now()};
    std::unique_ptr<server::SignInLimiter> limiter;
    std::mutex mutex;
    std::condition_variable toldOne;
    std::vector<std::optional<server::SignInLimiter::Verdict>> told =
        std::vector<std::optional<server::SignInLimiter::Verdict>>(12);
};

server::SignInLimits FiveFreeFailures() {
    server::SignInLimits limits;
    limits.freeFailuresPerId = 5;
    limits.freeFailuresPerAddress = 100;
    limits.firstLockSeconds = 1;
    limits.maxLockSeconds = 60;
    return limits;
}

using Kind = server::SignInLimiter::Verdict::Kind;

}  // namespace

TEST(SignInTriesAtOnce, TwelveRightPasswordsAtOnceAreAllLetInAndNoneIsCountedAsFailed) {
    Limiter l(FiveFreeFailures());
    // Twelve tries of one id begun before any check ended, as twelve sign-ins at once are.
    for (std::size_t i = 0; i < 12; ++i) l.Begin(i, "alice");
    // As many are checked at once as could all fail before a lock; the others wait, and none is refused.
    EXPECT_EQ(l.Counted(Kind::Through), 6);
    EXPECT_EQ(l.Counted(Kind::Locked), 0);
    EXPECT_EQ(l.Counted(Kind::Busy), 0);
    // Each right password that ends lets a waiting try through.
    std::vector<bool> ended(12, false);
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(l.WaitForThrough(ended)) << "no try let through in round " << round;
        std::size_t next = 12;
        for (std::size_t i = 0; i < 12 && next == 12; ++i) {
            if (!ended[i] && l.Told(i) && l.Told(i)->kind == Kind::Through) next = i;
        }
        ASSERT_LT(next, 12u) << "no try let through in round " << round;
        ended[next] = true;
        l.Finish("alice", true);
    }
    EXPECT_EQ(l.Counted(Kind::Through), 12);
    // Nothing was counted against the id: five wrong passwords after are still free, the sixth locks.
    l.Forget();
    for (std::size_t i = 0; i < 6; ++i) {
        l.Begin(i, "alice");
        ASSERT_EQ(l.Told(i)->kind, Kind::Through) << i;
        l.Finish("alice", false);
    }
    l.Begin(6, "alice");
    EXPECT_EQ(l.Told(6)->kind, Kind::Locked);
}

TEST(SignInTriesAtOnce, WrongPasswordsAtOnceGetNoMoreChecksThanOneAfterTheOther) {
    Limiter l(FiveFreeFailures());
    for (std::size_t i = 0; i < 12; ++i) l.Begin(i, "alice");
    ASSERT_EQ(l.Counted(Kind::Through), 6);
    // The six checked fail: the sixth failure locks the id, and the waiting tries are told so, unchecked.
    for (int i = 0; i < 6; ++i) l.Finish("alice", false);
    ASSERT_TRUE(l.WaitForCount(Kind::Locked, 6));
    EXPECT_EQ(l.Counted(Kind::Through), 6);
    EXPECT_EQ(l.Counted(Kind::Locked), 6);
    for (std::size_t i = 6; i < 12; ++i) EXPECT_EQ(l.Told(i)->seconds, 1) << i;
}

TEST(SignInTriesAtOnce, WaitingTriesAreTurnedAwayWhenTheLimiterStops) {
    Limiter l(FiveFreeFailures());
    for (std::size_t i = 0; i < 8; ++i) l.Begin(i, "alice");
    l.limiter->Stop();
    ASSERT_TRUE(l.WaitForCount(Kind::Busy, 2));
    EXPECT_EQ(l.Counted(Kind::Through), 6);
    EXPECT_EQ(l.Counted(Kind::Busy), 2);
    // The checks under way still end without harm.
    for (int i = 0; i < 6; ++i) l.Finish("alice", true);
}

TEST(SignInTriesAtOnce, TwelveRightSignInsOfOneIdAtOnceAllSucceed) {
    BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) {
        s.signInLimits.freeFailuresPerId = 5;
        s.passwordThreads = 1;
    };
    BackendService backend(options);
    backend.SignUp("alice", "password1");
    std::latch start(12);
    std::vector<int> statuses(12);
    std::vector<std::thread> callers;
    for (int i = 0; i < 12; ++i) {
        callers.emplace_back([&, i] {
            start.arrive_and_wait();
            statuses[static_cast<std::size_t>(i)] =
                backend.Post(op::kSignIn, {{"id", "alice"}, {"password", "password1"}}).status;
        });
    }
    for (auto& t : callers) t.join();
    EXPECT_EQ(statuses, std::vector<int>(12, 200));
}
