#include "engine/app/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "tests/engine/app/temp_folder.hpp"

namespace engine {
namespace {

using testing::TempFolder;

// The lock is the kernel's, per open file: a second holder is refused while the first lives, in this process too,
// and taken as soon as the first is gone, with no stale state left in the folder to clear.
TEST(DataFolderLockTest, OneHolderAtATimeAndFreeOnceTheHolderIsGone) {
    TempFolder temp;
    {
        DataFolderLock first = DataFolderLock::Take(temp.path());
        ASSERT_EQ(first.state(), DataFolderLock::State::Held);
        DataFolderLock second = DataFolderLock::Take(temp.path());
        EXPECT_EQ(second.state(), DataFolderLock::State::InUse);
        DataFolderLock moved = std::move(first);
        EXPECT_EQ(DataFolderLock::Take(temp.path()).state(), DataFolderLock::State::InUse);
    }
    EXPECT_EQ(DataFolderLock::Take(temp.path()).state(), DataFolderLock::State::Held);
}

// The lock goes with the folder: a lock file renamed or deleted under the holder lets no second holder in.
TEST(DataFolderLockTest, TheFolderStaysHeldWhateverBecomesOfItsLockFile) {
    TempFolder temp;
    DataFolderLock first = DataFolderLock::Take(temp.path());
    ASSERT_EQ(first.state(), DataFolderLock::State::Held);
    const std::filesystem::path file = DataFolderLock::FileIn(temp.path());
    std::filesystem::rename(file, temp.path() / "elsewhere");
    EXPECT_EQ(DataFolderLock::Take(temp.path()).state(), DataFolderLock::State::InUse);
    std::filesystem::remove(temp.path() / "elsewhere");
    EXPECT_EQ(DataFolderLock::Take(temp.path()).state(), DataFolderLock::State::InUse);
}

// On a file system that keeps no locks the folder is still taken, saying so, for the game to warn and play on.
TEST(DataFolderLockTest, AFileSystemWithoutLocksIsToldApartFromAFolderInUse) {
    TempFolder temp;
    DataFolderLock::SetLockCallForTests([](int, int) {
        errno = ENOLCK;
        return -1;
    });
    DataFolderLock lock = DataFolderLock::Take(temp.path());
    DataFolderLock::SetLockCallForTests(nullptr);
    EXPECT_EQ(lock.state(), DataFolderLock::State::NotSupported);
    EXPECT_EQ(lock.error(), ENOLCK);
    EXPECT_TRUE(std::filesystem::exists(DataFolderLock::FileIn(temp.path())));
}

TEST(DataFolderLockTest, TheLockFileIsTheUsersOnlyWhateverTheUmask) {
    TempFolder temp;
    const mode_t old = ::umask(022);
    DataFolderLock lock = DataFolderLock::Take(temp.path());
    ::umask(old);
    ASSERT_EQ(lock.state(), DataFolderLock::State::Held);
    struct stat st {};
    ASSERT_EQ(::stat(DataFolderLock::FileIn(temp.path()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(DataFolderLockTest, AFolderThatIsNotThereCannotBeLockedAndSaysWhy) {
    TempFolder temp;
    DataFolderLock lock = DataFolderLock::Take(temp.path() / "missing");
    EXPECT_EQ(lock.state(), DataFolderLock::State::CannotLock);
    EXPECT_EQ(lock.error(), ENOENT);
}

}  // namespace
}  // namespace engine
