/*
 * Taps through the options' device move and checks that a confirmation saves the character locally
 * at once, while a single upload and the quit request follow a second after the last one. The
 * helper needs play entered and the options open, and returns false at the first step that fails,
 * so the test can assert the whole sequence.
 */
#include <gtest/gtest.h>

#include "engine/app/application.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "protocol/typed_value.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using game::GameUIManager;
using game::Player;
using startup_test::json;

class OptionsDeviceMoveTest : public startup_test::PlayScreenFlowTest {
protected:
    // The options' move button, then the confirmation's confirm button, as a player taps them.
    bool ConfirmTheMove() {
        game::UIOption* options = game::UIOption::instance().get();
        GameUIManager* ui = GameUIManager::Instance();
        if (!options || !ui || !game::HudScreens::Of(*ui).alarmPopup) return false;
        if (!Tap(ButtonIn(options->gameObject(), "btn_changeDevice"))) return false;
        world->Step();
        // The question is compared as well, so a popup raised for something else is not confirmed
        // in its place.
        if (!game::HudScreens::Of(*ui).alarmPopup->IsOpen() ||
            game::HudScreens::Of(*ui).alarmPopup->txt_desc->text() !=
                game::GameUtil::GetLocalizedText("UIConst_Option_36"))
            return false;
        return Tap(ButtonIn(game::HudScreens::Of(*ui).alarmPopup->gameObject(), "btn_confirm"));
    }
};

TEST_F(OptionsDeviceMoveTest, AConfirmedMoveSavesAtOnceAndUploadsOnceASecondAfterTheLastConfirmation) {
    StartService();
    Player* tamer = EnterPlay("Mover1");
    ASSERT_TRUE(tamer);
    Wait(std::chrono::seconds(120));
    ASSERT_TRUE(OpenMenuAndTap("btn_option"));
    world->Step();
    ASSERT_TRUE(game::UIOption::instance()->IsOpen());

    // Set on the live character only, so a 9 read back from the local database has to come from a
    // save made after this point.
    tamer->level = 9;
    ASSERT_TRUE(ConfirmTheMove());
    Player* saved = game::LocalDatabase::LoadCharacter("Mover1");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->level, 9) << "the confirmation saves at once";
    StepUntil([] { return false; }, 0.5);
    EXPECT_TRUE(MyRows("account_save_state_info").empty()) << "the upload waits a second";

    // A second confirmation within the wait saves again and starts the wait over.
    tamer->level = 10;
    ASSERT_TRUE(ConfirmTheMove());
    StepUntil([] { return false; }, 0.9);
    // By now 0.5 + 0.9 = 1.4 seconds have passed since the first confirmation, so an upload still
    // timed from that one would already show.
    EXPECT_TRUE(MyRows("account_save_state_info").empty());
    EXPECT_FALSE(engine::Application::quitRequested());
    ASSERT_TRUE(StepUntil([] { return engine::Application::quitRequested(); }, 1));

    const json state = MyRows("account_save_state_info");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(protocol::ReadInt32(state[0], "saveFlag").value_or(-1), 1);
    const json uploads = MyRows("account_save_info");
    ASSERT_EQ(uploads.size(), 1u) << "one upload for both confirmations";
    // Level 10 belongs to the second confirmation; a 9 would mean the first one's data went up.
    EXPECT_EQ(protocol::ReadInt32(uploads[0], "Level").value_or(-1), 10);
}

}  // namespace
