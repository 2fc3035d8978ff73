#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/player/player.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/town/npc.hpp"
#include "game/ui/game_ui_manager.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using namespace game;

class TalkAndTaps : public road_test::MainRoadTest {
protected:
    static UIPlayerController& Controls() { return *HudScreens::Get().playerController; }
    static bool Offers(const Npc& npc) {
        const UIPlayerController::CollisionInfo* current = Controls().currentCollision();
        return Controls().isShowTalkButton && current && current->npc.get() == &npc;
    }
    // A spot of open ground in the upper half of the screen, clear of the menus.
    static engine::Vector2 Ground() {
        const engine::Vector2 size = engine::ui::UISystem::Of(&engine::SceneManager::GetActiveScene())->screenSize();
        return {size.x * 0.5f, size.y * 0.7f};
    }
};

TEST_F(TalkAndTaps, ATapThatAButtonTakesNeverWalksTheTamerEvenWhenItsClickClosesTheWindow) {
    StartService();
    Player* tamer = EnterPlay("Taps1");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_talk"); }));
    Npc* elder = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) != nullptr; }, 2));

    ASSERT_TRUE(WalkTo(
        *tamer, [&] { return At(elder); }, 1.0f));
    ASSERT_TRUE(StepUntil([&] { return Offers(*elder); }, 3));
    Frames(0.8);  // the arrow keys' axes settle back to rest
    // Each tap below is checked for a click walk of its own.
    tamer->_isClickMove = false;
    ASSERT_TRUE(TapAsPlayer(ControllerButton("btn_talk")));
    Frames(0.1);
    EXPECT_TRUE(Dialogue().isOpen);
    EXPECT_FALSE(tamer->isClickMove()) << "the talk button's tap went through to the ground";

    // Through the lines and the choice; the tap that closes the window stays the window's.
    for (int i = 0; i < 30 && Dialogue().isOpen; ++i) {
        engine::GameObject* button =
            Dialogue().slots.empty() ? Dialogue().obj_skipButton.get() : Dialogue().slots.front()->obj_default.get();
        if (!button || !button->activeInHierarchy())
            button = Dialogue().slots.front()->obj_detail->transform()->Find("btn_select")->gameObject();
        tamer->_isClickMove = false;
        ASSERT_TRUE(TapAsPlayer(button));
        Frames(0.1);
        ASSERT_FALSE(tamer->isClickMove()) << "tap " << i << " on the dialogue window walked the tamer";
    }
    EXPECT_FALSE(Dialogue().isOpen);
    // The talk opened the next mission with the mission list's guide; skipped, it leaves the screen free.
    ASSERT_TRUE(SkipGuide());

    // The same tap on open ground walks: taps reach the world this way.
    tamer->_isClickMove = false;
    TapScreenAsPlayer(Ground());
    Frames(0.1);
    EXPECT_TRUE(tamer->isClickMove()) << "a tap on the ground walks";
}

TEST_F(TalkAndTaps, TheTalkButtonComesAndGoesWithTheNpcsDialogueWhileTheTamerStandsInRange) {
    StartService();
    Player* tamer = EnterPlay("Taps2");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_talk"); }));
    Npc* elder = nullptr;
    ASSERT_TRUE(StepUntil([&] { return (elder = FindNpc(1)) != nullptr; }, 2));
    ASSERT_TRUE(TalkTo(*tamer, *elder));
    ASSERT_TRUE(ChooseFirst());
    // The mission list's guide comes first, skipped as a player who knows the game does.
    ASSERT_TRUE(SkipGuide());
    ASSERT_EQ(Main(*tamer).IntKey, 2) << "the kill mission, handed in at the elder";

    // Beside the elder with nothing to hand in: no offer.
    ASSERT_TRUE(WalkTo(
        *tamer, [&] { return At(elder); }, 1.0f));
    Frames(0.5);
    ASSERT_EQ(elder->missionMark, Npc::NpcMarkState::none);
    EXPECT_FALSE(Offers(*elder));

    // The last slime falls while the tamer stands there: the elder's mark and the talk button come without a step.
    ASSERT_TRUE(tamer->MissionExcute(2, 100, true));
    ASSERT_TRUE(StepUntil([&] { return Offers(*elder); }, 3)) << "the elder has the kill mission to hand in";
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::end);
    ASSERT_TRUE(Tap(ControllerButton("btn_talk")));
    EXPECT_TRUE(Dialogue().isOpen);
}

TEST_F(TalkAndTaps, ANewTamerArrivesWhereTheCameraCentresOnItAndARestartGoesOnWhereItWasSaved) {
    StartService();
    Player* tamer = EnterPlay("Taps3");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_auto"); }));
    Frames(0.5);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_NEAR(camera->transform()->position().x, At(tamer).x, 0.5f) << "the camera centres on the arrival point";

    // A few steps east along the road, saved and quit through the exit popup.
    const engine::Vector2 arrival = At(tamer);
    ASSERT_TRUE(WalkTo(
        *tamer, [&] { return arrival + engine::Vector2(5, 0); }, 0.5f));
    const engine::Vector2 left = At(tamer);
    ASSERT_TRUE(SaveAndQuitAtTheExitPopup());

    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return Player::localPlayer && GameUIManager::Instance(); }));
    Frames(0.5);
    tamer = Player::localPlayer.get();
    EXPECT_NEAR(At(tamer).x, std::nearbyint(left.x), 0.01f) << "restored where it was saved, not at the arrival point";
    EXPECT_NEAR(At(tamer).y, std::nearbyint(left.y), 0.01f);
}

}  // namespace
