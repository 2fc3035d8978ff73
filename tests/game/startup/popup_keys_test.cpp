/*
 * Drives the tamer with a scripted right arrow and measures how far it goes with and without
 * popups open. WalkRight does the measuring, and the test calls it before, during and after the
 * options window and the daily reward.
 */
#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "game/core/player/player.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_daily_reward.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using game::Player;

// The movement keys under the popups that cover the play area.
class PopupKeysTest : public startup_test::PlayScreenFlowTest {
protected:
    // Input holds a pointer to the keys member, so it is cleared here, before that member is
    // destroyed; the base destructor would run too late.
    ~PopupKeysTest() override { engine::Input::SetDevice(nullptr); }

    // How far the tamer goes while the right arrow is held for half a second.
    float WalkRight() {
        Player* tamer = Player::localPlayer.get();
        const engine::Vector3 from = tamer->transform()->position();
        engine::Input::SetDevice(&keys);
        keys.PressKey(engine::KeyCode::RightArrow);
        StepUntil([] { return false; }, 0.5);
        keys.ReleaseKey(engine::KeyCode::RightArrow);
        // The pause after the release lets any remaining movement count towards the distance.
        StepUntil([] { return false; }, 0.3);
        return (tamer->transform()->position() - from).magnitude();
    }

    static game::UIDailyReward& Daily() { return *game::ShopScreens::Get().dailyReward; }
    static game::UIOption& Options() { return *game::UIOption::instance(); }

    engine::ScriptedInputDevice keys;
};

TEST_F(PopupKeysTest, ArrowKeysLeaveTheTamerInPlaceWhileAPopupCoversThePlayAreaAndMoveItOnceItCloses) {
    StartService();
    ASSERT_TRUE(EnterPlay("Keys1"));
    StepUntil([] { return false; }, 1);
    // Without this baseline, the zero distances below could simply mean that the key never works.
    ASSERT_GT(WalkRight(), 0.5f) << "with no popup the arrow moves the tamer";

    // The options window, then the daily reward opened from it, as a player opens them.
    ASSERT_TRUE(OpenMenuAndTap("btn_option"));
    world->Step();
    ASSERT_TRUE(Options().IsOpen());
    EXPECT_FLOAT_EQ(WalkRight(), 0.0f) << "under the options window";
    ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_dailyReward")));
    ASSERT_TRUE(Daily().IsShow());
    EXPECT_FLOAT_EQ(WalkRight(), 0.0f) << "under the daily reward";

    ASSERT_TRUE(Tap(ButtonIn(Daily().panel.get(), "btn_close")));
    ASSERT_FALSE(Daily().IsShow());
    // Closing the daily reward may leave the options window open or not; both are accepted, but an
    // open one must still block movement.
    if (Options().IsOpen()) {
        EXPECT_FLOAT_EQ(WalkRight(), 0.0f) << "under the options window again";
        ASSERT_TRUE(Tap(ButtonIn(Options().gameObject(), "btn_close")));
    }
    ASSERT_FALSE(Options().IsOpen());
    EXPECT_GT(WalkRight(), 0.5f) << "every popup closed, the arrow moves the tamer again";
}

}  // namespace
