#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/app/application.hpp"
#include "engine/log/log.hpp"
#include "engine/text/localization.hpp"
#include "engine/ui/text.hpp"
#include "game/startup/ui/ui_device_clock_popup.hpp"
#include "tests/game/startup/startup_fixture.hpp"

namespace {

using std::chrono::system_clock;

// What the system's clock reads when set past 2262: its count of nanoseconds runs over and wraps round.
system_clock::time_point WrappedPast2262() {
    const uint64_t seconds = 9'309'000'000;  // early 2265
    return system_clock::time_point(system_clock::duration(static_cast<int64_t>(seconds * 1'000'000'000ull)));
}

class UnusableClockTest : public startup_test::StartupFlowTest {
protected:
    static game::UIDeviceClockPopup* ClockPopup() {
        return dynamic_cast<game::UIDeviceClockPopup*>(game::DeviceClockScreen::Installed());
    }
    static bool ClockPopupOpen() { return ClockPopup() && ClockPopup()->IsOpen(); }
};

// The device and the service on a clock the game cannot count with (past 2262, or the first seconds of 1970): the
// Start button names the clock with the clock's popup and a line in the log, instead of closing the game without a
// word; the game ends only at the popup's button, and the character is not entered.
TEST_F(UnusableClockTest, AClockTheGameCannotUseIsNamedAtStart) {
    StartService();
    ASSERT_NE(EnterPlay("Clock9"), nullptr);
    struct Case {
        const char* what;
        system_clock::time_point at;
    };
    const Case cases[] = {
        {"past 2262", WrappedPast2262()},
        {"the first seconds of 1970", system_clock::time_point(std::chrono::seconds(5))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        serverClock.Set(c.at);
        StartGame();
        world->wallClock().Set(c.at);
        serverClock.Set(c.at);
        engine::LogCapture log;
        ASSERT_TRUE(PressStart());
        world->Step(5);
        EXPECT_FALSE(engine::Application::quitRequested()) << "the game closed without a word";
        ASSERT_TRUE(ClockPopupOpen());
        EXPECT_EQ(ClockPopup()->MessageText->text(), engine::Localization::GetText("UIConst_DeviceClock_Unusable"));
        EXPECT_EQ(log.Count("a time the game cannot use"), 1);
        EXPECT_FALSE(game::Player::localPlayer);
        ASSERT_TRUE(Tap(ClockPopup()->QuitButton.get()));
        EXPECT_TRUE(engine::Application::quitRequested());
    }
}

}  // namespace
