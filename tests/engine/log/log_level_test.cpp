#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/log.hpp"
#include "tests/engine/app/temp_folder.hpp"
#include "tests/support/child_process.hpp"

namespace engine {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LogLevels : ::testing::Test {
    void TearDown() override {
        Log::CloseFile();
        Log::SetFileLevel(LogLevel::Info);
        Log::SetStderrLevel(LogLevel::Info);
    }
    testing::TempFolder folder;
};

TEST_F(LogLevels, DebugLinesStayOutOfTheFileUntilAskedForWhileCapturesSeeThem) {
    const auto file = folder.path() / "game.log";
    ASSERT_TRUE(Log::OpenFile(file));
    LogCapture capture;
    Log::Debug("step {}", 1);
    Log::Info("the game starts");
    EXPECT_EQ(ReadAll(file), "[info] the game starts\n");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Debug);
    EXPECT_EQ(capture.Lines()[0].message, "step 1");

    Log::SetFileLevel(LogLevel::Debug);
    Log::Debug("step {}", 2);
    EXPECT_EQ(ReadAll(file), "[info] the game starts\n[debug] step 2\n");

    Log::SetFileLevel(LogLevel::Warning);
    Log::Info("quiet");
    Log::Warning("loud");
    EXPECT_EQ(ReadAll(file), "[info] the game starts\n[debug] step 2\n[warning] loud\n");
}

// A line that stderr refuses (here a full device) is dropped: the caller goes on, and the file and captures still
// get it.
TEST_F(LogLevels, ALineStderrRefusesIsDroppedWithoutFailingTheCaller) {
    const auto file = folder.path() / "game.log";
    const int code = test_support::InChild([&] {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0 || ::dup2(full, STDERR_FILENO) < 0) return 4;
        if (!Log::OpenFile(file)) return 5;
        LogCapture capture;
        try {
            Log::Error("the disk is full");
        } catch (...) {
            return 1;
        }
        if (!capture.Contains("the disk is full")) return 2;
        return ReadAll(file) == "[error] the disk is full\n" ? 0 : 3;
    });
    EXPECT_EQ(code, 0) << "1: the log threw, 2: not captured, 3: not in the file, 4/5: no full device or no file";
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The log names the player and their play: a new one is the user's only under umask 022, and one an older start
// left open to others is closed to them.
TEST(LogFileMode, TheLogFileIsTheUsersOnlyWhateverTheUmask) {
    testing::TempFolder folder;
    const auto made = folder.path() / "tamer.log";
    const auto older = folder.path() / "older.log";
    std::ofstream(older) << "an older start's lines\n";
    ::chmod(older.c_str(), 0644);
    const mode_t old = ::umask(022);
    for (const auto& file : {made, older}) {
        ASSERT_TRUE(Log::OpenFile(file));
        Log::CloseFile();
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    ::umask(old);
    EXPECT_EQ(ReadAll(older), "an older start's lines\n");
}

}  // namespace
}  // namespace engine
