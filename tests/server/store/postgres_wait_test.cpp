// A PostgreSQL connection's waits for its server: a server that stops answering, and a row another session holds.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <future>
#include <string>

#include "server/store/postgres.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/test_database.hpp"

namespace {

// What a statement on the connection ends in: "done", or the error's kind and text.
std::string Outcome(server::pg::Connection& db, const std::string& sql) {
    try {
        db.Exec(sql);
        return "done";
    } catch (const server::db::Error& e) {
        return std::string(e.IsLost() ? "lost" : e.IsBusy() ? "busy" : "other") + ": " + e.what();
    }
}

}  // namespace

TEST(PostgresWaits, AStatementTheServerNeverAnswersFailsAsALostConnectionOnceItsLimitPassed) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::pg::Connection db(temp.location(), server::pg::Connection::Mode::Reader, nullptr,
                              {std::chrono::seconds(30), std::chrono::milliseconds(100)});
    auto q = db.Cached("SELECT pg_backend_pid()");
    ASSERT_TRUE(q->Step());
    const auto backend = static_cast<pid_t>(q->Int64(0));
    q->Reset();
    // The server's process for this connection stops; the statement's answer never comes.
    ::kill(backend, SIGSTOP);
    auto waited = std::async(std::launch::async, [&] { return Outcome(db, "SELECT 1"); });
    const bool ended = waited.wait_for(test_support::kPatience) == std::future_status::ready;
    ::kill(backend, SIGCONT);
    ASSERT_TRUE(ended);
    const std::string outcome = waited.get();
    EXPECT_EQ(outcome.rfind("lost: ", 0), 0u) << outcome;
    EXPECT_NE(outcome.find("no answer within 0.1 s"), std::string::npos) << outcome;
    // Opened anew for its next use.
    EXPECT_EQ(Outcome(db, "SELECT 1"), "done");
}

TEST(PostgresWaits, AWaitForARowAnotherSessionHoldsIsRefusedByTheServerAndTheConnectionStays) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::pg::Connection holder(temp.location());
    holder.Exec("CREATE TABLE held (id BIGINT PRIMARY KEY, n BIGINT)");
    holder.Exec("INSERT INTO held VALUES (1, 0)");
    holder.Exec("BEGIN");
    holder.Exec("SELECT n FROM held WHERE id = 1 FOR UPDATE");
    server::pg::Connection waiter(temp.location(), server::pg::Connection::Mode::Writer, nullptr,
                                  {std::chrono::seconds(30), std::chrono::milliseconds(100)});
    auto waited = std::async(std::launch::async, [&] { return Outcome(waiter, "UPDATE held SET n = 1 WHERE id = 1"); });
    const bool ended = waited.wait_for(test_support::kPatience) == std::future_status::ready;
    holder.Exec("ROLLBACK");
    ASSERT_TRUE(ended);
    const std::string outcome = waited.get();
    EXPECT_EQ(outcome.rfind("busy: ", 0), 0u) << outcome;
    EXPECT_FALSE(waiter.Lost());
    EXPECT_EQ(Outcome(waiter, "UPDATE held SET n = 2 WHERE id = 1"), "done");
}
