/*
 * Sends keyed requests to a running backend service and checks that a repeat under the same
 * Idempotency-Key gets the first answer without acting twice. The fixture's tests go over HTTP and
 * then look at both sides of each call: the rows it wrote and what the service's store holds in
 * kept_answers. The later tests leave HTTP out and drive server::IdempotencyKeys on a test
 * database, where an account's share is taken with Hold before the write that calls Keep. Time
 * comes from a manual clock or a fixed time point, both at 1700000000, so expiry is reached by
 * arithmetic on whole days and not by waiting. Where threads meet, latches and the clearing's
 * observer set the order of steps.
 */
#include "server/idempotency.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <latch>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "platform/backend/backend_client.hpp"
#include "platform/backend/http_connection.hpp"
#include "protocol/error_codes.hpp"
#include "protocol/json_body.hpp"
#include "protocol/operations.hpp"
#include "server/clock.hpp"
#include "server/store/database.hpp"
#include "server/store/store.hpp"
#include "tests/support/backend_service_fixture.hpp"
#include "tests/support/queued_writes.hpp"
#include "tests/support/test_database.hpp"

using nlohmann::json;
using test_support::BackendService;
namespace op = protocol::op;

namespace {

// The members are built in the order they are declared: Options() hands out the address of the
// clock, so the clock comes before the backend, and the backend must be up before it can make the
// two players.
class IdempotencyTest : public ::testing::Test {
protected:
    // 1700000000 falls in day 19675 (divided by 86400), 80000 seconds into it. The tests move on
    // by whole days, so a key made now belongs to day 19675, and 24 hours later it is yesterday's
    // key.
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
        return KeyedCall(op::kTableInsert, body, key, who.accessToken);
    }
    // Opens a connection of its own for each call, so several threads can call this at once
    // without sharing one. An empty token stands for a call without a session.
    test_support::TestReply KeyedCall(std::string_view operation, const json& body, const std::string& key,
                                      const std::string& token) {
        platform::HttpConnection connection(*platform::ServiceAddress::Parse(backend.url()));
        std::string error;
        auto reply = connection.Post(protocol::PathOf(operation), body.dump(), token, error, key);
        test_support::TestReply out;
        if (!reply) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded here and the caller gets a reply that was never filled in.
            ADD_FAILURE() << error;
            return out;
        }
        out.status = reply->status;
        out.body = protocol::ParseBody(reply->body).value;
        return out;
    }
    // Kept answers in the store, and a number of a column of theirs summed (or the rows that match a condition).
    int64_t KeptCount(std::string_view where = "1 = 1") {
        // The condition becomes part of the SQL text and is not bound as a value, so callers pass
        // a complete condition such as LENGTH(answer) > 1000. With the default 1 = 1 every kept
        // answer counts, whichever account it belongs to.
        const std::string sql = "SELECT COUNT(*) FROM kept_answers WHERE " + std::string(where);
        return backend.service().store().Read([&](server::db::Connection& db) {
            auto q = db.Cached(sql);
            // -1 stands for a query that gave no row. No real count can equal it, so an
            // expectation of 0 does not pass by mistake.
            return q->Step() ? q->Int64(0) : -1;
        });
    }
    // Counts the player's purchases through the service's own read call, not in the table. The
    // limit of 100 is also the highest count this can give.
    std::size_t Rows(const test_support::TestAccount& who) {
        return backend.Post(op::kTableMine, {{"table", "account_purchase"}, {"limit", 100}}, who.accessToken)
            .body["rows"]
            .size();
    }
    // A game log sent to `service` with an Idempotency-Key (a write that answers little and holds no row limit).
    static test_support::TestReply KeyedLog(BackendService& service, const std::string& key,
                                            const test_support::TestAccount& who) {
        platform::HttpConnection connection(*platform::ServiceAddress::Parse(service.url()));
        std::string error;
        // The key is also the logged data: two keys make two different bodies, while a resend of
        // one key repeats its body exactly and so is not taken for another request under a used
        // key.
        const json body = {{"logType", "GachaEnd"}, {"fields", {{"Data", key}}}};
        auto reply = connection.Post(protocol::PathOf(op::kGameLogInsert), body.dump(), who.accessToken, error, key);
        EXPECT_TRUE(reply) << error;
        test_support::TestReply out;
        if (reply) out = {reply->status, protocol::ParseBody(reply->body).value};
        return out;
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
    // 24 hours on, the clock is in day 19676 and the key is of day 19675. Keys of the day before
    // are still looked up, so no second row is written.
    EXPECT_EQ(Keyed(Purchase("gem_100"), "key-1", alice).body, first.body);
    EXPECT_EQ(Rows(alice), 1u);
}

TEST_F(IdempotencyTest, AResendAnsweredFromItsKeptAnswerLogsNoError) {
    auto first = Keyed(Purchase("gem_100"), "resent", alice);
    ASSERT_EQ(first.status, 200) << first.body.dump();
    // The capture starts after the first request, so the check at the end covers the resends
    // alone.
    engine::LogCapture log;
    auto again = Keyed(Purchase("gem_100"), "resent", alice);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    // Copies sent at once, of a key answered before and of a new one.
    {
        constexpr int kCopies = 6;
        // Each sender waits at the latch until all six have arrived, which makes the copies
        // overlap instead of running one after another.
        std::latch start(kCopies);
        std::vector<std::thread> senders;
        std::vector<test_support::TestReply> replies(kCopies);
        for (int i = 0; i < kCopies; ++i) {
            senders.emplace_back([&, i] {
                start.arrive_and_wait();
                // Odd senders share a new key, even ones reuse the key that was answered for
                // gem_100 but now ask for gem_500. Each thread writes to its own element of a
                // vector sized beforehand, so the replies need no lock.
                replies[static_cast<std::size_t>(i)] =
                    Keyed(Purchase("gem_500"), i % 2 ? "resent-at-once" : "resent", alice);
            });
        }
        for (auto& t : senders) t.join();
        for (int i = 0; i < kCopies; ++i) {
            const auto& reply = replies[static_cast<std::size_t>(i)];
            // The first key came with another body: refused as such, every time.
            EXPECT_EQ(reply.status, i % 2 ? 200 : 422) << i << " " << reply.body.dump();
        }
    }
    // Two rows: the gem_100 of the first request, and one gem_500 for the three copies that shared
    // the new key. The three refused copies add nothing.
    EXPECT_EQ(Rows(alice), 2u);
    for (const auto& line : log.Lines()) {
        EXPECT_LT(line.level, engine::LogLevel::Warning) << line.message;
    }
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
    // Each case asks for gem_500 while the only accepted request was for gem_100, so a refused
    // call that acted all the same would show as a second row below.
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

    // 72 hours move the clock from day 19675 to day 19678, where day 19677 is the oldest still
    // looked up. The same key then counts as new and a second row is written. Alice signs in again
    // first, so that the call carries a session made at the new time.
    clock.Advance(std::chrono::hours(72));
    alice = backend.SignIn("alice", "password1");
    ASSERT_EQ(Keyed(Purchase("gem_100"), "shared", alice).status, 200);
    EXPECT_EQ(Rows(alice), 2u);
}

TEST_F(IdempotencyTest, ARefusedTransactionLeavesNoneOfItsWritesAndKeepsNothing) {
    // The insert goes through, then the update finds no row and refuses: the insert is undone with it.
    const json body = {{"actions",
                        {{{"action", "insert"}, {"table", "account_purchase"}, {"columns", {{"ProductId", "gem_100"}}}},
                         {{"action", "update"},
                          {"table", "account_purchase"},
                          {"inDate", "no-such-row"},
                          {"columns", {{"ProductId", "gem_500"}}}}}}};
    // Both sends carry the same key and body. A kept 404 and a fresh one would look alike from
    // here, so the count of kept answers is what tells them apart.
    auto send = [&] { return KeyedCall(op::kTableTransaction, body, "tx-1", alice.accessToken).status; };
    EXPECT_EQ(send(), 404);
    EXPECT_EQ(Rows(alice), 0u);
    EXPECT_EQ(send(), 404) << "the resend is refused again on its own";
    EXPECT_EQ(Rows(alice), 0u);
    EXPECT_EQ(KeptCount(), 0);
    // The key is free: a request with it now acts, once.
    ASSERT_EQ(Keyed(Purchase("gem_100"), "tx-1", alice).status, 200);
    EXPECT_EQ(Keyed(Purchase("gem_100"), "tx-1", alice).status, 200);
    EXPECT_EQ(Rows(alice), 1u);
}

TEST_F(IdempotencyTest, KeysOfPublicCallsReadsAndRefusedCallsAreNeverKept) {
    // One MiB of data goes up under a key. Should the later read of it be kept by mistake, its
    // answer would be far over the 1000 characters that the LENGTH condition looks for.
    const std::string big(1024 * 1024, 'x');
    ASSERT_EQ(KeyedCall(op::kCloudSave, {{"name", "GPGSGameSave"}, {"data", big}}, "save-1", alice.accessToken).status,
              200);
    ASSERT_EQ(KeptCount(), 1) << "the save's own short answer";
    struct Case {
        const char* what;
        std::string_view operation;
        json body;
        std::string token;
        int status;
    };
    const Case cases[] = {
        {"the server time, without a session", op::kServerTime, json::object(), "", 200},
        {"a refresh with a made-up token", op::kRefreshToken, {{"refresh_token", "garbage"}}, "", 401},
        {"a sign-in with a wrong password", op::kSignIn, {{"id", "bob"}, {"password", "wrong-one"}}, "", 401},
        {"a read of the big save", op::kCloudLoad, {{"name", "GPGSGameSave"}}, alice.accessToken, 200},
        {"a read of rows", op::kTableMine, {{"table", "account_purchase"}}, alice.accessToken, 200},
        {"an insert into an unknown table",
         op::kTableInsert,
         {{"table", "no_such_table"}, {"columns", json::object()}},
         alice.accessToken,
         404},
        {"a call with a bad session token", op::kTableInsert, Purchase("gem_100"), "not-a-token", 401},
    };
    // The first case sends k-0 twice, the second k-1 and then k-0, and so on up to k-6. Had one of
    // alice's calls been kept under k-0, her next case with another body would be refused as a
    // reused key and not give its own status.
    int n = 0;
    for (const Case& c : cases) {
        // Each twice, with a new key and with the first one again.
        for (const std::string& key : {"k-" + std::to_string(n++), std::string("k-0")}) {
            EXPECT_EQ(KeyedCall(c.operation, c.body, key, c.token).status, c.status) << c.what;
        }
    }
    EXPECT_EQ(KeptCount(), 1);
    EXPECT_EQ(KeptCount("LENGTH(answer) > 1000"), 0);
    EXPECT_EQ(Rows(alice), 0u);
}

TEST_F(IdempotencyTest, ARefreshTokenIsSpentOnceWhateverKeyItComesWith) {
    const json body = {{"refresh_token", alice.refreshToken}};
    auto first = KeyedCall(op::kRefreshToken, body, "refresh-1", "");
    ASSERT_EQ(first.status, 200) << first.body.dump();
    const std::string access = first.body.value("access_token", "");
    const std::string refresh = first.body.value("refresh_token", "");
    ASSERT_FALSE(refresh.empty());
    auto again = KeyedCall(op::kRefreshToken, body, "refresh-1", "");
    EXPECT_EQ(again.status, 401) << "no kept answer hands the new tokens out again";
    EXPECT_EQ(again.body.value("access_token", ""), "");
    EXPECT_EQ(KeptCount(), 0);
    // Looks for the tokens as text anywhere inside a kept answer, since a grant stored there would
    // leave them readable in the database.
    for (const std::string& secret : {access, refresh}) {
        EXPECT_EQ(KeptCount("answer LIKE '%" + secret + "%'"), 0);
    }
    // Copies sent at once: one of them gets the grant.
    std::vector<std::thread> senders;
    std::atomic<int> granted{0};
    for (int i = 0; i < 6; ++i) {
        senders.emplace_back([&, i] {
            // Every copy has a key of its own, so the keys cannot be what limits the grants to
            // one. It has to be the spending of the token itself.
            auto reply = KeyedCall(op::kRefreshToken, {{"refresh_token", refresh}}, "race-" + std::to_string(i), "");
            if (reply.status == 200) ++granted;
        });
    }
    for (auto& t : senders) t.join();
    EXPECT_EQ(granted.load(), 1);
}

TEST_F(IdempotencyTest, AnAccountHoldsABoundedNumberOfKeptAnswers) {
    // A second service beside the fixture's, with its own players and a lower bound. It takes its
    // options from the fixture and so runs on the same manual clock, which is why advancing that
    // clock expires its keys too.
    test_support::BackendServiceOptions options = Options();
    options.configure = [](server::ServiceSettings& s) { s.keptAnswersPerAccount = 5; };
    BackendService bounded(options);
    auto carol = bounded.Player("carol", "Carol");
    auto dave = bounded.Player("dave", "Dave");
    auto log = [&](const std::string& key, const test_support::TestAccount& who) {
        return KeyedLog(bounded, key, who);
    };
    // Counts the game logs in the table itself, which shows whether a call acted whatever it
    // answered.
    auto logs = [&](const test_support::TestAccount& who) {
        return bounded.service().store().Read([&](server::db::Connection& db) {
            auto q = db.Cached("SELECT COUNT(*) FROM feature_game_logs WHERE account = ?1");
            q->Bind(1, std::string_view(who.key));
            return q->Step() ? q->Int64(0) : -1;
        });
    };
    // The fifth key fills the bound of 5. The sixth is refused before it acts, while log-0 needs
    // no new place because its answer is already kept.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(log("log-" + std::to_string(i), carol).status, 200) << i;
    auto refused = log("log-5", carol);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.errorCode(), protocol::error::kTooManyRequests);
    EXPECT_NE(refused.message().find("Idempotency-Key"), std::string::npos) << refused.message();
    EXPECT_EQ(logs(carol), 5) << "the refused call did not act";
    EXPECT_EQ(log("log-0", carol).status, 200) << "a resend is still answered from its kept answer";
    EXPECT_EQ(logs(carol), 5);
    EXPECT_EQ(log("log-0", dave).status, 200) << "the bound is each account's own";
    // Two days later the old keys have expired and new ones are kept again.
    clock.Advance(std::chrono::hours(48));
    carol = bounded.SignIn("carol", "password1");
    EXPECT_EQ(log("log-6", carol).status, 200);
    // The five logs from before are still there and log-6 is the sixth. Expiry takes the kept
    // answers away, not the rows that their calls wrote.
    EXPECT_EQ(logs(carol), 6);
}

// The total has to be exactly 300. More would mean that threads passed the check together before
// either was counted; fewer would mean that places set aside were never used.
TEST_F(IdempotencyTest, TheBoundHoldsForOneAccountsCallsFromManyThreadsAtOnce) {
    constexpr int kBound = 300;
    constexpr int kThreads = 10;
    test_support::BackendServiceOptions options = Options();
    options.configure = [](server::ServiceSettings& s) { s.keptAnswersPerAccount = kBound; };
    BackendService bounded(options);
    auto carol = bounded.Player("carol", "Carol");
    std::atomic<int> accepted{0};
    // Each thread sends keys of its own until it is refused; all begin together.
    auto sendUntilRefused = [&](const std::string& prefix) {
        // There is no upper limit on the loop: it ends at the first 429 or at an unexpected
        // status. The prefix keeps the threads' keys apart, as in t3-0, t3-1, so each accepted
        // call is a new key and takes one place.
        for (int k = 0;; ++k) {
            const auto reply = KeyedLog(bounded, prefix + "-" + std::to_string(k), carol);
            if (reply.status == 429) return;
            if (reply.status != 200) {
                ADD_FAILURE() << reply.status << " " << reply.body.dump();
                return;
            }
            ++accepted;
        }
    };
    {
        std::latch start(kThreads);
        std::vector<std::thread> senders;
        for (int i = 0; i < kThreads; ++i) {
            senders.emplace_back([&, i] {
                start.arrive_and_wait();
                sendUntilRefused("t" + std::to_string(i));
            });
        }
        for (auto& t : senders) t.join();
    }
    // What this instance still held of the bound when its last thread was refused goes now, one call at a time.
    sendUntilRefused("after");
    const int64_t kept = bounded.service().store().Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT COUNT(*) FROM kept_answers");
        return q->Step() ? q->Int64(0) : -1;
    });
    EXPECT_EQ(kept, kBound);
    // Equal to the count in the table, so each accepted call left one kept answer and no refused
    // call left any.
    EXPECT_EQ(accepted.load(), kBound);
}

TEST_F(IdempotencyTest, AnAccountsKeptAnswersAreBoundedInBytes) {
    test_support::BackendServiceOptions options = Options();
    // At some 60 bytes an answer, about six fit into 400 bytes. The expected range of 2 to 19
    // leaves room for the exact size to change, while the 50 tries below are more than enough to
    // reach the bound.
    options.configure = [](server::ServiceSettings& s) { s.keptAnswerBytesPerAccount = 400; };
    BackendService bounded(options);
    auto carol = bounded.Player("carol", "Carol");
    int accepted = 0;
    int status = 200;
    for (int i = 0; i < 50 && status == 200; ++i) {
        // Posts by hand because KeyedCall goes to the fixture's backend and not to this bounded
        // one.
        platform::HttpConnection connection(*platform::ServiceAddress::Parse(bounded.url()));
        std::string error;
        auto reply = connection.Post(protocol::PathOf(op::kTableInsert), Purchase("gem_100").dump(), carol.accessToken,
                                     error, "insert-" + std::to_string(i));
        ASSERT_TRUE(reply) << error;
        status = reply->status;
        if (status == 200) ++accepted;
    }
    EXPECT_EQ(status, 429);
    EXPECT_GT(accepted, 1);
    EXPECT_LT(accepted, 20) << "each answer takes its key and a row id, some 60 bytes";
    auto rows = bounded.Post(op::kTableMine, {{"table", "account_purchase"}, {"limit", 100}}, carol.accessToken);
    EXPECT_EQ(rows.body["rows"].size(), static_cast<std::size_t>(accepted));
}

TEST(IdempotencyKeysTable, KeysKeptInTheEarlierLayoutAreStillKnownAfterTheMove) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    const int64_t day = server::UnixSeconds(now) / 86400;
    // The table must exist and hold its row before IdempotencyKeys is constructed, since the
    // constructor is what moves the earlier layout's rows.
    store.Migrate(
        "CREATE TABLE idempotency_keys(day INTEGER NOT NULL, account INTEGER NOT NULL, key TEXT NOT NULL, "
        "fingerprint INTEGER NOT NULL, status INTEGER NOT NULL, answer TEXT NOT NULL, "
        "PRIMARY KEY(day, account, key)) WITHOUT ROWID");
    store.Write([&](server::db::Connection& db) {
        // The day is bound and not written out because Find looks only at recent days: 1700000000
        // / 86400 gives 19675, the same day as the time passed to Find below.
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
        // The two clients take turns, and the pause puts at least five microseconds between one
        // key and the next. The order is thereby checked across clients and not just within one.
        std::this_thread::sleep_for(std::chrono::microseconds(5));
    }
    for (const auto& key : made) EXPECT_TRUE(server::IdempotencyKeys::IsValidKey(key)) << key;
    EXPECT_TRUE(std::is_sorted(made.begin(), made.end())) << "the keys of two clients, made in turn";
    // is_sorted accepts equal neighbours, so a set is needed to show that no key was made twice.
    EXPECT_EQ(std::set<std::string>(made.begin(), made.end()).size(), made.size());
}

namespace {

// A store with kept answers of one old day, written straight into the table.
struct ExpiredKeys {
    // Destroyed in reverse order: the keys, which clear on a thread of their own, go before the
    // store they write to, and the store before its database.
    test_support::TestDatabase temp;
    server::Store store{temp.location()};
    server::IdempotencyKeys keys{store};
    const server::TimePoint now = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
    const int64_t today = server::UnixSeconds(now) / 86400;

    // Writes around Keep, so no clearing is set off and a keys object that is already open has not
    // counted these rows. All belong to account 7, with keys such as 19672-1000000; starting at
    // 1000000 gives the numbers one width.
    void Fill(int64_t day, int count) {
        store.Write([&](server::db::Connection& db) {
            auto q = db.Cached(
                "INSERT INTO kept_answers(day, key, account, fingerprint, status, answer) "
                "VALUES(?1, ?2, 7, 1, 200, '{}')");
            for (int i = 0; i < count; ++i) {
                const std::string key = std::to_string(day) + "-" + std::to_string(1000000 + i);
                q->Reset();
                q->Bind(1, day).Bind(2, std::string_view(key));
                q->Run();
            }
        });
    }
    // Runs on the caller's connection, so inside a write it sees that write's own uncommitted
    // changes. The overload below opens a read of its own and is for use outside a write.
    int64_t Count(server::db::Connection& db, int64_t beforeDay) {
        auto q = db.Cached("SELECT COUNT(*) FROM kept_answers WHERE day < ?1");
        q->Bind(1, beforeDay);
        return q->Step() ? q->Int64(0) : -1;
    }
    int64_t Count(int64_t beforeDay) {
        return store.Read([&](server::db::Connection& db) { return Count(db, beforeDay); });
    }
};

}  // namespace

TEST(IdempotencyKeysClearing, TheFirstKeyOfADayLeavesTheClearingOutsideItsWrite) {
    ExpiredKeys world;
    world.Fill(world.today - 3, 2000);
    std::latch over(1);
    // Set before the first Keep, because that call sets the clearing off and a later observer
    // could miss the step it waits for.
    world.keys.SetClearingObserver([&](server::IdempotencyKeys::ClearingStep step, int64_t) {
        if (step == server::IdempotencyKeys::ClearingStep::kOver) over.count_down();
    });
    world.keys.Hold(8, world.now);
    const int64_t inside = world.store.Write([&](server::db::Connection& db) {
        world.keys.Keep(db, 8, "new-key", 1, protocol::Answer::Success(), world.now);
        return world.Count(db, world.today - 1);
    });
    EXPECT_EQ(inside, 2000) << "the write that kept the new key deleted nothing";
    // The clearing thread takes them away afterwards.
    over.wait();
    EXPECT_EQ(world.Count(world.today - 1), 0);
    EXPECT_TRUE(
        world.store.Read([&](server::db::Connection& db) { return world.keys.Find(db, 8, "new-key", world.now); }));
}

TEST(IdempotencyKeysClearing, ExpiredKeysGoInSmallBatchesAndTheLiveOnesStay) {
    ExpiredKeys world;
    // Three full batches and 17 keys over, so at least a fourth transaction is needed to take them
    // all.
    const int expired = 3 * server::IdempotencyKeys::kClearBatch + 17;
    world.Fill(world.today - 2, expired);
    world.Fill(world.today - 1, 40);
    world.Fill(world.today, 30);
    const uint64_t commits = world.store.Commits();
    // The given day itself is kept: rows of today - 2 go, the 40 of today - 1 stay, and with
    // today's 30 that leaves 70.
    EXPECT_EQ(world.keys.ClearBefore(world.today - 1), expired);
    EXPECT_GE(world.store.Commits() - commits, 4u) << "one transaction per batch";
    EXPECT_EQ(world.Count(world.today - 1), 0);
    EXPECT_EQ(world.Count(world.today + 1), 70) << "yesterday's and today's keys are still looked up";
}

// Keyed writes go on while the expired keys are cleared (the first of the day set it off): some queue behind a
// batch of the clearing and commit with it, one commits after the last batch but before the clearing has counted
// that batch out. Every one of them is kept, the clearing takes every expired key and nothing of yesterday's or
// today's, and once the clearing is over the count of kept answers is what the table holds.
TEST(IdempotencyKeysClearing, WritesBesideTheClearingAreAllKeptAndCounted) {
    ExpiredKeys world;
    // Five full batches and then one of 3 keys. A batch smaller than kClearBatch is how the
    // observer recognises the last one.
    const int expired = 5 * server::IdempotencyKeys::kClearBatch + 3;
    world.Fill(world.today - 2, expired);
    world.Fill(world.today - 1, 40);
    // Counting starts from what the table holds when the keys are opened.
    server::IdempotencyKeys keys(world.store);
    EXPECT_EQ(keys.Count(), expired + 40);

    constexpr int kBeside = 6;
    test_support::QueuedWrites queued(world.store);
    std::latch firstBatchHeld(1), lastBatchCommitted(1), wroteAfterIt(1), over(1);
    bool heldOne = false;
    keys.SetClearingObserver([&](server::IdempotencyKeys::ClearingStep step, int64_t batchKeys) {
        using Step = server::IdempotencyKeys::ClearingStep;
        // std::exchange gives the old value and sets the flag in one step, so only the first
        // deleted batch is held and later ones pass straight through.
        if (step == Step::kBatchDeleted && !std::exchange(heldOne, true)) {
            // The first batch waits inside its write for the writes beside it, so that they commit with it. On
            // PostgreSQL writes do not queue behind one another: they run beside the held batch in their own
            // transactions, whatever their order.
            firstBatchHeld.count_down();
            if (world.store.dialect() == server::db::Dialect::SQLite) queued.WaitFor(kBeside);
        } else if (step == Step::kBatchCommitted && batchKeys < server::IdempotencyKeys::kClearBatch) {
            // The last batch is committed (the table no longer holds what it took) but not counted out yet.
            lastBatchCommitted.count_down();
            // Keeps the clearing between its commit and its count until the test has written
            // live-after, the moment at which a count taken afresh from the table could include
            // that key twice or lose it.
            wroteAfterIt.wait();
        } else if (step == Step::kOver) {
            over.count_down();
        }
    });
    auto keep = [&](int64_t account, const std::string& key) {
        // Hold comes before the write and not inside it, as taking a share can need a write of its
        // own.
        keys.Hold(account, world.now);
        world.store.Write([&](server::db::Connection& db) {
            keys.Keep(db, account, key, 1, protocol::Answer::Success(), world.now);
        });
    };
    // Each writer beside the clearing keeps a key of an account of its own whose share it holds already, so that
    // its keyed write is its only write.
    std::vector<std::thread> beside;
    for (int w = 0; w < kBeside; ++w) {
        // Done here, before any clearing has begun: the share stays with this object after
        // Release, so the Hold in the thread finds it there and the number of queued writes comes
        // to exactly kBeside.
        keys.Hold(100 + w, world.now);
        keys.Release(100 + w, world.now);
        beside.emplace_back([&, w] {
            firstBatchHeld.wait();
            keep(100 + w, "beside-" + std::to_string(w));
        });
    }
    // The first key of the day sets the clearing off.
    keep(9, "live-first");
    for (auto& t : beside) t.join();
    lastBatchCommitted.wait();
    // Read while the clearing still waits in the observer, so it shows the table after the last
    // commit but before that batch is counted out.
    const int64_t expiredSeen = world.Count(world.today - 1);
    keep(9, "live-after");
    wroteAfterIt.count_down();
    over.wait();
    // Six keys from the writers beside the clearing, plus live-first and live-after.
    const int written = kBeside + 2;

    EXPECT_EQ(expiredSeen, 0) << "the last batch was committed";
    EXPECT_EQ(world.Count(world.today - 1), 0);
    EXPECT_EQ(world.Count(world.today), 40) << "yesterday's keys are still looked up";
    EXPECT_EQ(world.Count(world.today + 1), 40 + written);
    world.store.Read([&](server::db::Connection& db) {
        EXPECT_TRUE(keys.Find(db, 9, "live-first", world.now));
        EXPECT_TRUE(keys.Find(db, 9, "live-after", world.now));
        for (int w = 0; w < kBeside; ++w) {
            EXPECT_TRUE(keys.Find(db, 100 + w, "beside-" + std::to_string(w), world.now)) << w;
        }
    });
    // The count began at all the expired keys plus 40, gained 8 and lost each expired key once: 40
    // + 8 = 48, the same as the table.
    EXPECT_EQ(keys.Count(), 40 + written);
}

// A kept answer whose write is undone is not counted; one forgotten as expired is no longer counted.
TEST(IdempotencyKeysClearing, TheCountLeavesOutUndoneWritesAndForgottenKeys) {
    ExpiredKeys world;
    world.Fill(world.today - 3, 2);
    server::IdempotencyKeys keys(world.store);
    ASSERT_EQ(keys.Count(), 2);
    keys.Hold(8, world.now);
    // Nothing is cleared but what this test forgets.
    keys.Stop();
    // The exception leaves the write after Keep has run, so the whole transaction is undone. The
    // count stays at 2 because a key is counted only once its write has gone through.
    EXPECT_THROW(world.store.Write([&](server::db::Connection& db) {
        keys.Keep(db, 8, "undone", 1, protocol::Answer::Success(), world.now);
        throw std::runtime_error("the call failed after keeping its answer");
    }),
                 std::runtime_error);
    EXPECT_EQ(keys.Count(), 2);
    // Names the first of the two rows from Fill, by its account 7 and its key 19672-1000000. One
    // row is left, both in the count and in the table.
    keys.ForgetExpired(7, std::to_string(world.today - 3) + "-1000000", world.now);
    EXPECT_EQ(keys.Count(), 1);
    EXPECT_EQ(world.Count(world.today + 1), 1);
}
