/*
 * Checks where the data folder is and which names may be used inside it. An override comes first,
 * then an absolute XDG_DATA_HOME, then a folder under HOME. Path only computes the location,
 * Ensure creates it, and Resolve turns a relative name into a path below it or refuses.
 */
#include "engine/app/data_folder.hpp"

#include <gtest/gtest.h>

#include "tests/engine/app/temp_folder.hpp"

namespace engine {
namespace {

using testing::ScopedEnv;
using testing::TempFolder;

// The override is process-wide, so it is cleared on both sides of a test; one left behind would
// hide the environment variables.
struct DataFolderPaths : ::testing::Test {
    void SetUp() override { DataFolder::ResetForTests(); }
    void TearDown() override { DataFolder::ResetForTests(); }
};

TEST_F(DataFolderPaths, FollowsXdgDataHomeThenHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/srv/data");
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path("/srv/data/tamer"));
    }
    {
        // Relative values are not valid base directories and are ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path("/home/someone/.local/share/tamer"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DataFolder::Path(), std::filesystem::path("/home/someone/.local/share/tamer"));
    }
}

TEST_F(DataFolderPaths, OverrideWinsAndIsCreatedOnDemand) {
    TempFolder temp;
    auto folder = temp.path() / "nested" / "data";
    DataFolder::SetOverride(folder);
    EXPECT_EQ(DataFolder::Path(), folder);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(DataFolder::Ensure());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // An empty path removes the override rather than naming the current folder.
    DataFolder::SetOverride({});
    EXPECT_EQ(DataFolder::Path(), DataFolder::DefaultPath());
}

TEST_F(DataFolderPaths, EnsureFailsWhenAFileIsInTheWay) {
    TempFolder temp;
    // A plain file stands where a parent folder is needed, so creating the folders below it must
    // fail.
    testing::WriteRaw(temp.path() / "blocker", "x");
    DataFolder::SetOverride(temp.path() / "blocker" / "data");
    EXPECT_FALSE(DataFolder::Ensure());
}

TEST_F(DataFolderPaths, ResolveStaysInsideTheFolder) {
    DataFolder::SetOverride("/data/tamer");
    struct Case {
        const char* relative;
        const char* expected;  // nullptr: refused
    };
    // Dots and doubled slashes are tidied away before the decision. "saves/.." is refused although
    // it does not leave the folder, because it names the folder itself, as "." does.
    const Case cases[] = {
        {"settings.json", "/data/tamer/settings.json"},
        {"saves/slot1.db", "/data/tamer/saves/slot1.db"},
        {"./saves//a.db", "/data/tamer/saves/a.db"},
        {"a/./b", "/data/tamer/a/b"},
        {"", nullptr},
        {".", nullptr},
        {"..", nullptr},
        {"../other", nullptr},
        {"saves/../../etc/passwd", nullptr},
        {"saves/..", nullptr},
        {"/etc/passwd", nullptr},
        {"//server/share", nullptr},
    };
    for (const auto& c : cases) {
        auto resolved = DataFolder::Resolve(c.relative);
        if (c.expected == nullptr) {
            EXPECT_FALSE(resolved.has_value()) << c.relative;
        } else {
            ASSERT_TRUE(resolved.has_value()) << c.relative;
            EXPECT_EQ(*resolved, std::filesystem::path(c.expected)) << c.relative;
        }
    }
    // The explicit length keeps the zero byte in the name; C file calls would stop there and open
    // "a" instead.
    EXPECT_FALSE(DataFolder::Resolve(std::string_view("a\0b", 3)).has_value());
}

}  // namespace
}  // namespace engine
