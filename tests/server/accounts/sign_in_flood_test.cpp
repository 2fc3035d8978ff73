#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/backend/http_connection.hpp"
#include "protocol/operations.hpp"
#include "tests/support/backend_service_fixture.hpp"

using nlohmann::json;
using test_support::BackendService;
using test_support::BackendServiceOptions;
namespace op = protocol::op;
using namespace std::chrono_literals;

// Wrong passwords from many loops at once must not hold up anybody else's calls. The bound is far above what the
// service does (p99 within 20 ms, measured in bench/backend_signin_flood.cpp with loops that never pause) so that a
// busy machine does not make it fail, and far below the second and more that such a flood cost while hashes ran
// on the I/O threads. The loops pause a few milliseconds between tries (still thousands of tries a second) so that
// they do not starve a shared machine of CPU themselves.
TEST(SignInFlood, PublicCallsKeepTheirLatencyWhileWrongPasswordsPourIn) {
    constexpr int kLoops = 32;
    constexpr auto kFlood = 1500ms;
    constexpr auto kP99Bound = 500ms;
    BackendServiceOptions options;
    options.configure = [](server::ServiceSettings& s) { s.passwordCost = server::PasswordCost::Interactive; };
    BackendService backend(options);
    const std::vector<std::string> ids = {"target0", "target1", "target2", "target3"};
    for (const auto& id : ids) backend.SignUp(id, "password1");
    auto address = *platform::ServiceAddress::Parse(backend.url());

    std::atomic<bool> stop{false};
    std::atomic<int> limited{0}, refused{0}, unexpected{0}, attempts{0};
    std::vector<std::thread> loops;
    for (int i = 0; i < kLoops; ++i) {
        loops.emplace_back([&, i] {
            platform::HttpConnection connection(address, 20s);
            const std::string body = json{{"id", ids[i % ids.size()]}, {"password", "wrong-pass"}}.dump();
            while (!stop) {
                std::string error;
                auto reply = connection.Post(protocol::PathOf(op::kSignIn), body, "", error);
                ++attempts;
                int status = reply ? reply->status : 0;
                if (status == 429) {
                    ++limited;
                } else if (status == 401) {
                    ++refused;
                } else if (status != 503) {
                    ++unexpected;
                }
                std::this_thread::sleep_for(5ms);
            }
        });
    }

    platform::HttpConnection probe(address, 20s);
    std::vector<std::chrono::steady_clock::duration> latencies;
    auto end = std::chrono::steady_clock::now() + kFlood;
    while (std::chrono::steady_clock::now() < end) {
        std::string error;
        auto start = std::chrono::steady_clock::now();
        auto reply = probe.Post(protocol::PathOf(op::kServerTime), "{}", "", error);
        latencies.push_back(std::chrono::steady_clock::now() - start);
        EXPECT_TRUE(reply && reply->status == 200) << error;
        std::this_thread::sleep_for(5ms);
    }
    stop = true;
    for (auto& t : loops) t.join();

    ASSERT_GE(latencies.size(), 50u);
    std::sort(latencies.begin(), latencies.end());
    auto p99 = latencies[latencies.size() * 99 / 100];
    auto ms = [](auto d) { return std::chrono::duration<double, std::milli>(d).count(); };
    std::cout << "server.time during the flood: p50 " << ms(latencies[latencies.size() / 2]) << " ms, p99 " << ms(p99)
              << " ms; " << attempts << " sign-ins: " << limited << " answered 429, " << refused << " 401" << std::endl;
    EXPECT_LE(p99, kP99Bound) << "p99 " << ms(p99) << " ms";
    EXPECT_EQ(unexpected.load(), 0);
    // Few tries get a password check: those beyond the checks under way wait for them (a loop's next try with
    // them, so the flood slows down) and are refused by the lock that follows without one.
    EXPECT_GT(limited.load(), 0);
    EXPECT_LE(refused.load(), 100);
}
