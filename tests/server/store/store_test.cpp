#include "server/store/store.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "server/store/postgres.hpp"
#include "server/store/sqlite.hpp"
#include "tests/server/store/allocation_failure.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/patience.hpp"
#include "tests/support/queued_writes.hpp"
#include "tests/support/test_database.hpp"
#include "tests/support/test_source_dir.hpp"

namespace {

struct TempDb {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tamer-store-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path path = dir / "t.db";
    TempDb() { std::filesystem::create_directories(dir); }
    ~TempDb() { std::filesystem::remove_all(dir); }
};

int64_t RowsOfT(server::db::Connection& db) {
    auto q = db.Cached("SELECT COUNT(*) FROM t");
    return q->Step() ? q->Int64(0) : -1;
}

// A store of table t(v) whose log is checkpointed after `pages` pages, `pause` apart.
std::unique_ptr<server::Store> CheckpointedStore(const TempDb& temp, int pages, std::chrono::milliseconds pause) {
    server::Store::Options options;
    options.checkpointPages = pages;
    options.checkpointPause = pause;
    auto store = std::make_unique<server::Store>(temp.path, options);
    store->Migrate("CREATE TABLE t(v TEXT)");
    return store;
}

}  // namespace

TEST(StoreWrites, AFailingWriteIsUndoneAloneWhileItsBatchCommits) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 16; ++i) {
        writers.emplace_back([&, i] {
            try {
                store.Write([&](server::db::Connection& db) {
                    auto q = db.Cached("INSERT INTO t(v) VALUES(?)");
                    q->Bind(1, i % 2 == 0 ? i : 1000 + i).Run();
                    // Odd writers insert a second row and then fail: both rows must vanish.
                    if (i % 2 == 1) throw std::runtime_error("fail");
                });
            } catch (const std::runtime_error&) {
                ++failures;
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failures, 8);
    int count = store.Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT COUNT(*), MAX(v) FROM t");
        q->Step();
        EXPECT_LT(q->Int64(1), 1000);
        return static_cast<int>(q->Int64(0));
    });
    EXPECT_EQ(count, 8);
    EXPECT_LE(store.Commits(), 16u);
}

TEST(StoreWrites, WritesQueuedWhileABatchRunsJoinItsCommitAndAFailingOneIsUndoneAlone) {
    TempDb temp;
    server::Store store(temp.path);
    store.Migrate("CREATE TABLE t(v INTEGER)");
    const uint64_t commitsBefore = store.Commits();
    std::promise<void> started;
    test_support::QueuedWrites queued(store);
    std::thread first([&] {
        store.Write([&](server::db::Connection& db) {
            db.Cached("INSERT INTO t(v) VALUES(1)")->Run();
            started.set_value();
            queued.WaitFor(3);
        });
    });
    started.get_future().wait();
    std::atomic<int> failures{0};
    std::vector<std::thread> others;
    for (int v = 2; v <= 4; ++v) {
        others.emplace_back([&, v] {
            try {
                store.Write([v](server::db::Connection& db) {
                    db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, int64_t{v}).Run();
                    if (v == 3) throw std::runtime_error("fail");
                });
            } catch (const std::runtime_error&) {
                ++failures;
            }
        });
    }
    first.join();
    for (auto& t : others) t.join();
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(store.Commits() - commitsBefore, 1u);
    auto rows = store.Read([](server::db::Connection& db) {
        std::vector<int64_t> values;
        auto q = db.Cached("SELECT v FROM t ORDER BY v");
        while (q->Step()) values.push_back(q->Int64(0));
        return values;
    });
    EXPECT_EQ(rows, (std::vector<int64_t>{1, 2, 4}));
}

// One write a batch, so that each write after the first is a commit of its own: the first writer leads them all
// (while leadFor lasts) or hands the lead on after its own. Either way each write returns only once it is committed
// (its row is seen at once from a read connection), a failing one is undone alone, and none is lost or merged.
TEST(StoreWrites, ALeaderGoesOnCommittingWhatQueuedAndEachWriterReturnsOnceItsWriteIsCommitted) {
    // A lead that lasts longer than any commit of the queued writes takes, however busy the machine.
    const auto longLead = std::chrono::duration_cast<std::chrono::microseconds>(test_support::kPatience);
    for (const auto leadFor : {std::chrono::microseconds(0), longLead}) {
        SCOPED_TRACE(leadFor.count());
        TempDb temp;
        server::Store::Options options;
        options.maxBatch = 1;
        options.leadFor = leadFor;
        server::Store store(temp.path, options);
        store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
        const uint64_t commitsBefore = store.Commits();
        constexpr int kOthers = 6;
        test_support::QueuedWrites queued(store);
        std::atomic<std::thread::id> leader{};
        std::thread first([&] {
            store.Write([&](server::db::Connection& db) {
                leader = std::this_thread::get_id();
                db.Cached("INSERT INTO t(v) VALUES(0)")->Run();
                queued.WaitFor(kOthers);
            });
        });
        while (leader.load() == std::thread::id()) std::this_thread::yield();
        std::atomic<int> ranOnLeader{0};
        std::atomic<int> seenAtReturn{0};
        std::atomic<int> failures{0};
        std::vector<std::thread> others;
        for (int v = 1; v <= kOthers; ++v) {
            others.emplace_back([&, v] {
                try {
                    store.Write([&, v](server::db::Connection& db) {
                        if (std::this_thread::get_id() == leader.load()) ++ranOnLeader;
                        db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, int64_t{v}).Run();
                        if (v == 3) throw std::runtime_error("fail");
                    });
                } catch (const std::runtime_error&) {
                    ++failures;
                    return;
                }
                const bool seen = store.Read([v](server::db::Connection& db) {
                    auto q = db.Cached("SELECT COUNT(*) FROM t WHERE v = ?");
                    q->Bind(1, int64_t{v});
                    return q->Step() && q->Int64(0) == 1;
                });
                if (seen) ++seenAtReturn;
            });
        }
        first.join();
        for (auto& t : others) t.join();
        EXPECT_EQ(failures, 1);
        EXPECT_EQ(seenAtReturn, kOthers - 1);
        EXPECT_EQ(store.Commits() - commitsBefore, static_cast<uint64_t>(kOthers));
        if (leadFor.count() > 0) {
            EXPECT_EQ(ranOnLeader, kOthers);
        } else {
            EXPECT_EQ(ranOnLeader, 0);
        }
        auto rows = store.Read([](server::db::Connection& db) {
            std::vector<int64_t> values;
            auto q = db.Cached("SELECT v FROM t ORDER BY v");
            while (q->Step()) values.push_back(q->Int64(0));
            return values;
        });
        EXPECT_EQ(rows, (std::vector<int64_t>{0, 1, 2, 4, 5, 6}));
    }
}

TEST(StoreWrites, AFailingWriteAloneInItsBatchLeavesNothingBehind) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER)");
    // One writer at a time, so each write is its own batch.
    EXPECT_THROW(store.Write([](server::db::Connection& db) {
        db.Cached("INSERT INTO t(v) VALUES(1)")->Run();
        throw std::runtime_error("fail");
    }),
                 std::runtime_error);
    store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(2)")->Run(); });
    auto rows = store.Read([](server::db::Connection& db) {
        std::vector<int64_t> values;
        auto q = db.Cached("SELECT v FROM t ORDER BY v");
        while (q->Step()) values.push_back(q->Int64(0));
        return values;
    });
    EXPECT_EQ(rows, std::vector<int64_t>{2});
    EXPECT_EQ(store.WritesCommitted(), 2u);  // the schema and the second insert
    EXPECT_EQ(store.Commits(), 2u);
}

TEST(StoreWrites, ConstraintErrorsReachTheCaller) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
    auto insert = [&](int v) {
        store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, v).Run(); });
    };
    insert(1);
    try {
        insert(1);
        FAIL() << "expected a constraint error";
    } catch (const server::db::Error& e) {
        EXPECT_TRUE(e.IsConstraint());
    }
    EXPECT_EQ(store.WritesCommitted(), 2u);  // the schema and the first insert
}

TEST(StoreWrites, ValuesAreBoundNotSpliced) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(s TEXT)");
    const std::string nasty = "x'); DROP TABLE t; --";
    store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(s) VALUES(?)")->Bind(1, nasty).Run(); });
    auto back = store.Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT s FROM t");
        return q->Step() ? q->Text(0) : std::string();
    });
    EXPECT_EQ(back, nasty);
}

TEST(StoreWrites, DataSurvivesReopeningInWalMode) {
    TempDb temp;
    {
        server::Store store(temp.path);
        store.Migrate("CREATE TABLE t(v INTEGER)");
        store.Write([](server::db::Connection& db) { db.Exec("INSERT INTO t VALUES(42)"); });
    }
    server::Store store(temp.path);
    auto mode = store.Read([](server::db::Connection& db) {
        auto q = db.Cached("PRAGMA journal_mode");
        return q->Step() ? q->Text(0) : std::string();
    });
    EXPECT_EQ(mode, "wal");
    auto v = store.Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT v FROM t");
        return q->Step() ? q->Int64(0) : -1;
    });
    EXPECT_EQ(v, 42);
}

// A writer that keeps committing past the WAL limit has it copied back at most once per pause rather than after
// every commit, and once the writes stop the last of it is copied back too.
TEST(StoreCheckpoints, AreSpacedOutWhileWritesKeepComingAndCatchUpAfterwards) {
    TempDb temp;
    auto owned = CheckpointedStore(temp, 4, std::chrono::milliseconds(100));
    server::Store& store = *owned;
    const std::string row(3000, 'x');
    // Only the checkpoints run between the two times are counted, and they are read before the time ends: however
    // the threads are scheduled, checkpoints a pause apart fit no more than that many times into it.
    const uint64_t checkpointsBefore = store.Checkpoints();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run(); });
    }
    const uint64_t checkpoints = store.Checkpoints() - checkpointsBefore;
    const auto pauses = (std::chrono::steady_clock::now() - start) / std::chrono::milliseconds(100);
    EXPECT_LE(checkpoints, static_cast<uint64_t>(pauses) + 1);

    // Every row is in the database file itself once the checkpoint thread has caught up (the time only ends a
    // test whose checkpoints stopped).
    const auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
    while (std::filesystem::file_size(temp.path) < 300u * 3000u && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(std::filesystem::file_size(temp.path), 300u * 3000u);
}

// A writer committing back to back does not keep the log from starting over: once the start-over holds commits,
// the commit under way ends, the copy takes the rest of the log, and the next write starts the log over. So the
// log's file stops growing.
TEST(StoreCheckpoints, TheLogStartsOverWhileWritesKeepComing) {
    TempDb temp;
    auto owned = CheckpointedStore(temp, 16, std::chrono::milliseconds(1));
    server::Store& store = *owned;
    // The writes committed and the log's starts when the first start-over began holding commits.
    std::mutex mutex;
    std::optional<std::pair<uint64_t, uint64_t>> held;
    store.SetStartOverObserver([&] {
        std::lock_guard lock(mutex);
        if (!held) held.emplace(store.WritesCommitted(), store.LogStarts());
    });
    auto startedOverSinceHeld = [&] {
        std::lock_guard lock(mutex);
        return held && store.LogStarts() > held->second;
    };
    const std::string row(2000, 'x');
    // At most so many, so that a log that never starts over does not grow the file without end.
    constexpr int kMost = 6000;
    int written = 0;
    while (!startedOverSinceHeld() && written < kMost) {
        store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run(); });
        ++written;
    }
    ASSERT_TRUE(startedOverSinceHeld()) << written << " writes, " << store.Checkpoints() << " checkpoints, "
                                        << store.LogStarts() << " starts, held " << held.has_value();
    // The one that may have been under way, the one that waited for the copy (and started the log over).
    EXPECT_LE(store.WritesCommitted() - held->first, 2u);
    // The log is written from its beginning again: writes of fewer pages than it held do not grow its file.
    const std::filesystem::path log = temp.path.string() + "-wal";
    const auto size = std::filesystem::file_size(log);
    for (int i = 0; i < 50; ++i) {
        store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run(); });
    }
    EXPECT_EQ(std::filesystem::file_size(log), size);
}

// Bulk writes that wait for the log between their batches go on as checkpoints copy the log back (no wait lasts
// until its limit), the log still starts over, and every write of theirs and of a writer beside them commits.
TEST(StoreCheckpoints, BulkWritesWaitingForTheLogGoOnAsItIsCopiedBack) {
    TempDb temp;
    auto owned = CheckpointedStore(temp, 8, std::chrono::milliseconds(1));
    server::Store& store = *owned;
    const std::string row(2000, 'x');
    std::atomic<bool> bulkDone{false};
    int beside = 0;
    std::thread writer([&] {
        // At most so many, so that a log that is not copied back does not grow the file without end.
        while (!bulkDone.load() && beside < 20000) {
            store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES('beside')")->Run(); });
            ++beside;
        }
    });
    constexpr int kBatches = 100;
    int caughtUp = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        store.Write([&](server::db::Connection& db) {
            auto q = db.Cached("INSERT INTO t(v) VALUES(?)");
            for (int i = 0; i < 8; ++i) {
                q->Reset();
                q->Bind(1, row).Run();
            }
        });
        if (!store.WaitForLog(std::chrono::duration_cast<std::chrono::milliseconds>(test_support::kPatience))) break;
        ++caughtUp;
    }
    bulkDone = true;
    writer.join();
    EXPECT_EQ(caughtUp, kBatches) << "each wait for the log returned once checkpoints had copied it back";
    EXPECT_GE(store.LogStarts(), 1u);
    EXPECT_EQ(store.Read([](server::db::Connection& db) { return RowsOfT(db); }), kBatches * 8 + beside);
}

// A reader that keeps a read open keeps the log from being copied back past where its read began: commits held for
// a log past its bound go on after a while rather than wait for the reader, and say so once; once the reader ends,
// the log is copied back and starts over.
TEST(StoreCheckpoints, ALogPinnedByAReaderHoldsCommitsOnlyForAWhile) {
    TempDb temp;
    server::Store::Options options;
    options.checkpointPages = 4;
    options.checkpointPause = std::chrono::milliseconds(1);
    options.logHoldMost = std::chrono::milliseconds(20);
    server::Store store(temp.path, options);
    store.Migrate("CREATE TABLE t(v TEXT)");
    const std::string row(3000, 'x');
    auto write = [&] {
        store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run(); });
    };
    write();
    const uint64_t startsBefore = store.LogStarts();
    const uint64_t pagesBefore = store.LogPagesWritten();
    auto reader = std::make_unique<server::sqlite::Connection>(temp.path, server::sqlite::Connection::Mode::ReadOnly);
    reader->Exec("BEGIN");
    ASSERT_EQ(RowsOfT(*reader), 1);
    engine::LogCapture log;
    // Far past the log's bound (32 times the pages that call for a checkpoint), on a thread of their own: a write
    // held for as long as the reader reads would never return.
    constexpr int kWrites = 400;
    auto writes = std::async(std::launch::async, [&] {
        for (int i = 0; i < kWrites; ++i) write();
    });
    const bool returned = writes.wait_for(test_support::kPatience) == std::future_status::ready;
    EXPECT_TRUE(returned) << "a write was held for as long as the reader read";
    EXPECT_GE(store.LogPagesWritten() - pagesBefore, 2u * 32u * 4u);
    EXPECT_EQ(store.LogStarts(), startsBefore) << "the log cannot start over under the reader";
    EXPECT_EQ(log.Count("a reader keeps a read open"), 1);
    reader.reset();
    writes.wait();
    // Without the reader the log is copied back (the checkpoint thread goes on until it is), and a write then starts
    // it over.
    int more = 0;
    const auto deadline = std::chrono::steady_clock::now() + test_support::kPatience;
    while (store.LogStarts() == startsBefore && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        write();
        ++more;
    }
    EXPECT_GT(store.LogStarts(), startsBefore);
    EXPECT_EQ(store.Read(RowsOfT), 1 + kWrites + more);
    EXPECT_EQ(log.Count("a reader keeps a read open"), 1);
}

// Writes of two services sharing one database (two instances behind one address) take turns: a check and the
// change it allows stay one step, so a limit checked inside a write holds across both.
TEST(StoreWrites, ChecksInsideWritesHoldAcrossTwoStoresOnOneDatabase) {
    test_support::TestDatabase temp;
    server::Store first(temp.location());
    first.Migrate("CREATE TABLE IF NOT EXISTS seats(who INTEGER)");
    server::Store second(temp.location());
    second.Migrate("CREATE TABLE IF NOT EXISTS seats(who INTEGER)");
    constexpr int kSeats = 5;
    std::atomic<int> seated{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 24; ++i) {
        writers.emplace_back([&, i] {
            server::Store& store = i % 2 == 0 ? first : second;
            const bool took = store.Write([&](server::db::Connection& db) {
                auto count = db.Cached("SELECT COUNT(*) FROM seats");
                count->Step();
                if (count->Int64(0) >= kSeats) return false;
                // Leaves room for the other store to slip in between, were the writes not taking turns.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                db.Cached("INSERT INTO seats(who) VALUES(?)")->Bind(1, i).Run();
                return true;
            });
            if (took) ++seated;
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(seated, kSeats);
    const int64_t rows = first.Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT COUNT(*) FROM seats");
        return q->Step() ? q->Int64(0) : -1;
    });
    EXPECT_EQ(rows, kSeats);
}

TEST(StorePostgres, WritesOfTwoStoresOnOneDatabaseRunSideBySide) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::Store first(temp.location());
    first.Migrate("CREATE TABLE IF NOT EXISTS saves(owner INTEGER PRIMARY KEY, data TEXT NOT NULL)");
    server::Store second(temp.location());
    // The first store's write stays open until the second store's write of another row has committed: were all
    // writes of the database taking turns, the second would wait for the first, and neither would end.
    std::promise<void> secondCommitted;
    auto committed = secondCommitted.get_future();
    std::thread other([&] {
        second.Write(
            [](server::db::Connection& db) { db.Cached("INSERT INTO saves(owner, data) VALUES(2, 'b')")->Run(); });
        secondCommitted.set_value();
    });
    const bool sawOther = first.Write([&](server::db::Connection& db) {
        db.Cached("INSERT INTO saves(owner, data) VALUES(1, 'a')")->Run();
        return committed.wait_for(test_support::kPatience) == std::future_status::ready;
    });
    other.join();
    EXPECT_TRUE(sawOther);
    // Both committed; and a write of either store from now on sees both rows.
    const int64_t rows = second.Write([](server::db::Connection& db) {
        auto q = db.Cached("SELECT COUNT(*) FROM saves");
        return q->Step() ? q->Int64(0) : -1;
    });
    EXPECT_EQ(rows, 2);
}

TEST(StorePostgres, AWriteRunAgainAfterAConflictKeepsOnlyWhatItsLastRunLeftToDoAfterTheCommit) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::Store first(temp.location());
    first.Migrate("CREATE TABLE IF NOT EXISTS counter(n INTEGER NOT NULL)");
    first.Write([](server::db::Connection& db) { db.Cached("INSERT INTO counter(n) VALUES(0)")->Run(); });
    server::Store second(temp.location());
    std::atomic<int> afterCommits{0};
    std::atomic<int> runs{0};
    // One write of each store is made to overlap the other's: the first store's reads the counter, the second's
    // reads it after that, and only then does the first store's go on to set it. So at least one conflict.
    std::atomic<bool> firstToHold{true}, secondToHold{true};
    std::latch firstRead(1), secondRead(1);
    // Each write reads the counter and sets it one higher: writes that overlap conflict, and are run again.
    auto Increment = [&](server::Store& store) {
        store.Write([&](server::db::Connection& db) {
            ++runs;
            const bool holdsFirst = &store == &first && firstToHold.exchange(false);
            const bool holdsSecond = &store == &second && secondToHold.exchange(false);
            if (holdsSecond) firstRead.wait();
            auto q = db.Cached("SELECT n FROM counter");
            q->Step();
            const int64_t n = q->Int64(0);
            if (holdsFirst) {
                firstRead.count_down();
                secondRead.wait();
            }
            if (holdsSecond) secondRead.count_down();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            db.Cached("UPDATE counter SET n = ?")->Bind(1, n + 1).Run();
            store.AfterCommit([&] { ++afterCommits; });
        });
    };
    constexpr int kWriters = 4;
    constexpr int kEach = 10;
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.emplace_back([&, i] {
            server::Store& store = i % 2 == 0 ? first : second;
            for (int k = 0; k < kEach; ++k) {
                try {
                    Increment(store);
                } catch (const std::exception&) {
                    ++failed;
                }
            }
        });
    }
    for (auto& t : writers) t.join();
    EXPECT_EQ(failed, 0);
    const int64_t n = first.Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT n FROM counter");
        return q->Step() ? q->Int64(0) : -1;
    });
    EXPECT_EQ(n, kWriters * kEach);
    EXPECT_EQ(afterCommits, kWriters * kEach);
    // The point of the case: the writes made to meet conflicted, and one of them ran again.
    EXPECT_GT(runs, kWriters * kEach);
}

// A numbered id, a case-blind unique text and an upsert behave alike on both stores.
TEST(StoreWrites, SchemaFormsMeanTheSameOnEitherStore) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate(
        "CREATE TABLE IF NOT EXISTS people(id INTEGER PRIMARY KEY, name TEXT UNIQUE COLLATE NOCASE, n INTEGER);"
        "CREATE TABLE IF NOT EXISTS pairs(a TEXT, b TEXT, v INTEGER, PRIMARY KEY(a, b)) WITHOUT ROWID;");
    const int64_t id = store.Write([](server::db::Connection& db) {
        db.Cached("INSERT INTO people(name, n) VALUES(?, ?)")->Bind(1, "Alice").Bind(2, 1).Run();
        db.Cached("INSERT INTO people(name, n) VALUES(?, ?)")->Bind(1, "Bob").Bind(2, 2).Run();
        return db.LastInsertRowId();
    });
    EXPECT_EQ(id, 2);
    try {
        store.Write([](server::db::Connection& db) {
            db.Cached("INSERT INTO people(name, n) VALUES(?, ?)")->Bind(1, "ALICE").Bind(2, 3).Run();
        });
        ADD_FAILURE() << "a name differing only in case was taken twice";
    } catch (const server::db::Error& e) {
        EXPECT_TRUE(e.IsConstraint()) << e.what();
    }
    auto found = store.Read([](server::db::Connection& db) {
        std::vector<std::string> out;
        auto blind = db.Cached("SELECT name FROM people WHERE name = ?1");
        blind->Bind(1, "aLiCe");
        while (blind->Step()) out.push_back(blind->Text(0));
        auto exact = db.Cached("SELECT name FROM people WHERE name = ?1 COLLATE BINARY");
        exact->Bind(1, "aLiCe");
        while (exact->Step()) out.push_back(exact->Text(0));
        return out;
    });
    EXPECT_EQ(found, std::vector<std::string>{"Alice"});
    const int changes = store.Write([](server::db::Connection& db) {
        auto up =
            db.Cached("INSERT INTO pairs(a, b, v) VALUES(?1, ?2, ?3) ON CONFLICT (a, b) DO UPDATE SET v = excluded.v");
        up->Bind(1, "x").Bind(2, "y").Bind(3, 1).Run();
        up->Reset();
        up->Bind(1, "x").Bind(2, "y").Bind(3, 7).Run();
        auto ignore = db.Cached("INSERT INTO pairs(a, b, v) VALUES(?, ?, ?) ON CONFLICT DO NOTHING");
        ignore->Bind(1, "x").Bind(2, "y").Bind(3, 9).Run();
        return db.Changes();
    });
    EXPECT_EQ(changes, 0);
    const int64_t v = store.Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT v FROM pairs WHERE a = ? AND b = ?");
        q->Bind(1, "x").Bind(2, "y");
        return q->Step() ? q->Int64(0) : -1;
    });
    EXPECT_EQ(v, 7);
}

// On PostgreSQL a failed statement spoils its whole transaction: a write that swallowed the error must not be
// reported as committed.
TEST(StorePostgres, AWriteThatSwallowedAFailedStatementIsNotReportedCommitted) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
    store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(1)")->Run(); });
    EXPECT_THROW(store.Write([](server::db::Connection& db) {
        db.Cached("INSERT INTO t(v) VALUES(2)")->Run();
        try {
            db.Cached("INSERT INTO t(v) VALUES(1)")->Run();
        } catch (const server::db::Error&) {
        }
    }),
                 server::db::Error);
    const int64_t rows = store.Read(RowsOfT);
    EXPECT_EQ(rows, 1);
    // The store goes on writing afterwards.
    store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(3)")->Run(); });
}

namespace {

// The store's database with its connections named `name` on the server, so that a test finds them there.
std::string NamedConnections(const test_support::TestDatabase& temp, const std::string& name) {
    return temp.location() + "&application_name=" + name;
}

}  // namespace

TEST(StorePostgres, ConnectionsTheServerEndedAreReplacedAndEveryCallAfterwardSucceeds) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    const std::string name = "tamer_ended_" + std::to_string(::getpid());
    server::Store store(NamedConnections(temp, name));
    store.Migrate("CREATE TABLE t(v INTEGER)");
    constexpr int kWriters = 16;
    constexpr int kReaders = 8;
    {
        // Every write and read connection of the pools open: each call holds its own until all are under way.
        std::latch writing(kWriters);
        std::latch reading(kReaders);
        std::vector<std::thread> callers;
        for (int i = 0; i < kWriters; ++i) {
            callers.emplace_back([&, i] {
                store.Write([&](server::db::Connection& db) {
                    db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, i).Run();
                    writing.arrive_and_wait();
                });
            });
        }
        for (int i = 0; i < kReaders; ++i) {
            callers.emplace_back([&] {
                store.Read([&](server::db::Connection& db) {
                    RowsOfT(db);
                    reading.arrive_and_wait();
                });
            });
        }
        for (auto& t : callers) t.join();
    }

    engine::LogCapture log;
    // What a restart of the server does to every idle connection: it ends it ("terminating connection due to
    // administrator command"). The server answers once each is gone.
    {
        server::pg::Connection admin(temp.location());
        auto ended = admin.Cached(
            "WITH named AS MATERIALIZED (SELECT pid FROM pg_stat_activity WHERE application_name = ?1) "
            "SELECT COUNT(*) FILTER (WHERE pg_terminate_backend(pid, 60000)) FROM named");
        ended->Bind(1, std::string_view(name));
        ASSERT_TRUE(ended->Step());
        ASSERT_EQ(ended->Int64(0), kWriters + kReaders);
    }

    // The first calls after it, as many at once as there are connections, and more: none fails.
    constexpr int kEach = 20;
    std::atomic<int> failed{0};
    std::vector<std::thread> callers;
    for (int i = 0; i < kWriters; ++i) {
        callers.emplace_back([&, i] {
            for (int k = 0; k < kEach; ++k) {
                try {
                    if (k % 2 == 0) {
                        // Only changes: BEGIN, the change and COMMIT go out together.
                        store.Write([&](server::db::Connection& db) {
                            db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, 100 + i).Run();
                        });
                    } else {
                        // A query first, answered before the change is sent.
                        store.Write([&](server::db::Connection& db) {
                            auto q = db.Cached("SELECT 1");
                            q->Step();
                            db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, q->Int64(0)).Run();
                        });
                    }
                    if (store.Read(RowsOfT) < kWriters) ++failed;
                } catch (const std::exception& e) {
                    ADD_FAILURE() << e.what();
                    ++failed;
                }
            }
        });
    }
    for (auto& t : callers) t.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(store.Read(RowsOfT), kWriters + kWriters * kEach);
    // Told once, however many connections met it.
    EXPECT_EQ(log.Count("Lost the database"), 1);
    EXPECT_EQ(log.Count("answers again"), 1);
}

TEST(StorePostgres, AServerRestartedUnderSixteenWritersFailsNoCallOnceItIsBackAndDoublesNone) {
    if (!test_support::PostgresTestUrl()) GTEST_SKIP() << "runs with the PostgreSQL tests (TAMER_TEST_STORE)";
    // A server of its own: the one the tests share is not restarted under them.
    const auto script = (tamer_test::TestSourceDir().parent_path() / "scripts" / "test-postgres").string();
    const auto state = std::filesystem::temp_directory_path() / ("tamer-restarted-" + std::to_string(::getpid()));
    ASSERT_EQ(std::system((script + " start " + state.string() + " >/dev/null").c_str()), 0);
    std::string url;
    std::getline(std::ifstream(state / "url"), url);
    {
        server::Store store(url);
        store.Migrate("CREATE TABLE t(v INTEGER)");
        constexpr int kWriters = 16;
        constexpr int kAfter = 10;
        std::latch wroteBefore(kWriters);
        std::latch wroteAfter(kWriters);
        std::atomic<bool> restarted{false};
        std::atomic<bool> stop{false};
        std::atomic<int> committed{0};
        std::atomic<int> failedAfter{0};
        engine::LogCapture log;
        std::vector<std::thread> writers;
        for (int i = 0; i < kWriters; ++i) {
            writers.emplace_back([&, i] {
                int after = 0;
                for (int k = 0; !stop; ++k) {
                    const bool startedAfter = restarted;
                    try {
                        // Each value once: a write run again after its commit would show twice.
                        store.Write([&](server::db::Connection& db) {
                            if (k % 2 == 1) db.Cached("SELECT 1")->Run();
                            db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, int64_t{i} * 1000000 + k).Run();
                        });
                        ++committed;
                    } catch (const std::exception& e) {
                        // Calls under way while the server is down may fail; none begun once it is back.
                        if (startedAfter) {
                            ADD_FAILURE() << e.what();
                            ++failedAfter;
                        }
                    }
                    if (k == 0) wroteBefore.count_down();
                    if (startedAfter && ++after == kAfter) wroteAfter.count_down();
                }
            });
        }
        wroteBefore.wait();
        // Returns once the server is back and takes connections.
        EXPECT_EQ(std::system((script + " restart " + state.string()).c_str()), 0);
        restarted = true;
        wroteAfter.wait();
        stop = true;
        for (auto& t : writers) t.join();
        EXPECT_EQ(failedAfter, 0);
        const auto [rows, doubled] = store.Read([](server::db::Connection& db) {
            auto q = db.Cached("SELECT COUNT(*), COUNT(*) - COUNT(DISTINCT v) FROM t");
            q->Step();
            return std::pair{q->Int64(0), q->Int64(1)};
        });
        EXPECT_EQ(doubled, 0);
        EXPECT_GE(rows, committed.load());
        EXPECT_EQ(log.Count("Lost the database"), 1);
        EXPECT_EQ(log.Count("answers again"), 1);
    }
    std::system((script + " stop " + state.string()).c_str());
    std::filesystem::remove_all(state);
}

namespace {

// Table t, and tables whose insert ends the connection it came on: at once, or when its transaction commits.
void AddEndingTables(server::Store& store) {
    store.Migrate(R"sql(
CREATE TABLE t(v INTEGER);
CREATE TABLE ends_at_once(v INTEGER);
CREATE TABLE ends_at_commit(v INTEGER);
CREATE FUNCTION end_own_connection() RETURNS trigger LANGUAGE plpgsql AS
    'BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NEW; END';
CREATE TRIGGER ends_at_once AFTER INSERT ON ends_at_once FOR EACH ROW EXECUTE FUNCTION end_own_connection();
CREATE CONSTRAINT TRIGGER ends_at_commit AFTER INSERT ON ends_at_commit DEFERRABLE INITIALLY DEFERRED
    FOR EACH ROW EXECUTE FUNCTION end_own_connection();
)sql");
}

}  // namespace

TEST(StorePostgres, AWriteTheServerEndedBeforeItsCommitRunsOnceMoreButNotOneEndedAtItsCommit) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::Store store(temp.location());
    AddEndingTables(store);
    int runs = 0;
    // The server refused the insert before the COMMIT: nothing was applied, so the write runs again on a new
    // connection (where it takes the other table).
    store.Write([&](server::db::Connection& db) {
        ++runs;
        db.Cached(runs == 1 ? "INSERT INTO ends_at_once(v) VALUES(1)" : "INSERT INTO t(v) VALUES(1)")->Run();
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(store.Read(RowsOfT), 1);

    // The connection ended while the COMMIT was under way: the commit may have been applied, so the write is never
    // run again (it would be done twice); the caller learns it failed.
    runs = 0;
    EXPECT_THROW(store.Write([&](server::db::Connection& db) {
        ++runs;
        db.Cached("INSERT INTO ends_at_commit(v) VALUES(1)")->Run();
    }),
                 server::db::Error);
    EXPECT_EQ(runs, 1);
    // The store goes on on a new connection.
    store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(2)")->Run(); });
    EXPECT_EQ(store.Read(RowsOfT), 2);
}

// A refusal undone by its savepoint leaves the transaction whole: its COMMIT may be applied like any other.
TEST(StorePostgres, AWriteWhoseInnerWriteWasRefusedIsNotRunAgainWhenTheServerEndsItAtItsCommit) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::Store store(temp.location());
    AddEndingTables(store);
    store.Migrate("CREATE TABLE once(v INTEGER UNIQUE)");
    store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO once(v) VALUES(1)")->Run(); });
    int runs = 0;
    int refused = 0;
    EXPECT_THROW(store.Write([&](server::db::Connection& db) {
        ++runs;
        db.Cached("INSERT INTO t(v) VALUES(1)")->Run();
        try {
            store.Write([](server::db::Connection& inner) {
                auto q = inner.Cached("INSERT INTO once(v) VALUES(1)");
                q->Run();
                // Read at once, so that the refusal comes before the write goes on.
                inner.Changes();
            });
        } catch (const server::db::Error& e) {
            EXPECT_TRUE(e.IsConstraint()) << e.what();
            ++refused;
        }
        db.Cached("INSERT INTO ends_at_commit(v) VALUES(1)")->Run();
    }),
                 server::db::Error);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(runs, 1) << "a write whose commit may have been applied is never run again";
    // The store goes on on a new connection.
    store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(2)")->Run(); });
    EXPECT_EQ(store.Read([](server::db::Connection& db) {
        auto q = db.Cached("SELECT COUNT(*) FROM t WHERE v = 2");
        return q->Step() ? q->Int64(0) : -1;
    }),
              1);
}

TEST(StorePostgres, ATextWithANulIsRefusedRatherThanCut) {
    test_support::TestDatabase temp;
    if (!temp.postgres()) GTEST_SKIP() << "runs on PostgreSQL (TAMER_TEST_STORE)";
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(s TEXT)");
    const std::string text("ab\0cd", 5);
    EXPECT_THROW(
        store.Write([&](server::db::Connection& db) { db.Cached("INSERT INTO t(s) VALUES(?)")->Bind(1, text).Run(); }),
        server::db::Error);
}

TEST(PostgresSql, TranslatesTheSharedFormsAndLeavesQuotedTextAlone) {
    struct Case {
        const char* in;
        const char* out;
        int parameters;
    };
    const Case cases[] = {
        {"SELECT a FROM t WHERE b = ? AND c = ?", "SELECT a FROM t WHERE b = $1 AND c = $2", 2},
        {"SELECT a FROM t WHERE b = ?1 OR c = ?1 LIMIT ?3", "SELECT a FROM t WHERE b = $1 OR c = $1 LIMIT $3", 3},
        {"SELECT '?', \"it's?\" FROM t WHERE s = 'a''?b' AND v = ?",
         "SELECT '?', \"it's?\" FROM t WHERE s = 'a''?b' AND v = $1", 1},
        {"CREATE TABLE t(id INTEGER PRIMARY KEY, n integer NOT NULL)",
         "CREATE TABLE t(id BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, n BIGINT NOT NULL)", 0},
        {"CREATE TABLE t(k TEXT PRIMARY KEY) WITHOUT ROWID;", "CREATE TABLE t(k TEXT PRIMARY KEY) ;", 0},
        {"nick TEXT UNIQUE COLLATE NOCASE", "nick TEXT UNIQUE COLLATE nocase", 0},
        {"WHERE nick = ?1 COLLATE BINARY", "WHERE nick = $1 COLLATE \"C\"", 1},
        {"SELECT 'INTEGER PRIMARY KEY', integers FROM t", "SELECT 'INTEGER PRIMARY KEY', integers FROM t", 0},
    };
    for (const Case& c : cases) {
        int parameters = -1;
        EXPECT_EQ(server::pg::Translate(c.in, &parameters), c.out) << c.in;
        EXPECT_EQ(parameters, c.parameters) << c.in;
    }
}

TEST(PostgresSql, UrlsAreToldApartAndLoggedWithoutTheirPassword) {
    EXPECT_TRUE(server::pg::IsUrl("postgresql://u@h/db"));
    EXPECT_TRUE(server::pg::IsUrl("postgres://h/db"));
    EXPECT_FALSE(server::pg::IsUrl("/var/lib/tamer/service.db"));
    EXPECT_FALSE(server::pg::IsUrl("postgresql.db"));
    EXPECT_EQ(server::pg::Redacted("postgresql://user:secret@host:5432/db"), "postgresql://user@host:5432/db");
    EXPECT_EQ(server::pg::Redacted("postgresql://user@host/db"), "postgresql://user@host/db");
    EXPECT_EQ(server::pg::WithSchema("postgresql://h/db", "s1"), "postgresql://h/db?options=-csearch_path%3Ds1");
    EXPECT_EQ(server::pg::WithSchema("postgresql://h/db?sslmode=disable", "s1"),
              "postgresql://h/db?sslmode=disable&options=-csearch_path%3Ds1");
}

TEST(StoreWrites, AWriteInsideAWriteCommitsWithItAndIsUndoneAloneWhenItThrows) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER)");
    auto insert = [](server::db::Connection& db, int v) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, v).Run(); };
    auto count = [](server::db::Connection& db) {
        auto q = db.Cached("SELECT COUNT(*), COALESCE(SUM(v), 0) FROM t");
        q->Step();
        return std::pair{q->Int64(0), q->Int64(1)};
    };
    const auto seenInside = store.Write([&](server::db::Connection& db) {
        insert(db, 1);
        store.Write([&](server::db::Connection& inner) { insert(inner, 10); });
        EXPECT_THROW(store.Write([&](server::db::Connection& inner) {
            insert(inner, 100);
            throw std::runtime_error("undone");
        }),
                     std::runtime_error);
        // A read inside the write sees what the write changed so far.
        return store.Read(count);
    });
    EXPECT_EQ(seenInside, (std::pair<int64_t, int64_t>{2, 11}));
    EXPECT_EQ(store.Read(count), (std::pair<int64_t, int64_t>{2, 11}));

    // When the enclosing write throws, what was written inside it goes too.
    EXPECT_THROW(store.Write([&](server::db::Connection&) {
        store.Write([&](server::db::Connection& inner) { insert(inner, 1000); });
        throw std::runtime_error("all undone");
    }),
                 std::runtime_error);
    EXPECT_EQ(store.Read(count), (std::pair<int64_t, int64_t>{2, 11}));
}

TEST(StoreWrites, AWriteInsideAWholeWriteFailsAllOfItEvenWhenItsThrowIsCaught) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER)");
    auto insert = [](server::db::Connection& db, int v) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, v).Run(); };
    // Inner writes that succeed commit with the enclosing one.
    store.Write([&](server::db::Connection& db) {
        server::Store::Whole whole(store);
        insert(db, 1);
        store.Write([&](server::db::Connection& inner) { insert(inner, 2); });
    });
    ASSERT_EQ(store.Read(RowsOfT), 2);

    // An inner write throws after writing; the code around it catches the throw and goes on: the enclosing write
    // still fails with the inner error and nothing of it stays, the inner write's half included.
    EXPECT_THROW(store.Write([&](server::db::Connection& db) {
        server::Store::Whole whole(store);
        insert(db, 3);
        try {
            store.Write([&](server::db::Connection& inner) {
                insert(inner, 4);
                throw std::runtime_error("inner failed");
            });
        } catch (const std::runtime_error&) {
        }
        insert(db, 5);
    }),
                 std::runtime_error);
    EXPECT_EQ(store.Read(RowsOfT), 2);

    // Outside the scope an inner write has its savepoint again: undone alone.
    store.Write([&](server::db::Connection& db) {
        { server::Store::Whole whole(store); }
        insert(db, 6);
        EXPECT_THROW(store.Write([&](server::db::Connection& inner) {
            insert(inner, 7);
            throw std::runtime_error("undone alone");
        }),
                     std::runtime_error);
    });
    EXPECT_EQ(store.Read(RowsOfT), 3);
}

TEST(StoreWrites, WhatRunsAfterTheCommitSeesTheChangeAndIsDroppedWithAnUndoneWrite) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER)");
    // Another store on the same database, as another instance's read would be.
    server::Store other(temp.location());
    auto rowsSeenByOthers = [&] { return other.Read(RowsOfT); };
    std::vector<int64_t> seen;
    store.Write([&](server::db::Connection& db) {
        db.Exec("INSERT INTO t(v) VALUES(1)");
        store.AfterCommit([&] { seen.push_back(rowsSeenByOthers()); });
        EXPECT_TRUE(seen.empty());
    });
    EXPECT_EQ(seen, std::vector<int64_t>{1});
    EXPECT_THROW(store.Write([&](server::db::Connection& db) {
        db.Exec("INSERT INTO t(v) VALUES(2)");
        store.AfterCommit([&] { seen.push_back(-1); });
        throw std::runtime_error("undone");
    }),
                 std::runtime_error);
    EXPECT_EQ(seen, std::vector<int64_t>{1});
    store.AfterCommit([&] { seen.push_back(0); });
    EXPECT_EQ(seen, (std::vector<int64_t>{1, 0})) << "outside a write it runs at once";
}

// On PostgreSQL a write's changes are sent without waiting for each (they go out with what follows); what each
// changed and what a rule refused must still be told where the write asks, and all of it must commit.
TEST(StoreWrites, ChangesCountWhatTheLastStatementChangedWhenAsked) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
    const auto counts = store.Write([](server::db::Connection& db) {
        auto run = [&db](std::string_view sql, int value) {
            db.Cached(sql)->Bind(1, value).Run();
            return db.Changes();
        };
        constexpr std::string_view insert = "INSERT INTO t(v) VALUES(?) ON CONFLICT DO NOTHING";
        constexpr std::string_view raise = "UPDATE t SET v = v + 100 WHERE v > ?";
        constexpr std::string_view remove = "DELETE FROM t WHERE v > ?";
        return std::vector<int>{run(insert, 1), run(insert, 2),    run(insert, 3),   run(insert, 2), run(raise, 1000),
                                run(raise, 1),  run(remove, 1000), run(remove, 100), run(insert, 4), run(insert, 4)};
    });
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 0, 0, 2, 0, 2, 1, 0}));
    const int64_t rows = store.Read(RowsOfT);
    EXPECT_EQ(rows, 2);
}

TEST(StoreWrites, AChangeARuleRefusesFailsItsWriteBeforeTheWriteReadsOn) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
    auto insert = [](server::db::Connection& db, int v) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, v).Run(); };
    store.Write([&](server::db::Connection& db) { insert(db, 1); });
    bool readOn = false;
    try {
        store.Write([&](server::db::Connection& db) {
            insert(db, 2);
            insert(db, 1);
            RowsOfT(db);
            readOn = true;
        });
        FAIL() << "expected a constraint error";
    } catch (const server::db::Error& e) {
        EXPECT_TRUE(e.IsConstraint()) << e.what();
    }
    EXPECT_FALSE(readOn);
    EXPECT_EQ(store.Read(RowsOfT), 1);

    // A write inside the write that a rule refuses is undone alone; the rest commits.
    store.Write([&](server::db::Connection& db) {
        insert(db, 3);
        EXPECT_THROW(store.Write([&](server::db::Connection& inner) {
            insert(inner, 4);
            insert(inner, 1);
        }),
                     server::db::Error);
        // Also when the inner write throws on its own before the refusal reaches it.
        EXPECT_THROW(store.Write([&](server::db::Connection& inner) {
            insert(inner, 6);
            insert(inner, 1);
            throw std::runtime_error("undone");
        }),
                     std::runtime_error);
        insert(db, 5);
    });
    const auto values = store.Read([](server::db::Connection& db) {
        std::vector<int64_t> out;
        auto q = db.Cached("SELECT v FROM t ORDER BY v");
        while (q->Step()) out.push_back(q->Int64(0));
        return out;
    });
    EXPECT_EQ(values, (std::vector<int64_t>{1, 3, 5}));
}

TEST(StoreWrites, AWriteOfThousandsOfChangesCommitsThemAll) {
    test_support::TestDatabase temp;
    server::Store store(temp.location());
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE, s TEXT)");
    constexpr int kRows = 3000;
    const std::string text(200, 'x');
    store.Write([&](server::db::Connection& db) {
        for (int v = 0; v < kRows; ++v) db.Cached("INSERT INTO t(v, s) VALUES(?, ?)")->Bind(1, v).Bind(2, text).Run();
    });
    const int64_t rows = store.Read(RowsOfT);
    EXPECT_EQ(rows, kRows);
}

// Whatever a batch meets on its way (a commit the database refuses while the log throws on every line, a commit
// observer or a step after the commit that throws, memory running out as the leader hands its batch back), every
// write returns, each reported committed write is in the table and nothing else is, and the store goes on taking
// writes and closes. In a child process ended after a while, so that writers left waiting fail the test instead of
// holding up the run.
TEST(StoreWrites, WhateverABatchMeetsEveryWriteReturnsWithWhatBecameOfItAndTheStoreGoesOn) {
    enum class Trouble {
        RefusedCommitWhileTheLogThrows,
        ObserverThrows,
        StepAfterTheCommitThrows,
        NoMemoryAfterTheCommit
    };
    for (const Trouble trouble : {Trouble::RefusedCommitWhileTheLogThrows, Trouble::ObserverThrows,
                                  Trouble::StepAfterTheCommitThrows, Trouble::NoMemoryAfterTheCommit}) {
        test_support::TestDatabase temp;
        // On PostgreSQL each write commits alone and nothing is handed over.
        if (trouble == Trouble::NoMemoryAfterTheCommit && temp.postgres()) continue;
        {
            server::Store store(temp.location());
            // A row naming a missing parent is refused only when its transaction commits.
            store.Migrate(
                "CREATE TABLE p(id INTEGER PRIMARY KEY); "
                "CREATE TABLE t(v INTEGER, p INTEGER REFERENCES p(id) DEFERRABLE INITIALLY DEFERRED)");
        }
        const auto writeThroughTrouble = [&] {
            server::Store::Options options;
            // Each leader hands the lead on after its first batch, so that every commit is followed by a hand-over.
            if (trouble == Trouble::NoMemoryAfterTheCommit) options.leadFor = std::chrono::microseconds(0);
            server::Store store(temp.location(), options);
            std::atomic<int> observed{0};
            std::atomic<bool> memoryRanOut{false};
            std::atomic<int> stepsRun{0};
            if (trouble == Trouble::RefusedCommitWhileTheLogThrows) {
                engine::Log::SetOutput(
                    [](engine::LogLevel, std::string_view) { throw std::runtime_error("log full"); });
            }
            if (trouble == Trouble::ObserverThrows) {
                store.SetCommitObserver([&](std::chrono::nanoseconds, std::size_t) {
                    ++observed;
                    throw std::runtime_error("observer");
                });
            }
            if (trouble == Trouble::NoMemoryAfterTheCommit) {
                // Once, on the leader of a batch of several, right after their commit.
                store.SetCommitObserver([&](std::chrono::nanoseconds, std::size_t writes) {
                    if (writes > 1 && !memoryRanOut.exchange(true)) test_support::FailNextAllocationOnThisThread();
                });
            }
            constexpr int kThreads = 8, kWrites = 25;
            // The first write waits until the first write of every other writer has queued behind it, so that
            // they make a batch of several.
            std::optional<test_support::QueuedWrites> queued;
            if (!temp.postgres()) queued.emplace(store);
            std::atomic<bool> first{true};
            std::vector<std::vector<int64_t>> reported(kThreads);
            std::atomic<int> refused{0}, otherErrors{0};
            std::vector<std::thread> writers;
            for (int w = 0; w < kThreads; ++w) {
                writers.emplace_back([&, w] {
                    for (int i = 0; i < kWrites; ++i) {
                        const int64_t v = w * 1000 + i;
                        const bool dangling = trouble == Trouble::RefusedCommitWhileTheLogThrows && i % 5 == 4;
                        try {
                            store.Write([&](server::db::Connection& db) {
                                if (queued && first.exchange(false)) queued->WaitFor(kThreads - 1);
                                db.Cached(dangling ? "INSERT INTO t(v, p) VALUES(?, 999)"
                                                   : "INSERT INTO t(v) VALUES(?)")
                                    ->Bind(1, v)
                                    .Run();
                                if (trouble == Trouble::StepAfterTheCommitThrows) {
                                    store.AfterCommit([&] {
                                        ++stepsRun;
                                        throw 7;
                                    });
                                }
                            });
                            test_support::LetAllocationsSucceedOnThisThread();
                            reported[w].push_back(v);
                        } catch (const server::db::Error&) {
                            ++refused;
                        } catch (...) {
                            test_support::LetAllocationsSucceedOnThisThread();
                            ++otherErrors;
                        }
                    }
                });
            }
            for (auto& t : writers) t.join();
            if (otherErrors > 0) return 1;
            std::vector<int64_t> expected;
            for (const auto& r : reported) expected.insert(expected.end(), r.begin(), r.end());
            std::sort(expected.begin(), expected.end());
            const auto held = store.Read([](server::db::Connection& db) {
                std::vector<int64_t> rows;
                auto q = db.Cached("SELECT v FROM t ORDER BY v");
                while (q->Step()) rows.push_back(q->Int64(0));
                return rows;
            });
            if (held != expected) return 2;
            const bool someRefused = refused > 0;
            if (someRefused != (trouble == Trouble::RefusedCommitWhileTheLogThrows)) return 3;
            if (trouble == Trouble::ObserverThrows && observed == 0) return 4;
            if (trouble == Trouble::StepAfterTheCommitThrows && stepsRun != static_cast<int>(expected.size())) return 5;
            if (trouble == Trouble::NoMemoryAfterTheCommit && !memoryRanOut) return 6;
            store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(-1)")->Run(); });
            return 0;
        };
        const int code = test_support::InChild(writeThroughTrouble, test_support::kPatience.count());
        EXPECT_EQ(code, 0)
            << "trouble " << static_cast<int>(trouble)
            << "; 1: an error other than the database's, 2: the table differs from what was reported, "
               "3: refusals not as expected, 4/5: the observer or step never ran, 6: no batch of several, "
               "negative: the child hung and was ended, 99: an exception left the child";
    }
}

// A commit the database refuses whose rollback fails as well leaves the write connection inside its transaction:
// the store opens the connection anew, so the writes after it commit rather than failing to begin.
TEST(StoreWrites, AFailedRollbackAfterARefusedCommitDoesNotFailTheWritesAfterIt) {
    // The connection refuses the transaction's next commit and next rollback, once each.
    struct Refusals {
        int commits = 1;
        int rollbacks = 1;
    } refusals;
    TempDb temp;
    server::Store store(temp.path);
    store.Migrate("CREATE TABLE t(v TEXT)");
    const auto values = [&] {
        return store.Read([](server::db::Connection& db) {
            std::vector<std::string> found;
            auto q = db.Cached("SELECT v FROM t ORDER BY rowid");
            while (q->Step()) found.emplace_back(q->TextView(0));
            return found;
        });
    };
    EXPECT_THROW(store.Write([&](server::db::Connection& db) {
        db.Cached("INSERT INTO t(v) VALUES('refused')")->Run();
        sqlite3_set_authorizer(
            static_cast<server::sqlite::Connection&>(db).raw(),
            [](void* self, int action, const char* what, const char*, const char*, const char*) -> int {
                auto& left = *static_cast<Refusals*>(self);
                if (action != SQLITE_TRANSACTION || !what) return SQLITE_OK;
                int* count = std::string_view(what) == "COMMIT"     ? &left.commits
                             : std::string_view(what) == "ROLLBACK" ? &left.rollbacks
                                                                    : nullptr;
                if (!count || *count == 0) return SQLITE_OK;
                --*count;
                return SQLITE_DENY;
            },
            &refusals);
    }),
                 server::db::Error);
    ASSERT_EQ(refusals.commits, 0);
    ASSERT_EQ(refusals.rollbacks, 0);
    EXPECT_NO_THROW(
        store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES('next')")->Run(); }));
    EXPECT_NO_THROW(
        store.Write([](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES('last')")->Run(); }));
    EXPECT_EQ(values(), (std::vector<std::string>{"next", "last"}));
}

// Many writers at once, in batches small and large, the lead handed on after each batch or kept for a while: every
// writer returns once its write is committed, and each write is in the table once. In a child process ended after
// a while, so that a writer never woken fails the test instead of holding up the run.
TEST(StoreWrites, EveryWriterOfABatchIsWokenWhateverItsSize) {
    struct Case {
        int maxBatch;
        std::chrono::microseconds leadFor;
    };
    for (const Case c : {Case{2, std::chrono::microseconds(0)}, Case{7, std::chrono::microseconds(0)},
                         Case{256, std::chrono::microseconds(0)}, Case{256, std::chrono::microseconds(1000)}}) {
        TempDb temp;
        const int code = test_support::InChild(
            [&] {
                server::Store::Options options;
                options.maxBatch = c.maxBatch;
                options.leadFor = c.leadFor;
                server::Store store(temp.path, options);
                store.Migrate("CREATE TABLE t(v INTEGER PRIMARY KEY)");
                constexpr int kThreads = 24, kWrites = 60;
                std::vector<std::thread> writers;
                std::atomic<int> failed{0};
                for (int w = 0; w < kThreads; ++w) {
                    writers.emplace_back([&, w] {
                        for (int i = 0; i < kWrites; ++i) {
                            try {
                                store.Write([&](server::db::Connection& db) {
                                    db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, int64_t{w * kWrites + i}).Run();
                                });
                            } catch (...) {
                                ++failed;
                            }
                        }
                    });
                }
                for (auto& t : writers) t.join();
                if (failed > 0) return 1;
                const int64_t rows = store.Read([](server::db::Connection& db) { return RowsOfT(db); });
                return rows == kThreads * kWrites ? 0 : 2;
            },
            test_support::kPatience.count());
        EXPECT_EQ(code, 0) << "batches of " << c.maxBatch << ", lead for " << c.leadFor.count()
                           << " us; 1: a write failed, 2: rows missing, negative: a writer was never woken";
    }
}
