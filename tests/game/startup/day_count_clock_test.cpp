#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/backend/back_end_server_manager.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/shop/ui/ui_offline_reward_popup.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/support/standalone_service.hpp"

namespace {

using namespace game;
using namespace std::chrono_literals;
using Time = std::chrono::system_clock::time_point;

Time Utc(int year, unsigned month, unsigned day, int hour, int minute = 0) {
    return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
           std::chrono::hours(hour) + std::chrono::minutes(minute);
}

// A tamer past the daily reward's level, started again and again with the clocks moved between the starts.
class DayCountClockTest : public startup_test::PlayScreenFlowTest {
protected:
    static UIDailyReward& Daily() { return *ShopScreens::Get().dailyReward; }
    static UIAccountSaveWarningPopup* Warning() {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (auto* found : root->GetComponentsInChildren<UIAccountSaveWarningPopup>(true)) return found;
        return nullptr;
    }
    static int32_t Claims() {
        const DungeonSlot* record = Player::localPlayer->GetDungeonSlot(Player::dailyRewardIndex);
        return record ? record->PlayCount : 0;
    }

    // Against the fixture's service unless a service's address and identity key are given.
    std::string serviceUrl, serviceKey;

    Player* NewTamer(const std::string& name) {
        if (serviceUrl.empty()) StartService();
        Player* tamer = EnterPlay(name, serviceUrl, serviceKey);
        if (!tamer) return nullptr;
        tamer->level = 12;
        return SaveAndQuit() ? tamer : nullptr;
    }

    // Starts into play and answers whether the daily reward was offered; the offline reward is closed on the way.
    bool StartAndSeeTheOffer() {
        StartGame(serviceUrl, serviceKey);
        if (!PressStart() || !StepUntil([] { return static_cast<bool>(Player::localPlayer); })) return false;
        return StepUntil(
            [this] {
                UIOfflineRewardPopup* offline = ShopScreens::Get().offlineRewardPopup.get();
                if (offline && offline->IsShow()) Tap(ButtonIn(offline->panel.get(), "btn_close"));
                return ShopScreens::Get().dailyReward && Daily().IsShow();
            },
            6);
    }

    // Presses the daily reward's button as a player does, on the popup as it was offered or opened from the shop's
    // menu when it was not; answers how many rewards that paid.
    int32_t PressClaim() {
        if (!Daily().IsShow()) Daily().Open();
        const int32_t before = Claims();
        if (!Tap(ButtonIn(Daily().panel.get(), "btn_receive"))) return -1;
        StepUntil([] { return false; }, 0.5);
        const int32_t paid = Claims() - before;
        Daily().OnClickClose();
        return paid;
    }

    // One session: start, claim if offered, save and quit. Answers the rewards paid, the offer aside.
    int32_t Session(bool& offered) {
        offered = StartAndSeeTheOffer();
        const int32_t paid = PressClaim();
        // The account-save warning comes after the daily reward; agreed to, the exit popup saves and quits.
        StepUntil([] { return Warning() && Shown(Warning()->Panel); }, 2);
        if (Warning() && Shown(Warning()->Panel)) {
            EXPECT_TRUE(Tap(ButtonIn(Warning()->Panel.get(), "AgreeButton")));
        }
        EXPECT_TRUE(SaveAndQuit());
        return paid;
    }
};

// On the built-in service, whose clock is the device's, the date moved a day ahead is a new day and pays; moved back
// again it pays nothing, nor on the day ahead that was claimed already: only the day after that pays. The first day
// is the last of the year, so the day claimed ahead is in the next year.
TEST_F(DayCountClockTest, TheDateMovedAheadAndBackOnTheBuiltInServicePaysEachDayOnce) {
    serverClock.Set(Utc(2024, 12, 31, 12));
    ASSERT_TRUE(NewTamer("Days1"));
    struct Step {
        const char* why;
        std::chrono::hours move;
        bool paid;
    };
    const Step steps[] = {
        {"the first day", 0h, true},
        {"a day ahead, in the next year", 24h, true},
        {"set back to the first day", -24h, false},
        {"ahead again to the day claimed", 24h, false},
        {"the day after it", 24h, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        serverClock.Set(serverClock.Now() + step.move);
        bool offered = false;
        EXPECT_EQ(Session(offered), step.paid ? 1 : 0);
        EXPECT_EQ(offered, step.paid);
    }
}

// The device clock nine minutes ahead of the service's or behind it, inside what the clock check allows, around the
// reward day's turn at 03:00 UTC: each start claims what it is offered, and the service's day decides, so four
// starts in six minutes pay one reward before the turn and one after it.
TEST_F(DayCountClockTest, ADeviceClockNineMinutesOffAroundTheDaysTurnPaysOncePerServiceDay) {
    serverClock.Set(Utc(2025, 3, 10, 2, 40));
    ASSERT_TRUE(NewTamer("Days2"));
    struct Step {
        const char* why;
        Time service;
        std::chrono::minutes deviceAhead;
        bool paid;
    };
    const Step steps[] = {
        {"02:56, the device behind", Utc(2025, 3, 10, 2, 56), -9min, true},
        {"02:58, the device ahead and past 03:00", Utc(2025, 3, 10, 2, 58), 9min, false},
        {"03:01, the device behind and before 03:00", Utc(2025, 3, 10, 3, 1), -9min, true},
        {"03:02, the device ahead", Utc(2025, 3, 10, 3, 2), 9min, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        serverClock.Set(step.service);
        deviceAhead = step.deviceAhead;
        bool offered = false;
        EXPECT_EQ(Session(offered), step.paid ? 1 : 0);
        EXPECT_EQ(offered, step.paid);
        EXPECT_FALSE(BackEndServerManager::clockQuitRequested) << "nine minutes is inside the clock check";
    }
}

// Against the service's own program run apart, whose clock is the machine's, with the device clock nine minutes
// behind it or ahead of it between the starts: a reward is paid only when the service's reward day has come since the
// last claim, and the day kept is the service's.
TEST_F(DayCountClockTest, AgainstAStandaloneServiceADeviceClockNineMinutesOffClaimsTheServicesDay) {
#ifndef TAMER_SERVER_BINARY
    GTEST_SKIP() << "built without the service's program";
#else
    test_support::StandaloneService service(TAMER_SERVER_BINARY, folder / "standalone");
    ASSERT_FALSE(service.url().empty()) << service.Console();
    serviceUrl = service.url();
    serviceKey = service.identityKey();
    serverClock.Set(std::chrono::system_clock::now());
    ASSERT_TRUE(NewTamer("Days3"));
    int32_t claimedDay = 0;
    for (const auto ahead : {-9min, 9min, -9min, 9min}) {
        SCOPED_TRACE(ahead.count());
        deviceAhead = ahead;
        serverClock.Set(std::chrono::system_clock::now());
        const int32_t serviceDay = GameUtil::GetRewardDay(std::chrono::system_clock::now());
        bool offered = false;
        const int32_t paid = Session(offered);
        const bool due = serviceDay > claimedDay;
        // A start across the service's 03:00 may see the next day come.
        if (GameUtil::GetRewardDay(std::chrono::system_clock::now()) != serviceDay) continue;
        EXPECT_EQ(paid, due ? 1 : 0);
        EXPECT_EQ(offered, due);
        const DungeonSlot* record = Player::localPlayer->GetDungeonSlot(Player::dailyRewardIndex);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->DayNo, serviceDay);
        claimedDay = record->DayNo;
        EXPECT_FALSE(BackEndServerManager::clockQuitRequested);
    }
#endif
}

}  // namespace
