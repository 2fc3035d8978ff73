#include "server/store/log_write_vfs.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "server/store/sqlite.hpp"
#include "server/store/store.hpp"
#include "tests/support/child_process.hpp"

namespace {

namespace fs = std::filesystem;

struct TempDir {
    fs::path dir = fs::temp_directory_path() / ("tamer-logvfs-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path path = dir / "t.db";
    TempDir() {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempDir() { fs::remove_all(dir); }
};

int64_t Count(server::db::Connection& db, const std::string& sql) {
    auto q = db.Cached(sql);
    return q->Step() ? q->Int64(0) : -1;
}

std::string IntegrityOf(const fs::path& path) {
    server::sqlite::Connection db(path, server::sqlite::Connection::Mode::ReadOnly);
    auto q = db.Cached("PRAGMA integrity_check");
    return q->Step() ? q->Text(0) : std::string("no answer");
}

}  // namespace

// Commits of every size reach the other connections at once: one page, a transaction whose frames are held over
// several writes, and again after the log started over.
TEST(LogWrites, EveryCommitIsReadByTheOtherConnectionsAsSoonAsItReturns) {
    TempDir temp;
    ASSERT_NE(server::sqlite::LogWriteVfs(), nullptr);
    server::sqlite::Connection writer(temp.path);
    writer.Exec("CREATE TABLE t(v TEXT)");
    server::sqlite::Connection reader(temp.path, server::sqlite::Connection::Mode::ReadOnly);
    const std::string row(3000, 'x');
    int64_t rows = 0;
    for (const int size : {1, 2, 300, 1, 40}) {
        writer.Exec("BEGIN IMMEDIATE");
        for (int i = 0; i < size; ++i) writer.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run();
        writer.Exec("COMMIT");
        rows += size;
        EXPECT_EQ(Count(reader, "SELECT count(*) FROM t"), rows) << "after a commit of " << size;
        if (size == 300) {
            // Copied back whole: the next commit starts the log over from its beginning.
            writer.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
    }
    EXPECT_EQ(IntegrityOf(temp.path), "ok");
}

// A transaction larger than the page cache spills frames into the log before it ends; undone, none of them is
// ever read, and what commits after it is whole.
TEST(LogWrites, FramesOfAnUndoneTransactionAreNeverRead) {
    TempDir temp;
    {
        server::sqlite::Connection writer(temp.path);
        writer.Exec("PRAGMA cache_size=10; CREATE TABLE t(v TEXT)");
        const std::string row(2000, 'y');
        writer.Exec("BEGIN IMMEDIATE");
        for (int i = 0; i < 500; ++i) writer.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run();
        writer.Exec("ROLLBACK");
        writer.Exec("INSERT INTO t(v) VALUES('kept')");
        server::sqlite::Connection reader(temp.path, server::sqlite::Connection::Mode::ReadOnly);
        EXPECT_EQ(Count(reader, "SELECT count(*) FROM t"), 1);
    }
    server::sqlite::Connection reopened(temp.path);
    EXPECT_EQ(Count(reopened, "SELECT count(*) FROM t WHERE v = 'kept'"), 1);
    EXPECT_EQ(Count(reopened, "SELECT count(*) FROM t"), 1);
    EXPECT_EQ(IntegrityOf(temp.path), "ok");
}

// A process killed while it commits loses nothing it was told was committed, and leaves a database that opens
// whole. The child writes rows of growing size through the store and writes down each one once its write returned.
TEST(LogWrites, AKilledWriterLosesNoAcknowledgedCommit) {
    TempDir temp;
    const fs::path acknowledged = temp.dir / "acknowledged";
    {
        server::Store store(temp.path);
        store.Migrate("CREATE TABLE t(n INTEGER PRIMARY KEY, v TEXT)");
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        server::Store store(temp.path);
        for (int64_t n = 1;; ++n) {
            const std::string v(static_cast<std::size_t>(100 + (n * 977) % 20000), 'z');
            store.Write([&](server::db::Connection& db) {
                db.Cached("INSERT INTO t(n, v) VALUES(?, ?)")->Bind(1, n).Bind(2, v).Run();
            });
            if (::write(pipeFds[1], &n, sizeof n) != sizeof n) _exit(3);
        }
    }
    ::close(pipeFds[1]);
    int64_t last = 0;
    int64_t n = 0;
    while (last < 2000 && ::read(pipeFds[0], &n, sizeof n) == sizeof n) last = n;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Whatever the child acknowledged before it died is counted (the pipe may hold a few more).
    while (::read(pipeFds[0], &n, sizeof n) == sizeof n) last = n;
    ::close(pipeFds[0]);
    ASSERT_GE(last, 2000);

    server::Store store(temp.path);
    const int64_t kept = store.Read([](server::db::Connection& db) { return Count(db, "SELECT max(n) FROM t"); });
    EXPECT_GE(kept, last);
    EXPECT_EQ(store.Read([](server::db::Connection& db) { return Count(db, "SELECT count(*) FROM t"); }), kept);
    EXPECT_EQ(IntegrityOf(temp.path), "ok");
}

// When the frames cannot be written (here past the file size limit), the commit fails with that error instead of
// being reported done, and the database holds exactly what committed before: frames held until the commit's last
// one (a row of 45 KB), and frames written in parts before it (a row of 200 KB).
TEST(LogWrites, AFrameWriteThatFailsFailsItsCommit) {
    for (const std::size_t size : {45000u, 200000u}) {
        TempDir temp;
        {
            server::Store store(temp.path);
            store.Migrate("CREATE TABLE t(v TEXT)");
            store.Write([](server::db::Connection& db) { db.Exec("INSERT INTO t(v) VALUES('before')"); });
        }
        ASSERT_FALSE(fs::exists(temp.path.string() + "-wal"));
        const int code = test_support::InChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            server::Store store(temp.path);
            // Room for the shared memory (32 KB) and the database, not for the row's frames in the log.
            rlimit limit{40 << 10, RLIM_INFINITY};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 4;
            const std::string row(size, 'w');
            try {
                store.Write(
                    [&](server::db::Connection& db) { db.Cached("INSERT INTO t(v) VALUES(?)")->Bind(1, row).Run(); });
            } catch (const server::db::Error&) {
                return 0;
            }
            return 5;
        });
        EXPECT_EQ(code, 0) << "a row of " << size << " bytes; 4: no limit could be set, 5: reported committed";
        server::Store store(temp.path);
        EXPECT_EQ(store.Read([](server::db::Connection& db) { return Count(db, "SELECT count(*) FROM t"); }), 1);
        EXPECT_EQ(IntegrityOf(temp.path), "ok");
    }
}
