#include "server/idempotency.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/backend_client.hpp"
#include "platform/backend/http_connection.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/json_body.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"
#include "server/store/database.hpp"
#include "server/store/store.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/test_database.hpp"

using nlohmann::json;
using test_support::BackendService;
namespace op = protocol::op;

namespace {

class IdempotencyTest : public ::testing::Test {
protected:
    server::ManualClock clock{std::chrono::system_clock::time_point(std::chrono::seconds(1700000000))};
    BackendService backend{Options()};
    test_support::TestAccount alice = backend.Player("alice", "Alice");
    test_support::TestAccount bob = backend.Player("bob", "Bob");

    test_support::BackendServiceOptions Options() {
        test_support::BackendServiceOptions options;
        options.clock = &clock;
        return options;
    }
    test_support::TestReply Keyed(const json& body, const std::string& key, const test_support::TestAccount& who) {
        platform::HttpConnection connection(*platform::ServiceAddress::Parse(backend.url()));
        std::string error;
        auto reply = connection.Post(protocol::PathOf(op::kTableInsert), body.dump(), who.accessToken, error, key);
        test_support::TestReply out;
        if (!reply) {
            ADD_FAILURE() << error;
            return out;
        }
        out.status = reply->status;
        out.body = protocol::ParseBody(reply->body).value;
        return out;
    }
    std::size_t Rows(const test_support::TestAccount& who) {
        return backend.Post(op::kTableMine, {{"table", "account_purchase"}, {"limit", 100}}, who.accessToken)
            .body["rows"]
            .size();
    }
    static json Purchase(const std::string& product) {
        return {{"table", "account_purchase"}, {"columns", {{"ProductId", product}}}};
    }
};

}  // namespace

TEST_F(IdempotencyTest, ARepeatedKeyIsAnsweredAsTheFirstTimeWithoutActingAgain) {
    auto first = Keyed(Purchase("gem_100"), "key-1", alice);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    auto again = Keyed(Purchase("gem_100"), "key-1", alice);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body) << "the kept answer names the row written the first time";
    EXPECT_EQ(Rows(alice), 1u);

    // A day later the key is still known.
    clock.Advance(std::chrono::hours(24));
    EXPECT_EQ(Keyed(Purchase("gem_100"), "key-1", alice).body, first.body);
    EXPECT_EQ(Rows(alice), 1u);
}

TEST_F(IdempotencyTest, KeysAreRefusedWhenReusedForAnotherRequestOrMalformed) {
    ASSERT_EQ(Keyed(Purchase("gem_100"), "key-2", alice).status, 200);
    struct Case {
        const char* what;
        json body;
        std::string key;
        int status;
        std::string_view errorCode;
    };
    const Case cases[] = {
        {"same key, other body", Purchase("gem_500"), "key-2", 422, protocol::error::kIdempotencyKeyReused},
        {"a key with a space", Purchase("gem_500"), "key 2", 400, protocol::error::kBadParameter},
        {"a key too long", Purchase("gem_500"), std::string(65, 'k'), 400, protocol::error::kBadParameter},
    };
    for (const Case& c : cases) {
        auto reply = Keyed(c.body, c.key, alice);
        EXPECT_EQ(reply.status, c.status) << c.what;
        EXPECT_EQ(reply.errorCode(), c.errorCode) << c.what;
    }
    EXPECT_EQ(Rows(alice), 1u);
}

TEST_F(IdempotencyTest, KeysBelongToOneAccountAndAreForgottenAfterTwoDays) {
    ASSERT_EQ(Keyed(Purchase("gem_100"), "shared", alice).status, 200);
    ASSERT_EQ(Keyed(Purchase("gem_100"), "shared", bob).status, 200);
    EXPECT_EQ(Rows(alice), 1u);
    EXPECT_EQ(Rows(bob), 1u);

    clock.Advance(std::chrono::hours(72));
    alice = backend.SignIn("alice", "password1");
    ASSERT_EQ(Keyed(Purchase("gem_100"), "shared", alice).status, 200);
    EXPECT_EQ(Rows(alice), 2u);
}

TEST_F(IdempotencyTest, ARefusedTransactionLeavesNoneOfItsWritesAndItsRefusalIsKept) {
    // The insert goes through, then the update finds no row and refuses: the insert is undone with it.
    const json body = {{"actions",
                        {{{"action", "insert"}, {"table", "account_purchase"}, {"columns", {{"ProductId", "gem_100"}}}},
                         {{"action", "update"},
                          {"table", "account_purchase"},
                          {"inDate", "no-such-row"},
                          {"columns", {{"ProductId", "gem_500"}}}}}}};
    auto send = [&] {
        platform::HttpConnection connection(*platform::ServiceAddress::Parse(backend.url()));
        std::string error;
        auto reply =
            connection.Post(protocol::PathOf(op::kTableTransaction), body.dump(), alice.accessToken, error, "tx-1");
        EXPECT_TRUE(reply) << error;
        return reply ? reply->status : 0;
    };
    EXPECT_EQ(send(), 404);
    EXPECT_EQ(Rows(alice), 0u);
    EXPECT_EQ(send(), 404) << "the resend is answered with the kept refusal";
    EXPECT_EQ(Rows(alice), 0u);
    // The key is taken: another request with it is refused as a reuse, not run.
    EXPECT_EQ(Keyed(Purchase("gem_100"), "tx-1", alice).status, 422);
    EXPECT_EQ(Rows(alice), 0u);
}

TEST(IdempotencyKeysTable, KeysKeptInTheEarlierLayoutAreStillKnownAfterTheMove) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    const int64_t day = server::UnixSeconds(now) / 86400;
    store.Migrate(
        "CREATE TABLE idempotency_keys(day INTEGER NOT NULL, account INTEGER NOT NULL, key TEXT NOT NULL, "
        "fingerprint INTEGER NOT NULL, status INTEGER NOT NULL, answer TEXT NOT NULL, "
        "PRIMARY KEY(day, account, key)) WITHOUT ROWID");
    store.Write([&](server::db::Connection& db) {
        db.Cached("INSERT INTO idempotency_keys VALUES(?, 7, 'old-key', 42, 200, '{\"inDate\":\"x\"}')")
            ->Bind(1, day)
            .Run();
    });
    server::IdempotencyKeys keys(store);
    auto kept = store.Read([&](server::db::Connection& db) { return keys.Find(db, 7, "old-key", now); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->fingerprint, 42);
    EXPECT_EQ(kept->answer.status, 200);
    EXPECT_EQ(kept->answer.body, (json{{"inDate", "x"}}));
    EXPECT_FALSE(store.Read([&](server::db::Connection& db) { return keys.Find(db, 8, "old-key", now); }))
        << "still the account's own";
    // A second start finds nothing more to move.
    server::IdempotencyKeys again(store);
    EXPECT_TRUE(store.Read([&](server::db::Connection& db) { return again.Find(db, 7, "old-key", now); }));
}

TEST(IdempotencyKeysFormat, AClientsKeysAreValidAndSortInTheOrderTheyWereMade) {
    platform::BackendClient first;
    platform::BackendClient second;
    std::vector<std::string> made;
    for (int i = 0; i < 20; ++i) {
        made.push_back((i % 2 ? second : first).NewIdempotencyKey(op::kTableInsert));
        std::this_thread::sleep_for(std::chrono::microseconds(5));
    }
    for (const auto& key : made) EXPECT_TRUE(server::IdempotencyKeys::IsValidKey(key)) << key;
    EXPECT_TRUE(std::is_sorted(made.begin(), made.end())) << "the keys of two clients, made in turn";
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size());
}
