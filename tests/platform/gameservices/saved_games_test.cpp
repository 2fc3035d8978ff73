#include "platform/gameservices/saved_games.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

TEST(FileSavedGames, AnswersArriveOnALaterFrameAndDataRoundTrips) {
    auto folder = std::filesystem::temp_directory_path() / ("tamer-savedgames-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    platform::FileSavedGames games(folder);
    std::optional<platform::SavedGame> opened;
    games.OpenWithAutomaticConflictResolution("GPGSGameSave", [&](const platform::SavedGame* g, const std::string& e) {
        EXPECT_TRUE(e.empty());
        if (g) opened = *g;
    });
    games.Poll();
    EXPECT_FALSE(opened.has_value());
    games.Poll();
    ASSERT_TRUE(opened && opened->isOpen);
    std::string written = "not yet";
    games.CommitUpdate(*opened, "{\"SaveTime\":\"\"}",
                       [&](const platform::SavedGames::WriteOutcome& o) { written = o.error; });
    games.Poll();
    games.Poll();
    EXPECT_EQ(written, "");
    std::string data;
    games.ReadBinaryData(*opened, [&](const std::string& d, const std::string&) { data = d; });
    games.Poll();
    games.Poll();
    EXPECT_EQ(data, "{\"SaveTime\":\"\"}");
    std::string error;
    games.OpenWithAutomaticConflictResolution("../escape", [&](const platform::SavedGame* g, const std::string& e) {
        EXPECT_EQ(g, nullptr);
        error = e;
    });
    games.Poll();
    games.Poll();
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(folder);
}
