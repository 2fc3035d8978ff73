#include "tests/game/startup/main_road_fixture.hpp"

namespace {

using namespace game;
using road_test::MainRoadTest;

TEST_F(MainRoadTest, ANewTamerWalksToTheMonstersFightsOnAutoSavesAtTheExitAndComesBackAsItLeft) {
    StartService();
    Player* tamer = EnterPlay("Road1");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && ControllerButton("btn_auto"); }));
    ASSERT_EQ(tamer->attachSummons.size(), 2u) << "a new tamer starts with two attached monsters";
    engine::Input::SetDevice(&keys);

    // Up and to the right along the meadow until its spawners bring monsters out.
    keys.PressKey(engine::KeyCode::RightArrow);
    keys.PressKey(engine::KeyCode::UpArrow);
    const bool met = StepUntil([] { return MonstersOut() > 0; }, 30);
    keys.ReleaseKey(engine::KeyCode::RightArrow);
    keys.ReleaseKey(engine::KeyCode::UpArrow);
    ASSERT_TRUE(met) << "no monster came out; the tamer is at " << tamer->transform()->position().x << ", "
                     << tamer->transform()->position().y;

    ASSERT_TRUE(Tap(ControllerButton("btn_auto")));
    EXPECT_TRUE(UIPlayerController::IsSkillAuto);
    const int64_t experience = tamer->experience;
    const int32_t level = tamer->level;
    ASSERT_TRUE(StepUntil([&] { return tamer->experience > experience || tamer->level > level; }, 120))
        << "automatic play won no experience";

    // The back key twice opens the exit popup; save there, then quit.
    auto back = [&] {
        keys.PressKey(engine::KeyCode::Escape);
        StepUntil([] { return false; }, 0.05);
        keys.ReleaseKey(engine::KeyCode::Escape);
        StepUntil([] { return false; }, 0.05);
    };
    back();
    back();
    UIGameExitPopup* exit = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] {
            exit = UIGameExitPopup::Instance().get();
            return exit && Shown(exit->Panel);
        },
        1));
    ASSERT_TRUE(Tap(exit->obj_saveButton.get()));
    const int32_t savedLevel = tamer->level;
    const int64_t savedExperience = tamer->experience;
    const double savedGold = tamer->gold;
    ASSERT_TRUE(Tap(ButtonIn(exit->Panel.get(), "btn_quit")));
    EXPECT_TRUE(engine::Application::quitRequested());

    // The next start restores the same character as it was saved.
    StartGame();
    ASSERT_TRUE(PressStart());
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Player::localPlayer); }));
    Player* again = Player::localPlayer.get();
    EXPECT_EQ(again->GetName(), "Road1");
    EXPECT_EQ(again->level, savedLevel);
    EXPECT_EQ(again->experience, savedExperience);
    EXPECT_EQ(again->gold, savedGold);
    EXPECT_EQ(again->summons.size(), 2u) << "the first monsters are not given twice";
}

}  // namespace
