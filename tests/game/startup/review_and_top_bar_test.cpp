/*
 * Steps an engine world by hand to check when the top bar rewrites its clock and battery, and when
 * the player is asked for a review. The top bar cases call the two formatters directly, then run a
 * real bar on a manual wall clock and a battery level the test changes between frames. The review
 * cases go through the whole sign-in, push the popup's timer past its interval and step one frame.
 * They then read the outcome from the popup, the stored preference and the list of opened URLs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/app/application.hpp"
#include "engine/app/device.hpp"
#include "engine/app/player_prefs.hpp"
#include "engine/core/clock.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_review_popup.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_top_bar.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"
#include "tests/game/ui/uifw_fixture.hpp"

namespace {

using game::UIReviewPopup;
using game::UITopBar;

TEST(TopBarTexts, ClockAndBatteryReadAsTheDeviceGivesThem) {
    struct Clock {
        int hour, minute;
        const char* shown;
    };
    for (const Clock& c : {Clock{9, 5, "09 : 05"}, Clock{21, 40, "21 : 40"}, Clock{0, 0, "00 : 00"}})
        EXPECT_EQ(UITopBar::FormatTime(c.hour, c.minute), c.shown);
    struct Battery {
        float level;
        const char* shown;
    };
    // A level below zero reads as 0%, and the percentage is cut rather than rounded: 0.999 gives
    // 99.9, shown as 99%, so 100% appears only at a full 1.0.
    for (const Battery& b : {Battery{-1.0f, "0%"}, Battery{0.999f, "99%"}, Battery{1.0f, "100%"}, Battery{0.5f, "50%"}})
        EXPECT_EQ(UITopBar::FormatBattery(b.level), b.shown) << b.level;
}

class TopBarTest : public uifw_test::UiFrameworkFixture {
protected:
    // Both are set through static calls and refer to locals of the test body, so they are put back
    // before another test runs.
    ~TopBarTest() override {
        engine::Clock::SetWallClock(nullptr);
        engine::Device::ResetForTests();
    }
};

TEST_F(TopBarTest, TheClockIsRewrittenEverySecondAndTheBatteryEveryFiveSeconds) {
    engine::ManualWallClock wall(engine::ManualWallClock::FromEpochSeconds(9 * 3600 + 5 * 60), std::chrono::hours(0));
    engine::Clock::SetWallClock(&wall);
    float battery = 0.8f;
    engine::Device::SetBatteryLevelProvider([&] { return battery; });
    // At 0.25 seconds a frame, four steps make one second. The steps below add up to 3, 4 and 20
    // frames, which is 0.75, 1 and 5 seconds.
    world.SetFrameDelta(0.25);
    UITopBar* bar = UITopBar::Create(root());
    EXPECT_EQ(bar->txt_time->text(), "09 : 05") << "written when the bar is enabled";
    EXPECT_EQ(bar->txt_battery->text(), "80%");
    wall.Advance(std::chrono::minutes(1));
    battery = 0.42f;
    world.Step(3);
    EXPECT_EQ(bar->txt_time->text(), "09 : 05");
    world.Step(1);
    EXPECT_EQ(bar->txt_time->text(), "09 : 06");
    EXPECT_EQ(bar->txt_battery->text(), "80%");
    world.Step(16);
    EXPECT_EQ(bar->txt_battery->text(), "42%");
}

class ReviewTest : public startup_test::PlayScreenFlowTest {
protected:
    static UIReviewPopup& Review() { return *game::StartupScreens::Get().reviewPopup; }
    // The minute's check comes due on the next frame.
    void CheckNow() {
        // The extra 1 puts the timer clearly past the interval, so the result does not hang on an
        // exact comparison.
        Review().reviewCheckTimer = UIReviewPopup::CheckInterval + 1;
        world->Step();
    }
};

TEST_F(ReviewTest, AskedAtLevelThirtyTwiceThenTheStoreAndNeverAgain) {
    StartService();
    game::Player* tamer = EnterPlay("Reviewer1");
    ASSERT_TRUE(tamer);
    tamer->level = 29;
    CheckNow();
    EXPECT_FALSE(Review().IsOpen());
    EXPECT_FALSE(Review().isReviewChecked) << "below level 30 the check comes again next minute";

    // Closing every window while the question is not showing leaves it to be asked.
    game::GameUIManager::Instance()->CloseAllUI();
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIReviewPopup::ReviewInsertKey, 0), 0);

    tamer->level = 30;
    CheckNow();
    ASSERT_TRUE(Review().IsOpen());
    EXPECT_EQ(Review().ContentText->text(), game::GameUtil::GetLocalizedText("UIReview_01"));
    // The first yes only changes the question in the open popup; it takes the second one to open
    // the store page and store the answer.
    ASSERT_TRUE(Tap(ButtonIn(Review().Panel.get(), "btn_yes")));
    EXPECT_EQ(Review().ContentText->text(), game::GameUtil::GetLocalizedText("UIReview_02"));
    ASSERT_TRUE(Tap(ButtonIn(Review().Panel.get(), "btn_yes")));
    EXPECT_FALSE(Review().IsOpen());
    const auto& urls = engine::Application::openedUrls();
    EXPECT_NE(std::find(urls.begin(), urls.end(), game::UIOption::StorePageUrl), urls.end());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIReviewPopup::ReviewInsertKey, 0), 1);

    // The next run does not ask again.
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(game::Player::localPlayer); }));
    world->Step(2);
    // Level 31 would qualify, so only the answer stored by the earlier run can keep the popup
    // closed.
    game::Player::localPlayer->level = 31;
    CheckNow();
    EXPECT_TRUE(Review().isReviewChecked);
    EXPECT_FALSE(Review().IsOpen());
}

TEST_F(ReviewTest, ANoStoresTheAnswerAndTheFirstCheckWaitsAMinute) {
    StartService();
    game::Player* tamer = EnterPlay("Reviewer2");
    ASSERT_TRUE(tamer);
    tamer->level = 45;
    // Level 45 already qualifies, so in these ten frames nothing but the timer holds the question
    // back.
    world->Step(10);
    EXPECT_FALSE(Review().IsOpen()) << "the first check runs a minute after the popup starts counting";
    CheckNow();
    ASSERT_TRUE(Review().IsOpen());
    ASSERT_TRUE(Tap(ButtonIn(Review().Panel.get(), "btn_no")));
    EXPECT_FALSE(Review().IsOpen());
    // Declining stores the same 1 as accepting, but opens no URL.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(UIReviewPopup::ReviewInsertKey, 0), 1);
    EXPECT_TRUE(engine::Application::openedUrls().empty());
}

}  // namespace
