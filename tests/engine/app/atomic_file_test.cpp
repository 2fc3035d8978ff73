/*
 * Checks that a file write replaces the whole target or leaves it untouched. AtomicFile writes a
 * temporary file beside the target and renames it over the target, so an interrupted write leaves
 * the old contents plus a stray file with a recognisable name. The tests cover that path, the
 * cleanup of such strays, and the permissions of files and of folders made on the way. A switch
 * that stops a write just before its rename plays the part of a crash.
 */
#include "engine/app/atomic_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "tests/engine/app/temp_folder.hpp"

namespace engine {
namespace {

using testing::ReadAll;
using testing::TempFolder;

struct AtomicFileWrite : ::testing::Test {
    // The stop switch is shared by the whole process; left on, it would make the writes of later
    // tests fail.
    void TearDown() override { AtomicFile::ResetForTests(); }

    // Counts the temporary files of this one target in its folder, which must exist, since
    // directory_iterator throws otherwise.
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
    // The folder "sub" does not exist yet, so Write has to create it. The longer first text would
    // leave a tail behind if the second write reused the file without cutting it.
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

    // RemoveLeftovers returns how many files it deleted, and the target itself must not be among
    // them.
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
    // Unlike the simulated crash, a rename that fails is an ordinary error: Write reports it and
    // removes its own temporary file.
    EXPECT_EQ(Leftovers(path), 0);
}

TEST_F(AtomicFileWrite, KeepsPermissionsOfTheReplacedFile) {
    auto path = temp.path() / "file.txt";
    ASSERT_TRUE(AtomicFile::Write(path, "a"));
    // The mode is changed after the first write, so the second has to carry it over from the old
    // file to the one that replaces it.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(AtomicFile::Write(path, "b"));
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0640));
}

TEST_F(AtomicFileWrite, PrivateWritesAreOwnerOnlyEvenOverAReadableFile) {
    auto path = temp.path() / "token";
    ASSERT_TRUE(AtomicFile::Write(path, "a"));
    // A plain Write would keep this 0644. WritePrivate must end at 0600 whether it replaces a
    // readable file or makes a new one.
    std::filesystem::permissions(path, std::filesystem::perms(0644));
    ASSERT_TRUE(AtomicFile::WritePrivate(path, "b"));
    EXPECT_EQ(ReadAll(path), "b");
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
    ASSERT_TRUE(AtomicFile::WritePrivate(temp.path() / "new", "c"));
    EXPECT_EQ(std::filesystem::status(temp.path() / "new").permissions(), std::filesystem::perms(0600));
}

TEST_F(AtomicFileWrite, LeftoverNamesAreOnlyOurOwn) {
    auto path = temp.path() / "settings.json";
    // A leftover's name is the full target name, then ".tmp-" and a suffix of six letters or
    // digits, with nothing after it.
    EXPECT_TRUE(AtomicFile::IsLeftoverOf(path, temp.path() / "settings.json.tmp-a1B2c3"));
    EXPECT_FALSE(AtomicFile::IsLeftoverOf(path, temp.path() / "settings.json"));
    EXPECT_FALSE(AtomicFile::IsLeftoverOf(path, temp.path() / "settings.json.tmp-a1B2c3.bak"));
    EXPECT_FALSE(AtomicFile::IsLeftoverOf(path, temp.path() / "other.json.tmp-a1B2c3"));
}

// A start that holds its data folder clears what interrupted writes of any file left there, and nothing else.
TEST_F(AtomicFileWrite, EveryLeftoverInAFolderIsRemovedAndOnlyThose) {
    const std::vector<std::string> leftovers = {"settings.json.tmp-a1B2c3", "backend_token.tmp-ZZ9x0q",
                                                "GPGSGameSave.save.tmp-000000"};
    // These come close to the pattern: "notes.tmp-abc" has three characters where six are needed,
    // and the .bak name goes on after them.
    const std::vector<std::string> kept = {"settings.json", "notes.tmp-abc", "settings.json.tmp-a1B2c3.bak",
                                           "android.dump"};
    for (const auto& name : leftovers) testing::WriteRaw(temp.path() / name, "half");
    for (const auto& name : kept) testing::WriteRaw(temp.path() / name, "whole");
    std::filesystem::create_directories(temp.path() / "sub");
    // The name matches, but the file lies one level down. The cleanup does not descend, so it is
    // neither counted nor removed.
    testing::WriteRaw(temp.path() / "sub" / "store.json.tmp-q1w2e3", "below");

    EXPECT_EQ(AtomicFile::RemoveAllLeftoversIn(temp.path()), 3);
    for (const auto& name : leftovers) EXPECT_FALSE(std::filesystem::exists(temp.path() / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(temp.path() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "sub" / "store.json.tmp-q1w2e3"));
}

// A folder made for a file is the user's only, as the file is: the data folder's parts never open to others.
TEST_F(AtomicFileWrite, AFolderMadeForAFileIsTheUsersOnlyUnderUmask022) {
    // Under this umask a folder made with the usual 0777 would come out as 0755, open to others
    // for reading. The umask belongs to the whole process, so it is put back before the first
    // assertion can leave the test.
    const mode_t old = ::umask(022);
    const bool written = AtomicFile::Write(temp.path() / "made" / "deeper" / "file.txt", "x");
    ::umask(old);
    ASSERT_TRUE(written);
    for (const auto& folder : {temp.path() / "made", temp.path() / "made" / "deeper"}) {
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        // The mask strips the file type bits from st_mode and leaves the permissions to compare.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(AtomicFileWrite, ReadOfMissingFileIsEmpty) {
    std::string error;
    EXPECT_FALSE(AtomicFile::Read(temp.path() / "missing", &error).has_value());
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine
