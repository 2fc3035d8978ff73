#include "engine/app/atomic_file.hpp"

#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "tests/engine/app/temp_folder.hpp"

namespace engine {
namespace {

using testing::ReadAll;
using testing::TempFolder;

struct AtomicFileWrite : ::testing::Test {
    void TearDown() override { AtomicFile::ResetForTests(); }

    int Leftovers(const std::filesystem::path& target) {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(target.parent_path())) {
            if (AtomicFile::IsLeftoverOf(target, entry.path())) ++count;
        }
        return count;
    }
    TempFolder temp;
};

TEST_F(AtomicFileWrite, WritesAndReplacesWholeContents) {
    auto path = temp.path() / "sub" / "file.txt";
    ASSERT_TRUE(AtomicFile::Write(path, "first contents, longer than the second"));
    ASSERT_TRUE(AtomicFile::Write(path, "second"));
    EXPECT_EQ(ReadAll(path), "second");
    EXPECT_EQ(AtomicFile::Read(path).value_or("?"), "second");
    EXPECT_EQ(Leftovers(path), 0);
}

TEST_F(AtomicFileWrite, CrashBeforeRenameKeepsTheOldFile) {
    auto path = temp.path() / "file.txt";
    ASSERT_TRUE(AtomicFile::Write(path, "old"));
    AtomicFile::SetStopBeforeRenameForTests(true);
    EXPECT_FALSE(AtomicFile::Write(path, "new"));
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Leftovers(path), 1);

    EXPECT_EQ(AtomicFile::RemoveLeftovers(path), 1);
    EXPECT_EQ(Leftovers(path), 0);
    EXPECT_EQ(ReadAll(path), "old");
}

TEST_F(AtomicFileWrite, FailureLeavesTargetAndNoTemporaryFile) {
    // The target is a folder: the rename cannot replace it.
    auto path = temp.path() / "target";
    std::filesystem::create_directory(path);
    LogCapture log;
    std::string error;
    EXPECT_FALSE(AtomicFile::Write(path, "data", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Contains("Cannot write"));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(Leftovers(path), 0);
}

TEST_F(AtomicFileWrite, KeepsPermissionsOfTheReplacedFile) {
    auto path = temp.path() / "file.txt";
    ASSERT_TRUE(AtomicFile::Write(path, "a"));
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(AtomicFile::Write(path, "b"));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

TEST_F(AtomicFileWrite, PrivateWritesAreOwnerOnlyEvenOverAReadableFile) {
    auto path = temp.path() / "token";
    ASSERT_TRUE(AtomicFile::Write(path, "a"));
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    ASSERT_TRUE(AtomicFile::WritePrivate(path, "b"));
    EXPECT_EQ(ReadAll(path), "b");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    ASSERT_TRUE(AtomicFile::WritePrivate(temp.path() / "new", "c"));
    EXPECT_EQ(std::filesystem::status(temp.path() / "new").permissions(), std::filesystem::perms(0600));
}

TEST_F(AtomicFileWrite, LeftoverNamesAreOnlyOurOwn) {
    auto path = temp.path() / "settings.json";
    EXPECT_TRUE(AtomicFile::IsLeftoverOf(path, temp.path() / "settings.json.tmp-a1B2c3"));
    EXPECT_FALSE(AtomicFile::IsLeftoverOf(path, temp.path() / "settings.json"));
    EXPECT_FALSE(AtomicFile::IsLeftoverOf(path, temp.path() / "settings.json.tmp-a1B2c3.bak"));
    EXPECT_FALSE(AtomicFile::IsLeftoverOf(path, temp.path() / "other.json.tmp-a1B2c3"));
}

TEST_F(AtomicFileWrite, ReadOfMissingFileIsEmpty) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(temp.path() / "missing", &error).has_value());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
