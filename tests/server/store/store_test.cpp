#include "server/store/store.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

struct TempDb {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tamer-store-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::path path = dir / "t.db";
    TempDb() { std::filesystem::create_directories(dir); }
    ~TempDb() { std::filesystem::remove_all(dir); }
};

}  // namespace

TEST(StoreWrites, AFailingWriteIsUndoneAloneWhileItsBatchCommits) {
    TempDb temp;
    server::Store store(temp.path);
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
    std::atomic<int> failures{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < 16; ++i) {
        writers.emplace_back([&, i] {
            try {
                store.Write([&](server::sqlite::Connection& db) {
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
    int count = store.Read([](server::sqlite::Connection& db) {
        auto q = db.Cached("SELECT COUNT(*), MAX(v) FROM t");
        q->Step();
        EXPECT_LT(q->Int64(1), 1000);
        return static_cast<int>(q->Int64(0));
    });
    EXPECT_EQ(count, 8);
    EXPECT_LE(store.Commits(), 16u);
}

TEST(StoreWrites, AFailingWriteAloneInItsBatchLeavesNothingBehind) {
    TempDb temp;
    server::Store store(temp.path);
    store.Migrate("CREATE TABLE t(v INTEGER)");
    // One writer at a time, so each write is its own batch.
    EXPECT_THROW(store.Write([](server::sqlite::Connection& db) {
        db.Cached("INSERT INTO t(v) VALUES(1)")->Run();
        throw std::runtime_error("fail");
    }),
                 std::runtime_error);
    store.Write([](server::sqlite::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(2)")->Run(); });
    auto rows = store.Read([](server::sqlite::Connection& db) {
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
    TempDb temp;
    server::Store store(temp.path);
    store.Migrate("CREATE TABLE t(v INTEGER UNIQUE)");
    auto insert = [&](int v) {
        store.Write([&](server::sqlite::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, v).Run(); });
    };
    insert(1);
    try {
        insert(1);
        FAIL() << "expected a constraint error";
    } catch (const server::sqlite::Error& e) {
        EXPECT_TRUE(e.IsConstraint());
    }
    EXPECT_EQ(store.WritesCommitted(), 2u);  // the schema and the first insert
}

TEST(StoreWrites, ValuesAreBoundNotSpliced) {
    TempDb temp;
    server::Store store(temp.path);
    store.Migrate("CREATE TABLE t(s TEXT)");
    const std::string nasty = "x'); DROP TABLE t; --";
    store.Write([&](server::sqlite::Connection& db) { db.Cached("INSERT INTO t(s) VALUES(?)")->Bind(1, nasty).Run(); });
    auto back = store.Read([](server::sqlite::Connection& db) {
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
        store.Write([](server::sqlite::Connection& db) { db.Exec("INSERT INTO t VALUES(42)"); });
    }
    server::Store store(temp.path);
    auto mode = store.Read([](server::sqlite::Connection& db) {
        auto q = db.Cached("PRAGMA journal_mode");
        return q->Step() ? q->Text(0) : std::string();
    });
    EXPECT_EQ(mode, "wal");
    auto v = store.Read([](server::sqlite::Connection& db) {
        auto q = db.Cached("SELECT v FROM t");
        return q->Step() ? q->Int64(0) : -1;
    });
    EXPECT_EQ(v, 42);
}

// A writer that keeps committing past the WAL limit has it copied back at most once per pause rather than after
// every commit, and once the writes stop the last of it is copied back too.
TEST(StoreCheckpoints, AreSpacedOutWhileWritesKeepComingAndCatchUpAfterwards) {
    TempDb temp;
    server::Store::Options options;
    options.checkpointPages = 4;
    options.checkpointPause = std::chrono::milliseconds(100);
    server::Store store(temp.path, options);
    store.Migrate("CREATE TABLE t(v TEXT)");
    const std::string row(3000, 'x');
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        store.Write(
            [&](server::sqlite::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run(); });
    }
    const auto pauses = (std::chrono::steady_clock::now() - start) / options.checkpointPause;
    EXPECT_LE(store.Checkpoints(), static_cast<uint64_t>(pauses) + 1);

    // Every row is in the database file itself once the checkpoint thread has caught up.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(temp.path) < 300u * 3000u && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(std::filesystem::file_size(temp.path), 300u * 3000u);
}
