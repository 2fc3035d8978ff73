#include "engine/app/storage_fault.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

// Faults met for real on real files and folders: each is put down to the disk or the folder, each kind to its own
// fault with its own words, and a failure that is not the disk's (a missing file) to none.
TEST(StorageFaultTest, RealFaultsOfFilesAndFoldersAreNamedEachAsItIs) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("tamer-storage-fault-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "a-folder");
    std::ofstream(folder / "a-file") << "x";
    fs::create_symlink(folder / "a-file", folder / "a-link");
    fs::create_directories(folder / "closed");
    fs::permissions(folder / "closed", fs::perms::owner_read | fs::perms::owner_exec);

    // The errno of a call that failed, 0 when it did not.
    auto errnoOf = [](int result) { return result < 0 ? errno : 0; };
    auto openFails = [&](const fs::path& path, int flags) {
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
        const int error = errnoOf(fd);
        if (fd >= 0) ::close(fd);
        return error;
    };
    auto writeFails = [&](const fs::path& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        const int error = errnoOf(static_cast<int>(::write(fd, "x", 1)));
        ::close(fd);
        return error;
    };
    auto readFails = [&](const fs::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return errno;
        char byte;
        const int error = errnoOf(static_cast<int>(::read(fd, &byte, 1)));
        ::close(fd);
        return error;
    };
    struct Case {
        const char* what;
        std::function<int()> fail;
        StorageFault fault;
    };
    const std::vector<Case> cases = {
        {"a disk with no room left", [&] { return writeFails("/dev/full"); }, StorageFault::DiskFull},
        {"a read the device refuses", [&] { return readFails("/proc/self/mem"); }, StorageFault::IoError},
        {"a folder made under a file", [&] { return errnoOf(::mkdir((folder / "a-file" / "x").c_str(), 0700)); },
         StorageFault::NotAFolder},
        {"a name over 255 bytes", [&] { return openFails(folder / std::string(300, 'n'), O_RDWR | O_CREAT); },
         StorageFault::NameTooLong},
        {"a link where a file should be", [&] { return openFails(folder / "a-link", O_RDWR | O_NOFOLLOW); },
         StorageFault::LinkInPlace},
        {"a folder where a file should be", [&] { return openFails(folder / "a-folder", O_RDWR); },
         StorageFault::FolderInPlace},
        {"a folder the user may not write", [&] { return openFails(folder / "closed" / "x", O_RDWR | O_CREAT); },
         StorageFault::NoPermission},
        {"a hard link to a folder, which no one may make",
         [&] { return errnoOf(::link((folder / "a-folder").c_str(), (folder / "linked").c_str())); },
         StorageFault::NoPermission},
        {"a file that is not there", [&] { return openFails(folder / "missing", O_RDONLY); }, StorageFault::None},
    };
    std::set<std::string> words;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The system lets its administrator write anywhere: the folder's rights stop no one there.
        if (c.fault == StorageFault::NoPermission && ::geteuid() == 0) continue;
        const int error = c.fail();
        ASSERT_NE(error, 0) << "the call did not fail";
        EXPECT_EQ(StorageFaultOfErrno(error), c.fault) << std::strerror(error);
        if (c.fault != StorageFault::None && error != EPERM) {
            EXPECT_TRUE(words.insert(DescribeStorageFault(c.fault)).second) << "two faults told in the same words";
        }
    }
    // A call that went well leaves nothing to name.
    EXPECT_EQ(StorageFaultOfErrno(openFails(folder / "a-file", O_RDONLY)), StorageFault::None);
    fs::permissions(folder / "closed", fs::perms::owner_all);
    fs::remove_all(folder);
}

// A database SQLite opened read-only is put down to what keeps it from being written: the user's rights on the file
// or on its folder (where its log goes), else a read-only disk.
TEST(StorageFaultTest, AReadOnlyDatabaseIsPutDownToTheRightsOrTheDisk) {
    namespace fs = std::filesystem;
    if (::geteuid() == 0) GTEST_SKIP() << "the system's administrator may write anywhere";
    const fs::path folder = fs::temp_directory_path() / ("tamer-readonly-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "save.db") << "";
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(StorageFaultOfErrno(WhyOnlyReadable(folder / "save.db")), StorageFault::NoPermission);
    fs::permissions(folder, fs::perms::owner_all);
    fs::permissions(folder / "save.db", fs::perms::owner_read);
    EXPECT_EQ(StorageFaultOfErrno(WhyOnlyReadable(folder / "save.db")), StorageFault::NoPermission);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace engine
