#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/backend/http_connection.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/json_body.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"
#include "tests/support/backend_service_fixture.hpp"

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
