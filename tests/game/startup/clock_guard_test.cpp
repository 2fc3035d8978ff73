#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/app/application.hpp"
#include "engine/log/log.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/text.hpp"
#include "game/backend/back_end_server_manager.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/ui/ui_device_clock_popup.hpp"
#include "tests/game/startup/startup_fixture.hpp"
#include "tests/support/standalone_service.hpp"

namespace {

using namespace std::chrono_literals;

// The gold the save database holds for the character.
double SavedGold(const std::string& name) {
    auto rows = game::LocalDatabase::ExecuteQuery("SELECT gold FROM characters WHERE name = @name", {{"name", name}});
    if (rows.empty()) return -1;
    const game::SqlValue& v = rows.front().front();
    return std::holds_alternative<double>(v) ? std::get<double>(v) : static_cast<double>(std::get<int64_t>(v));
}

class ClockGuardTest : public startup_test::StartupFlowTest {
protected:
    // The game started again over the same folder, through the start button, into play.
    game::Player* StartAgain(const std::string& backendUrl = {}, const std::string& identityKey = {}) {
        StartGame(backendUrl, identityKey);
        if (!PressStart()) return nullptr;
        if (!StepUntil([] { return static_cast<bool>(game::Player::localPlayer); })) return nullptr;
        world->Step(2);
        return game::Player::localPlayer.get();
    }

    // The service's own program run apart on a folder of its own, its clock the machine's; the test is skipped on a
    // build without the program.
    void StartStandalone() {
#ifndef TAMER_SERVER_BINARY
        GTEST_SKIP() << "built without the service's program";
#else
        standalone.emplace(TAMER_SERVER_BINARY, folder / "standalone");
        ASSERT_FALSE(standalone->url().empty()) << standalone->Console();
#endif
    }
    std::optional<test_support::StandaloneService> standalone;

    static game::UIDeviceClockPopup* ClockPopup() {
        return dynamic_cast<game::UIDeviceClockPopup*>(game::DeviceClockScreen::Installed());
    }
    static bool ClockPopupOpen() { return ClockPopup() && ClockPopup()->IsOpen(); }
    static std::string ClockPopupText() {
        return ClockPopupOpen() && ClockPopup()->MessageText ? ClockPopup()->MessageText->text() : std::string();
    }
};

// The player sets the device clock two hours ahead during play, against a service run apart: the next save finds
// the clock far from the service's, warns once, keeps what was played with one save and tells the player the clock
// is ahead, whose button ends the game; the saves asked for until then keep nothing more and say nothing more.
TEST_F(ClockGuardTest, ADeviceClockTwoHoursAheadOfAStandaloneServiceIsNamedOnceAfterItsSave) {
    StartStandalone();
    if (IsSkipped() || HasFatalFailure()) return;
    const test_support::StandaloneService& service = *standalone;
    // The device's clock is the machine's, as the service's is.
    serverClock.Set(std::chrono::system_clock::now());
    game::Player* player = EnterPlay("Clock1", service.url(), service.identityKey());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(game::BackEndServerManager::bLoadServerTime);
    ASSERT_FALSE(engine::Application::quitRequested());

    engine::LogCapture log;
    player->gold += 777;
    const double played = player->gold;
    world->wallClock().Set(world->wallClock().UtcNow() + 2h);
    player->PlayerLocalSave(game::SaveTiming::Force);
    EXPECT_EQ(log.Count("The device clock is"), 1);
    EXPECT_DOUBLE_EQ(SavedGold("Clock1"), played);
    ASSERT_TRUE(ClockPopupOpen());
    EXPECT_EQ(ClockPopupText(), engine::Localization::GetText("UIConst_DeviceClock_Ahead"));

    player->gold += 1;
    player->PlayerLocalSave(game::SaveTiming::Force);
    player->PlayerServerSave();
    world->Step(3);
    EXPECT_EQ(log.Count("The device clock is"), 1);
    EXPECT_DOUBLE_EQ(SavedGold("Clock1"), played);
    EXPECT_EQ(log.Count("Transaction Error"), 0);

    ASSERT_TRUE(Tap(ClockPopup()->QuitButton.get()));
    EXPECT_TRUE(engine::Application::quitRequested());
}

// A device clock two days ahead of a service run apart at the start: the clock is named before anything of the time
// away is granted, and back on the right clock nothing of it is kept or granted either.
TEST_F(ClockGuardTest, ADeviceClockTwoDaysAheadOfAStandaloneServiceKeepsNoOfflineReward) {
    StartStandalone();
    if (IsSkipped() || HasFatalFailure()) return;
    const test_support::StandaloneService& service = *standalone;
    serverClock.Set(std::chrono::system_clock::now());
    game::Player* player = EnterPlay("Clock2", service.url(), service.identityKey());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->PlayerLocalSave(game::SaveTiming::Force));
    const int32_t level = player->level;
    const int64_t experience = player->experience;
    const int64_t stones = player->enchantStone;

    // The next start with the device's clock two days ahead of the machine's, which the service keeps.
    serverClock.Set(std::chrono::system_clock::now() + 48h);
    engine::LogCapture log;
    player = StartAgain(service.url(), service.identityKey());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(StepUntil([] { return ClockPopupOpen(); }, 5));
    EXPECT_EQ(ClockPopupText(), engine::Localization::GetText("UIConst_DeviceClock_Ahead"));
    EXPECT_EQ(log.Count("The device clock is"), 1);
    EXPECT_EQ(player->enchantStone, stones);
    EXPECT_EQ(player->level, level);
    ASSERT_TRUE(Tap(ClockPopup()->QuitButton.get()));
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::SceneManager::SendApplicationQuit();

    // Back on the right clock.
    serverClock.Set(std::chrono::system_clock::now());
    player = StartAgain(service.url(), service.identityKey());
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(ClockPopupOpen());
    EXPECT_EQ(player->enchantStone, stones);
    EXPECT_EQ(player->level, level);
    EXPECT_EQ(player->experience, experience);
}

// A device clock a year behind a service run apart: the service refuses the sign-in proof, which carries the
// device's time, and the player is told the clock is behind, not that the server cannot be reached.
TEST_F(ClockGuardTest, ADeviceClockAYearBehindAStandaloneServiceIsNamedAtTheSignIn) {
    StartStandalone();
    if (IsSkipped() || HasFatalFailure()) return;
    const test_support::StandaloneService& service = *standalone;
    serverClock.Set(std::chrono::system_clock::now() - std::chrono::days(365));
    StartGame(service.url(), service.identityKey());
    ASSERT_TRUE(StepUntil([] { return ClockPopupOpen() || (Panels() && Shown(Panels()->OfflineServerPanel)); }));
    EXPECT_TRUE(ClockPopupOpen());
    EXPECT_EQ(ClockPopupText(), engine::Localization::GetText("UIConst_DeviceClock_Behind"));
    EXPECT_FALSE(Shown(Panels()->OfflineServerPanel));
    ASSERT_TRUE(Tap(ClockPopup()->QuitButton.get()));
    EXPECT_TRUE(engine::Application::quitRequested());
}

// On the built-in service, whose clock is the device's: two days ahead pays the time away once; set back behind
// that session, nothing is paid, and ahead again to where it was, nothing of those two days is paid a second time.
TEST_F(ClockGuardTest, OnTheBuiltInServiceAClockAheadBackAndAheadAgainPaysNoSpanTwice) {
    StartService();
    game::Player* player = EnterPlay("Clock3");
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->PlayerLocalSave(game::SaveTiming::Force));
    const int64_t stones = player->enchantStone;

    serverClock.Set(serverClock.Now() + 48h);
    player = StartAgain();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->enchantStone, stones + 48) << "eight hours of time away, paid once";
    ASSERT_TRUE(player->PlayerLocalSave(game::SaveTiming::Force));
    const int64_t paid = player->enchantStone;

    serverClock.Set(serverClock.Now() - 48h);
    player = StartAgain();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->enchantStone, paid);
    // A save on the clock set back.
    ASSERT_TRUE(player->PlayerLocalSave(game::SaveTiming::Force));

    serverClock.Set(serverClock.Now() + 48h);
    player = StartAgain();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->enchantStone, paid);
    EXPECT_FALSE(ClockPopupOpen());
}

}  // namespace
