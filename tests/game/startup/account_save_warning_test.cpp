#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/scripted_input_device.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/startup/ui/certify_login_ui.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "tests/game/startup/play_screen_fixture.hpp"

namespace {

using namespace game;

class AccountSaveWarning : public startup_test::PlayScreenFlowTest {
protected:
    static UIAccountSaveWarningPopup* Warning() {
        for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            for (auto* found : root->GetComponentsInChildren<UIAccountSaveWarningPopup>(true)) return found;
        return nullptr;
    }
    static bool WarningShown() { return Warning() && Shown(Warning()->Panel); }
    static void GainLevels(Player& p, int levels) {
        for (int i = 0; i < levels; ++i) p.GainExperience(p.GetNeedExperience(), -1, false);
    }
};

TEST_F(AccountSaveWarning, ShowsOncePerRunToATamerAboveLevelOneAndStaysAwayForTheRestOfThatRun) {
    StartService();
    // A new tamer enters at level 1: no warning that run, not even after levelling up in it.
    Player* tamer = EnterPlay("Warn1");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return Warning() && Warning()->levelChecked; }));
    EXPECT_FALSE(WarningShown());
    GainLevels(*tamer, 2);
    StepUntil([] { return false; }, 1);
    ASSERT_GT(tamer->level, 1);
    EXPECT_FALSE(WarningShown()) << "the level is tested once, on entering play";
    ASSERT_TRUE(SaveAndQuit());

    // The next run starts above level 1: the warning comes once; confirmed, it stays away in that run.
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return WarningShown(); }));
    ASSERT_TRUE(Tap(Warning()->Panel->transform()->Find("AgreeButton")->gameObject()));
    EXPECT_FALSE(WarningShown());
    GainLevels(*Player::localPlayer, 1);
    StepUntil([] { return false; }, 2);
    EXPECT_FALSE(WarningShown()) << "confirmed once, it does not come back in the same run";
    ASSERT_TRUE(SaveAndQuit());

    // As the warning's rule has it, each run asks again.
    StartGame();
    ASSERT_TRUE(PressStart());
    EXPECT_TRUE(StepUntil([] { return WarningShown(); }));
}

}  // namespace
