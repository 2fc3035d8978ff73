#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/application.hpp"
#include "engine/core/scene.hpp"
#include "game/core/player/player.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace std::chrono_literals;

// A player who closes the game's window, without the exit popup's save, and starts again.
class CloseWindowSaveTest : public startup_test::PlayScreenFlowTest {
protected:
    game::Player* Restart() {
        Wait(20s);
        StartGame();
        if (!PressStart()) return nullptr;
        if (!StepUntil([] { return static_cast<bool>(game::Player::localPlayer); })) return nullptr;
        return game::Player::localPlayer.get();
    }
};

TEST_F(CloseWindowSaveTest, WhatWasPlayedSinceTheLastAutomaticSaveIsThereAtTheNextStart) {
    StartService();
    game::Player* tamer = EnterPlay("Closer1");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(tamer->PlayerLocalSave(game::SaveTiming::Force));
    // A minute of play, well before the next automatic save: a level and some gold.
    StepUntil([] { return false; }, 1);
    tamer->level += 1;
    tamer->experience = 3;
    tamer->gold += 777;
    const int32_t level = tamer->level;
    const double gold = tamer->gold;
    // The window's close, as the application ends.
    engine::SceneManager::SendApplicationQuit();

    game::Player* again = Restart();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->level, level);
    EXPECT_EQ(again->experience, 3);
    EXPECT_DOUBLE_EQ(again->gold, gold);
}

// The exit popup's 종료 without its 저장 keeps what was played, as closing the window does: here stat points spent
// since the last save.
TEST_F(CloseWindowSaveTest, TheExitPopupsQuitKeepsTheStatPointsSpentSinceTheLastSave) {
    StartService();
    game::Player* tamer = EnterPlay("Closer2");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(tamer->PlayerLocalSave(game::SaveTiming::Force));
    ASSERT_GE(tamer->GetHasStatPoint(), 2);
    ASSERT_TRUE(tamer->StatLevelUp(game::StatType::attack));
    ASSERT_TRUE(tamer->StatLevelUp(game::StatType::healthMax));
    const int32_t attack = tamer->StatLevel_Attack;
    const int32_t healthMax = tamer->StatLevel_HealthMax;
    const int32_t left = tamer->GetHasStatPoint();

    game::UIGameExitPopup* exit = OpenExitPopup();
    ASSERT_TRUE(exit);
    ASSERT_TRUE(Tap(ButtonIn(exit->Panel.get(), "btn_quit")));
    EXPECT_TRUE(engine::Application::quitRequested());
    // The application ends after the quit the popup asked for.
    engine::SceneManager::SendApplicationQuit();
    engine::Application::ResetForTests();

    game::Player* again = Restart();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->StatLevel_Attack, attack);
    EXPECT_EQ(again->StatLevel_HealthMax, healthMax);
    EXPECT_EQ(again->GetHasStatPoint(), left);
}

}  // namespace
