/*
 * Tests the idle-screen component: the automatic save timer and its shorter paces, the check made
 * on resuming from a pause, the periodic event-list request, and the screen itself with its unlock
 * slider and clock. Saves are counted from the log and confirmed in the database. Time moves in
 * two ways: Seconds runs world frames, so the component's timers count, while Pause moves the
 * clocks with no frame in between.
 */
#include <chrono>

#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "tests/game/controls/controls_fixture.hpp"

namespace {

using game::SaveTiming;
using game::UICameraOff;
using game::UIOption;
using std::chrono::seconds;

// The idle-screen component over a save database in a fresh data folder, with the local player signed in.
class IdleScreenTest : public controls_test::ControlsTest {
protected:
    IdleScreenTest() {
        OpenSaveDatabase();
        world.Create("BackEndServerManager")->AddComponent<game::BackEndServerManager>()->MyNickName = "Tamer";
        off = UICameraOff::Create(root());
        game::CameraScreens::Of(*manager).cameraOff = off;
        player = MakeLocalPlayer();
    }
    // Matches the part of the log line before the pace's name, so saves at any pace are counted.
    int AutoSaves() const { return log.Count("자동 저장 호출 Level"); }
    void Seconds(double s) { world.StepSeconds(s); }
    // Moves the device's clock (and with it the server clock) on by that much, as a long pause does.
    void Pause(seconds s) {
        // Both clocks have to move together, because the server time follows the game clock while
        // other times are read from the wall clock.
        world.clock().Advance(static_cast<double>(s.count()));
        world.wallClock().Set(world.wallClock().UtcNow() + s);
    }
    // The server clock as the version check leaves it: the service's time now.
    static void SyncServerClock() {
        game::BackEndServerManager::bLoadServerTime = true;
        // A pair: the server time and the game-clock moment it was taken at. Later server times
        // are this one plus the game time passed since, so setting only one of them would shift
        // the result.
        game::BackEndServerManager::BackEndTime = engine::Clock::UtcNow();
        game::BackEndServerManager::backEndTimeRealtime = engine::Clock::GameTime();
    }

    engine::LogCapture log;
    UICameraOff* off = nullptr;
    game::Player* player = nullptr;
};

TEST_F(IdleScreenTest, TheRegularSaveRunsEvery240SecondsAndReachesTheDatabase) {
    Seconds(239);
    EXPECT_EQ(AutoSaves(), 0);
    Seconds(2);
    EXPECT_EQ(AutoSaves(), 1);
    EXPECT_TRUE(log.Contains("자동 저장 호출 Level : None"));
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Tamer"));
}

// The timer already stands at 100 s when the five-second pace is asked for, so the next frame
// saves. That save restarts the timer and drops the pace to None: 200 s later nothing has
// happened, and at 245 s the regular 240 have passed.
TEST_F(IdleScreenTest, AShortPaceRequestedLateSavesOnTheNextFrameThenTheRegularPaceReturns) {
    Seconds(100);
    UICameraOff::SetPlayerSave(SaveTiming::Second_5);
    Frame();
    EXPECT_EQ(AutoSaves(), 1);
    EXPECT_TRUE(log.Contains("자동 저장 호출 Level : Second_5"));
    EXPECT_EQ(UICameraOff::AutoSaveLevel, SaveTiming::None);
    Seconds(200);
    EXPECT_EQ(AutoSaves(), 1);
    Seconds(45);
    EXPECT_EQ(AutoSaves(), 2);
}

TEST_F(IdleScreenTest, ASaveWithinASecondRunsAboutASecondAfterTheLastOne) {
    while (AutoSaves() == 0) Frame();
    // The loop above ends right after a regular save, so the timer starts near zero: 0.9 s is too
    // early for the one-second pace and 1.1 s is enough.
    player->PlayerLocalSave(SaveTiming::Second_1);
    Seconds(0.9);
    EXPECT_EQ(AutoSaves(), 1);
    Seconds(0.2);
    EXPECT_EQ(AutoSaves(), 2);
}

TEST_F(IdleScreenTest, NoAutomaticSaveRunsOrCountsInADungeon) {
    Frame();
    game::StageManager::Instance().currentStageType = game::StageType::trainer;
    // Clears what the first frame counted. 300 s would be enough for a regular save, so an exact
    // zero at the end shows that time in the dungeon is not counted at all, rather than saved up
    // for the return.
    off->autoSaveTimer = 0;
    Seconds(300);
    EXPECT_EQ(AutoSaves(), 0);
    EXPECT_EQ(off->autoSaveTimer, 0.0f);
}

TEST_F(IdleScreenTest, AForcedSaveWritesAtOnceAndClearsThePendingPace) {
    UICameraOff::SetPlayerSave(SaveTiming::Second_10);
    // No frame runs between this call and the checks, so the write happens inside it. Clearing the
    // pending ten-second pace keeps the same request from being saved a second time.
    player->PlayerLocalSave(SaveTiming::Force);
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Tamer"));
    EXPECT_EQ(UICameraOff::AutoSaveLevel, SaveTiming::None);
}

TEST_F(IdleScreenTest, ResumingLongAfterTheLastStampSavesThenQuits) {
    SyncServerClock();
    UICameraOff::InitServerBackEndTime();
    // 700 s is past the limit for staying signed in, whereas the 300 s of the next test is not.
    Pause(seconds(700));
    off->OnApplicationPause(false);
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Tamer"));
}

TEST_F(IdleScreenTest, ResumingFiveMinutesLaterCertifiesTheSignInAndRenewsTheStamp) {
    SyncServerClock();
    UICameraOff::InitServerBackEndTime();
    Pause(seconds(300));
    off->OnApplicationPause(false);
    EXPECT_FALSE(engine::Application::quitRequested());
    // This message shows that certification was attempted; without a backend service it can go no
    // further, and the game still carries on.
    EXPECT_TRUE(log.Contains("The sign-in is not certified: there is no backend service."));
    EXPECT_EQ(UICameraOff::lastServerCheckTime, game::BackEndServerManager::ServerBackEndTime());
}

TEST_F(IdleScreenTest, TheEventListIsAskedForAtOnceThenEveryFiveMinutes) {
    // Each download attempt stamps the time it was asked for.
    Frame();
    const auto first = game::BackEndServerManager::lastEventListTime;
    // The epoch is the value of a time that was never stamped.
    EXPECT_NE(first, std::chrono::system_clock::time_point{});
    Seconds(299);
    EXPECT_EQ(game::BackEndServerManager::lastEventListTime, first);
    Seconds(2);
    EXPECT_GT(game::BackEndServerManager::lastEventListTime, first);
}

TEST_F(IdleScreenTest, SwitchingOnLowersEveryOptionAndSwitchingOffRestoresThem) {
    game::StartupScreens::Of(*manager).optionPopup = UIOption::Create(root());
    Frame();
    // These values differ from the lowered ones, so a restore that did nothing would show: quality
    // goes from 1 to 2 and back, the music volume from 0.3 to 0 and back.
    UIOption::performance = 1;
    UIOption::quality = 1;
    UIOption::bgSoundValue = 0.3f;
    off->SetCameraOff(true);
    EXPECT_TRUE(player->IsAutoMode());
    EXPECT_TRUE(off->panel->activeSelf());
    EXPECT_EQ(UIOption::quality, 2);
    // The three switches are added up, so a sum of 0 means that all of them are off.
    EXPECT_EQ(UIOption::ShowHPBar + UIOption::ShowKeyPad + UIOption::ShowItemDrop, 0);
    EXPECT_FLOAT_EQ(UIOption::bgSoundValue, 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    off->SetCameraOff(false);
    EXPECT_FALSE(player->IsAutoMode());
    EXPECT_EQ(UIOption::performance, 1);
    EXPECT_EQ(UIOption::quality, 1);
    EXPECT_FLOAT_EQ(UIOption::bgSoundValue, 0.3f);
    EXPECT_EQ(UIOption::ShowHPBar, 1);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(IdleScreenTest, TheSliderUnlocksOnlyWhenDraggedToItsEnd) {
    off->SetCameraOff(true);
    engine::GameObject* handle = off->btn_cameraUnlock->gameObject();
    const engine::Vector2 start = CentreOf(handle);
    // Letting go after 249 units is too short: the screen stays locked and the handle returns to
    // its start, so the second drag can begin at the same point.
    events().Drag(start, start + engine::Vector2(249, 0));
    EXPECT_TRUE(UICameraOff::CameraOff);
    EXPECT_EQ(handle->GetComponent<engine::ui::RectTransform>()->anchoredPosition(), engine::Vector2(0, 0));
    events().Drag(start, start + engine::Vector2(400, 0));
    EXPECT_FALSE(UICameraOff::CameraOff);
    EXPECT_FALSE(off->panel->activeSelf());
}

TEST_F(IdleScreenTest, TheClockShowsHoursAndMinutesWithTwoDigits) {
    off->SetCameraOff(true);
    auto* clock = controls_test::FindNamed(off->transform(), "txt_time")->GetComponent<game::UICameraOffTime>();
    clock->RefreshTime();
    const engine::DateTime now = engine::Clock::LocalNow();
    EXPECT_EQ(clock->txt_time->text(), fmt::format("{:02} : {:02}", now.hour, now.minute));
    // Two digits, three characters for the spaced colon, two digits, as in "07 : 05"; without the
    // padding an early hour would be shorter.
    EXPECT_EQ(clock->txt_time->text().size(), 7u);
}

}  // namespace
