#include "engine/app/data_folder_lock.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
