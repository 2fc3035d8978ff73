#include "engine/app/storage_fault.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>

namespace engine {
namespace {

// Only a file's own contents count as damage; every answer of the file layer is the disk's, named as precisely as
// the system's errno allows.
TEST(StorageFaultTest, SqliteAnswersSayWhetherTheDiskOrTheFileIsAtFault) {
    struct Case {
        int result;
        int systemErrno;
        StorageFault fault;
        const char* why;
    };
    const Case cases[] = {
        {SQLITE_FULL, 0, StorageFault::DiskFull, "SQLite's own full disk"},
        {SQLITE_IOERR_WRITE, ENOSPC, StorageFault::DiskFull, "a write the disk had no room for"},
        {SQLITE_IOERR_SHMSIZE, ENOSPC, StorageFault::DiskFull,
         "shared memory that could not grow: the start of a WAL file"},
        {SQLITE_IOERR_WRITE, EDQUOT, StorageFault::DiskFull, "the user's quota"},
        {SQLITE_CANTOPEN, EROFS, StorageFault::ReadOnly, "a file that cannot be made on a read-only disk"},
        {SQLITE_READONLY, 0, StorageFault::ReadOnly, "a database opened read-only"},
        {SQLITE_READONLY_CANTINIT, EROFS, StorageFault::ReadOnly, "shared memory on a read-only disk"},
        {SQLITE_READONLY, EACCES, StorageFault::NoPermission, "read-only because the user may not write it"},
        {SQLITE_CANTOPEN, EACCES, StorageFault::NoPermission, "a folder the user may not enter"},
        {SQLITE_IOERR_READ, EIO, StorageFault::IoError, "a failing disk"},
        {SQLITE_IOERR, 0, StorageFault::IoError, "an I/O error with no more said"},
        {SQLITE_BUSY, 0, StorageFault::IoError, "a file held by another process is not damaged"},
        {SQLITE_CORRUPT, 0, StorageFault::None, "a corrupt file is damaged"},
        {SQLITE_NOTADB, 0, StorageFault::None, "a file that is not a database is damaged"},
        {SQLITE_CORRUPT, EIO, StorageFault::None, "damage stays damage whatever errno was left over"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(StorageFaultOfSqlite(c.result, c.systemErrno), c.fault);
    }
}

TEST(StorageFaultTest, OnlyErrnosOfTheDiskAreFaultsOfIt) {
    EXPECT_EQ(StorageFaultOfErrno(ENOSPC), StorageFault::DiskFull);
    EXPECT_EQ(StorageFaultOfErrno(EROFS), StorageFault::ReadOnly);
    EXPECT_EQ(StorageFaultOfErrno(EACCES), StorageFault::NoPermission);
    EXPECT_EQ(StorageFaultOfErrno(EPERM), StorageFault::NoPermission);
    EXPECT_EQ(StorageFaultOfErrno(EIO), StorageFault::IoError);
    EXPECT_EQ(StorageFaultOfErrno(ENOENT), StorageFault::None);
    EXPECT_EQ(StorageFaultOfErrno(0), StorageFault::None);
}

}  // namespace
}  // namespace engine
