#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/log/log.hpp"
#include "tests/engine/app/temp_folder.hpp"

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

}  // namespace
}  // namespace engine
