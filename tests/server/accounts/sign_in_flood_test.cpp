#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/http_connection.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"
#include "tests/server/accounts/password_checks.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/patience.hpp"

using nlohmann::json;
using test_support::BackendService;
namespace op = protocol::op;

// Wrong passwords from many loops at once must not hold up anybody else's calls: hashes run on the password threads,
// never on the I/O threads. Every password thread is held inside a check and the password queue is full while public
// calls are made, so the test holds however fast the machine is (the latency itself is measured in
// bench/backend_signin_flood.cpp).
TEST(SignInFlood, PublicCallsAreAnsweredWhileEveryPasswordThreadIsBusy) {
    constexpr int kThreads = 2;
    constexpr int kQueue = 4;
    constexpr int kLoops = 16;
    constexpr int kAnswersPerLoop = 10;
    constexpr int kFreeFailures = 5;
    const std::vector<std::string> ids = {"target0", "target1", "target2", "target3"};
    // Locks never run out here, so the checks the flood gets are counted exactly.
    server::ManualClock clock{std::chrono::system_clock::now()};
    test_support::PasswordChecks checks;
    BackendService backend(checks.Options(
        [](server::ServiceSettings& s) {
            s.passwordThreads = kThreads;
            s.passwordQueue = kQueue;
            // Fewer I/O threads than loops: hashes on them would leave none for anybody else.
            s.ioThreads = 2;
            s.signInLimits.freeFailuresPerId = kFreeFailures;
            s.signInLimits.freeFailuresPerAddress = 1000;
        },
        &clock));
    for (const auto& id : ids) backend.SignUp(id, "password1");
    ASSERT_TRUE(checks.WaitForDummy());
    auto address = *platform::ServiceAddress::Parse(backend.url());

    std::mutex mutex;
    std::condition_variable changed;
    int busy = 0, limited = 0, refused = 0, unexpected = 0;
    checks.Hold();
    auto loop = [&](int i) {
        platform::HttpConnection connection(address, test_support::kPatience);
        const std::string body = json{{"id", ids[i % ids.size()]}, {"password", "wrong-pass"}}.dump();
        for (int answers = 0; answers < kAnswersPerLoop;) {
            std::string error;
            auto reply = connection.Post(protocol::PathOf(op::kSignIn), body, "", error);
            int status = reply ? reply->status : 0;
            if (status == 503) {
                {
                    std::lock_guard lock(mutex);
                    ++busy;
                }
                changed.notify_all();
                // Told to try again later: not before the held checks go.
                checks.WaitForRelease();
                continue;
            }
            ++answers;
            std::lock_guard lock(mutex);
            if (status == 429) {
                ++limited;
            } else if (status == 401) {
                ++refused;
            } else {
                ++unexpected;
                ADD_FAILURE() << "sign-in answered " << status << " " << (reply ? reply->body : error);
            }
        }
    };

    // Every loop's first try is let through (fewer per id than a lock allows). The first ones take the password
    // threads (any job a thread was still ending is over by then); of the others the queue takes four and the rest
    // are refused at once.
    std::vector<std::thread> loops;
    for (int i = 0; i < kThreads; ++i) loops.emplace_back(loop, i);
    EXPECT_TRUE(checks.WaitForHeld(kThreads));
    for (int i = kThreads; i < kLoops; ++i) loops.emplace_back(loop, i);
    {
        std::unique_lock lock(mutex);
        EXPECT_TRUE(changed.wait_for(lock, test_support::kPatience, [&] { return busy >= kLoops - kThreads - kQueue; }))
            << busy << " refused while the password threads were held";
        EXPECT_EQ(busy, kLoops - kThreads - kQueue);
        EXPECT_EQ(limited + refused + unexpected, 0);
    }
    platform::HttpConnection probe(address, test_support::kPatience);
    for (int i = 0; i < 20; ++i) {
        std::string error;
        auto reply = probe.Post(protocol::PathOf(op::kServerTime), "{}", "", error);
        EXPECT_EQ(reply ? reply->status : 0, 200) << error;
        if (!reply) break;
    }
    checks.Release();
    for (auto& t : loops) t.join();

    // Each id gets the checks that can fail before it locks and no more: the tries beyond them wait for their
    // outcome and are then refused by the lock without a check.
    const int checked = static_cast<int>(checks.Verified().size());
    EXPECT_EQ(checked, static_cast<int>(ids.size()) * (kFreeFailures + 1));
    EXPECT_EQ(refused, checked);
    EXPECT_EQ(limited, kLoops * kAnswersPerLoop - checked);
    EXPECT_EQ(unexpected, 0);
}
