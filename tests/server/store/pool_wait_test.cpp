// A call that finds every connection of the store's pool taken waits for one within its limit only.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <latch>
#include <string>

#include "server/store/store.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/test_database.hpp"

TEST(StorePoolWait, AReadFindingEveryReaderTakenFailsAsBusyOnceThePoolsLimitPassed) {
    test_support::TestDatabase temp;
    server::Store::Options options;
    options.readConnections = 1;
    options.poolWait = std::chrono::milliseconds(50);
    server::Store store(temp.location(), options);
    // The one reader is held by a read until the test lets it go.
    std::latch holding(1);
    std::latch release(1);
    auto held = std::async(std::launch::async, [&] {
        store.Read([&](server::db::Connection&) {
            holding.count_down();
            release.wait();
        });
    });
    holding.wait();
    auto waiting = std::async(std::launch::async, [&]() -> std::string {
        try {
            store.Read([](server::db::Connection& db) { db.Cached("SELECT 1")->Step(); });
            return "read";
        } catch (const server::db::Error& e) {
            return e.IsBusy() ? std::string("busy: ") + e.what() : std::string("other: ") + e.what();
        }
    });
    const bool answered = waiting.wait_for(test_support::kPatience) == std::future_status::ready;
    release.count_down();
    held.get();
    ASSERT_TRUE(answered);
    const std::string outcome = waiting.get();
    EXPECT_EQ(outcome.rfind("busy: ", 0), 0u) << outcome;
    EXPECT_NE(outcome.find("no read connection"), std::string::npos) << outcome;
}
