#include <fcntl.h>
#include <gtest/gtest.h>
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
