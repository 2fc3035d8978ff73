#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "protocol/error_codes.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"
#include "tests/support/backend_service_fixture.hpp"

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
    BackendServiceOptions options;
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

TEST(SignInCost, UnknownIdsCostWhatKnownOnesCost) {
    // Real password hashes: with an unknown id answered at once, timing would tell which ids exist.
    BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) {
        s.passwordCost = server::PasswordCost::Interactive;
        s.signInLimits.freeFailuresPerId = 100;
        s.signInLimits.freeFailuresPerAddress = 100;
    };
    BackendService backend(options);
    backend.SignUp("alice", "password1");
    auto timed = [&](const std::string& id) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(backend.Post(op::kSignIn, {{"id", id}, {"password", "wrong-pass"}}).status, 401);
        return std::chrono::steady_clock::now() - start;
    };
    std::vector<std::chrono::steady_clock::duration> known, unknown;
    for (int i = 0; i < 7; ++i) {
        known.push_back(timed("alice"));
        unknown.push_back(timed("nobody" + std::to_string(i)));
    }
    // The fastest of each: a busy machine only ever adds time, so the minimum is the cost of the work itself.
    const auto knownCost = *std::min_element(known.begin(), known.end());
    const auto unknownCost = *std::min_element(unknown.begin(), unknown.end());
    EXPECT_GT(unknownCost * 2, knownCost) << "unknown " << unknownCost.count() << " known " << knownCost.count();
    EXPECT_GT(knownCost * 2, unknownCost) << "unknown " << unknownCost.count() << " known " << knownCost.count();
}

TEST(SignInQueue, ChecksBeyondTheQueueAreRefusedAtOnce) {
    BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) {
        s.passwordCost = server::PasswordCost::Interactive;
        s.passwordThreads = 1;
        s.passwordQueue = 1;
        s.ioThreads = 8;
        s.signInLimits.freeFailuresPerId = 100;
        s.signInLimits.freeFailuresPerAddress = 100;
    };
    BackendService backend(options);
    std::atomic<int> refused{0}, checked{0}, other{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < 16; ++i) {
        callers.emplace_back([&, i] {
            auto reply = backend.Post(op::kSignIn, {{"id", "id" + std::to_string(i)}, {"password", "wrong-pass"}});
            if (reply.status == 503 && reply.body.value("retryAfter", 0) == 1) {
                ++refused;
            } else if (reply.status == 401) {
                ++checked;
            } else {
                ++other;
            }
        });
    }
    for (auto& t : callers) t.join();
    EXPECT_GE(refused.load(), 1);
    EXPECT_GE(checked.load(), 1);
    EXPECT_EQ(other.load(), 0);
}
