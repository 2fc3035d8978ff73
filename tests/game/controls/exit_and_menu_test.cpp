/*
 * Drives the exit popup and the top menu through key presses, clicks and direct calls, then reads
 * the result from their panels, the message queue, the save database and the application's quit
 * flag. The popup tests follow the back key's two-press window and the save button's cool-down,
 * including saves that fail. The menu tests follow folding, badges, and the requests it passes on
 * to the idle screen. Both fixtures create the system-message object first, because refusals and
 * confirmations are read from its queue.
 */
#include <string_view>

#include "engine/ui/text.hpp"
#include "game/camera/ui/camera_screens.hpp"
#include "game/camera/ui/ui_camera_off.hpp"
#include "game/core/observer/observer_manager.hpp"
#include "game/core/observer/observer_messages.hpp"
#include "game/save/local_database.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/top_menu_ui.hpp"
#include "tests/game/controls/controls_fixture.hpp"

namespace {

using game::UIGameExitPopup;

class ExitPopupTest : public controls_test::ControlsTest {
protected:
    ExitPopupTest() {
        world.Create("SystemMessage")->AddComponent<game::UISystemMessage>();
        // The data folder is new for each test, so no character exists until the test saves one.
        OpenSaveDatabase();
        popup = UIGameExitPopup::Create(root());
        Frame();
    }
    // Copies the queued texts with the oldest first, so back() is the latest message.
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        for (const auto& m : game::UISystemMessage::Instance()->messageQueue()) out.push_back(m.message);
        return out;
    }
    bool Shown() const { return popup->Panel->activeSelf(); }
    // Goes through Frame so that input is polled on every step; 1.5 seconds become 90 frames.
    void Seconds(double s) { Frame(static_cast<int>(s * 60)); }

    UIGameExitPopup* popup = nullptr;
};

TEST_F(ExitPopupTest, ASecondBackPressWithinTwoSecondsOpensThePopup) {
    PressBack();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Messages(), std::vector<std::string>{game::GameUtil::GetLocalizedText("UIConst_Exit_03")});
    Seconds(1.5);
    PressBack();
    EXPECT_TRUE(Shown());
}

// After 2.5 s the two-second window is over, so the second press counts as a first one: it queues
// the message again and restarts the timer at 2. The tolerance of 0.05 covers the two frames
// PressBack takes.
TEST_F(ExitPopupTest, ASecondPressAfterTheWindowOnlyRepeatsTheMessage) {
    PressBack();
    Seconds(2.5);
    PressBack();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Messages().size(), 2u);
    EXPECT_NEAR(popup->backKeyTimer, 2.0f, 0.05f);
}

// Hiding the popup must also end the two-second window. The fourth press then counts as a first
// one and only queues the message, which makes two in all: one from the first press and one from
// the fourth. With the window still open it would show the popup again.
TEST_F(ExitPopupTest, BackWhileShownHidesThePopupAndClosesTheWindow) {
    PressBack();
    PressBack();
    ASSERT_TRUE(Shown());
    PressBack();
    EXPECT_FALSE(Shown());
    EXPECT_LE(popup->backKeyTimer, 0.0f);
    PressBack();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Messages().size(), 2u);
}

// A locked press must not start the window either, which is why the queue has to be empty as well
// as the popup hidden.
TEST_F(ExitPopupTest, TheBackKeyIsIgnoredWhileTheKeyboardIsLocked) {
    manager->SetLockKeyboard(true);
    PressBack();
    PressBack();
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(Messages().empty());
}

// The label counts whole seconds down from 9. After 9.2 s nine of them have gone and it shows 0,
// yet saving is still closed; it opens only once the count of whole seconds passes nine, which the
// check at about 10.2 s confirms.
TEST_F(ExitPopupTest, TheFirstSaveIsImmediateAndTheNextWaitsMoreThanNineWholeSeconds) {
    MakeLocalPlayer();
    PressBack();
    PressBack();
    Click(popup->obj_saveButton.get());
    EXPECT_FALSE(popup->canSave);
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Tamer"));
    Frame();
    EXPECT_FALSE(popup->obj_saveButton->activeSelf());
    EXPECT_TRUE(popup->obj_saveDelay->activeSelf());
    EXPECT_EQ(popup->txt_saveDelay->text(), "9");
    // Called directly because the button is hidden by now; the handler has to refuse by itself
    // during the cool-down.
    popup->OnSave();
    EXPECT_EQ(Messages().back(), game::GameUtil::GetLocalizedText("UIConst_Exit_05"));
    Seconds(9.2);
    EXPECT_EQ(popup->txt_saveDelay->text(), "0");
    EXPECT_FALSE(popup->canSave);
    Seconds(1.0);
    EXPECT_TRUE(popup->canSave);
    EXPECT_TRUE(popup->obj_saveButton->activeSelf());
    EXPECT_FALSE(popup->obj_saveDelay->activeSelf());
}

// A save that writes nothing: the database turned read-only under the game, or gone.
class ExitPopupFailedSaveTest : public ExitPopupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExitPopupFailedSaveTest, AFailedSaveIsReportedAndTheButtonStaysForAnotherTry) {
    MakeLocalPlayer();
    PressBack();
    PressBack();
    // Wrapping the parameter in a string_view compares the text; two plain character pointers
    // would be compared by address.
    if (std::string_view(GetParam()) == "read-only")
        game::LocalDatabase::ExecuteNonQuery("PRAGMA query_only = ON");
    else
        game::LocalDatabase::connection.reset();
    Click(popup->obj_saveButton.get());
    Frame();
    // With the connection gone the left side is already false, so no query is run on a closed
    // database.
    EXPECT_FALSE(game::LocalDatabase::connection && game::LocalDatabase::CharacterExists("Tamer"));
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), game::GameUtil::GetLocalizedText("Network_Error_06"));
    EXPECT_EQ(game::UISystemMessage::Instance()->messageQueue().back().color, game::SystemMessageSink::kRed);
    // Nothing says it was saved: the cool-down with its "saved" label does not start.
    EXPECT_TRUE(popup->canSave);
    EXPECT_TRUE(popup->obj_saveButton->activeSelf());
    EXPECT_FALSE(popup->obj_saveDelay->activeSelf());

    // Once the database takes writes again, the next press saves at once.
    if (game::LocalDatabase::connection)
        game::LocalDatabase::ExecuteNonQuery("PRAGMA query_only = OFF");
    else
        ASSERT_TRUE(game::LocalDatabase::Open());
    // Works without any wait, because the failed attempt did not start the cool-down.
    Click(popup->obj_saveButton.get());
    Frame();
    EXPECT_TRUE(game::LocalDatabase::CharacterExists("Tamer"));
    EXPECT_TRUE(popup->obj_saveDelay->activeSelf());
}

// Each value runs as a test of its own with a new fixture; any value other than "read-only" takes
// the branch that drops the connection.
INSTANTIATE_TEST_SUITE_P(Failures, ExitPopupFailedSaveTest, ::testing::Values("read-only", "closed"));

TEST_F(ExitPopupTest, SavingOutsideTheDefaultFieldIsRefused) {
    game::StageManager::Instance().currentStageType = game::StageType::pvp;
    popup->OnSave();
    // A refused save must not use up the immediate first one.
    EXPECT_TRUE(popup->isFirstSave);
    EXPECT_EQ(Messages().back(), game::GameUtil::GetLocalizedText("UIConst_TopMenu_19"));
}

TEST_F(ExitPopupTest, QuitClosesTheApplicationAndCancelHidesThePopup) {
    PressBack();
    PressBack();
    Click(controls_test::FindNamed(popup->transform(), "btn_cancel"));
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(engine::Application::quitRequested());
    // Cancel has just hidden the panel; it is shown directly so that the quit button can be
    // clicked without two more back presses.
    popup->Panel->SetActive(true);
    Click(controls_test::FindNamed(popup->transform(), "btn_quit"));
    EXPECT_TRUE(engine::Application::quitRequested());
}

class TopMenuTest : public controls_test::ControlsTest {
protected:
    TopMenuTest() {
        world.Create("SystemMessage")->AddComponent<game::UISystemMessage>();
        menu = game::TopMenuUI::Create(root());
        game::StartupScreens::Of(*manager).topMenu = menu;
        // The badge test relies on this: it sends MissionClearMessage through ObserverManager and
        // expects the menu to react.
        menu->InitializeObserver();
        Frame();
    }
    // An unset reference counts as off.
    bool On(const engine::Ref<engine::GameObject>& o) const { return o && o->activeSelf(); }
    game::TopMenuUI* menu = nullptr;
};

TEST_F(TopMenuTest, TheMenuButtonUnfoldsAndFoldsTheButtons) {
    Click(controls_test::FindNamed(menu->transform(), "btn_menu"));
    EXPECT_TRUE(menu->isMenuOpen);
    EXPECT_TRUE(On(menu->obj_openSlots));
    EXPECT_TRUE(On(menu->obj_closeImage));
    // Half a second outlasts the folding and unfolding, so the next click meets a menu at rest.
    world.StepSeconds(0.5);
    Click(controls_test::FindNamed(menu->transform(), "btn_menu"));
    EXPECT_FALSE(menu->isMenuOpen);
    EXPECT_TRUE(On(menu->obj_openSlots));  // until the folding ends
    world.StepSeconds(0.5);
    EXPECT_FALSE(On(menu->obj_openSlots));
}

// The close is only one frame old when the menu opens again. If the end of that fold still took
// effect, it would hide the buttons of an open menu during the wait.
TEST_F(TopMenuTest, OpeningAgainWhileFoldingKeepsTheButtons) {
    menu->OpenMenu();
    world.StepSeconds(0.5);
    menu->CloseMenu();
    Frame();
    menu->OpenMenu();
    world.StepSeconds(0.5);
    EXPECT_TRUE(On(menu->obj_openSlots));
}

TEST_F(TopMenuTest, OutsideTheDefaultFieldTheMenuIsRefused) {
    game::StageManager::Instance().currentStageType = game::StageType::summon;
    menu->OnClickMenu();
    EXPECT_FALSE(menu->isMenuOpen);
    EXPECT_EQ(game::UISystemMessage::Instance()->messageQueue().back().message,
              game::GameUtil::GetLocalizedText("UIConst_TopMenu_19"));
}

// The menu badge is not simply the sum of the others. Mail switches it on but not off, while
// SetMissionAlarm(false) clears it together with the mission badge. Opening the menu clears it
// too, even though the mission alarm has just been set.
TEST_F(TopMenuTest, BadgesFollowTheirRules) {
    menu->SetPostAlarm(true);
    EXPECT_TRUE(On(menu->obj_openAlarm));
    EXPECT_TRUE(On(menu->obj_postAlarm));
    menu->SetPostAlarm(false);
    EXPECT_TRUE(On(menu->obj_openAlarm));  // turning mail off leaves the menu badge
    game::ObserverManager::Instance().Notify(game::MissionClearMessage(101));
    EXPECT_TRUE(On(menu->obj_missionAlarm));
    menu->SetMissionAlarm(false);
    EXPECT_FALSE(On(menu->obj_openAlarm));
    EXPECT_FALSE(On(menu->obj_missionAlarm));
    menu->SetMissionAlarm(true);
    menu->OpenMenu();
    EXPECT_FALSE(On(menu->obj_openAlarm));
}

TEST_F(TopMenuTest, TheIdleScreenButtonSwitchesTheIdleScreenOn) {
    // The menu reaches the idle screen through this registration, so it has to be set before the
    // click.
    game::CameraScreens::Of(*manager).cameraOff = game::UICameraOff::Create(root());
    menu->OnClickCameraOff();
    EXPECT_TRUE(game::UICameraOff::CameraOff);
    EXPECT_TRUE(game::CameraScreens::Of(*manager).cameraOff->panel->activeSelf());
}

TEST_F(TopMenuTest, SaveAsksForASaveWithinASecond) {
    MakeLocalPlayer();
    menu->OnButtonSave();
    // The button only records the requested pace; nothing is written to the database in this call,
    // and the idle screen's save timer acts on it later.
    EXPECT_EQ(game::UICameraOff::AutoSaveLevel, game::SaveTiming::Second_1);
    EXPECT_EQ(game::UISystemMessage::Instance()->messageQueue().back().message,
              game::GameUtil::GetLocalizedText("UIConst_TopMenu_18"));
}

}  // namespace
