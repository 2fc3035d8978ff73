/*
 * Plays the guides that lead a new character through its first missions: speeches are read,
 * highlighted copies of real controls are tapped, and marked points are walked to. MainRoadTest
 * supplies the service, the world and the stepping helpers, and the three fixtures here build on
 * one another. The tests watch the state shared through Guide(), which holds the active guide's
 * type and step, its lock and its marked points, together with the key of the current main mission
 * item. Speeches and taps have to come in the guide's own order, because each one brings up the
 * next. Options such as UIOption::useStoneIntKey are static, so a test that depends on one sets it
 * before its guide starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

#include "engine/app/player_prefs.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_item_setting_popup.hpp"
#include "game/crafting/ui/ui_skill_item_detail_popup.hpp"
#include "game/data/npc_info.hpp"
#include "game/guide/ui/guide_screens.hpp"
#include "game/guide/ui/select_controller_tutorial.hpp"
#include "game/guide/ui/ui_guide_dialogue.hpp"
#include "game/guide/ui/ui_guide_manager.hpp"
#include "game/guide/ui/ui_guide_message.hpp"
#include "game/missions/ui/dialogue/ui_dialogue.hpp"
#include "game/monsters/scriptable_monster.hpp"
#include "game/panel/ui/bottom/ui_bottom.hpp"
#include "game/panel/ui/equip/ui_bottom_equip_costume.hpp"
#include "game/panel/ui/panel_screens.hpp"
#include "game/panel/ui/popups/ui_costume_popup.hpp"
#include "game/panel/ui/popups/ui_summon_popup.hpp"
#include "game/panel/ui/stat/ui_bottom_stat.hpp"
#include "game/panel/ui/summon/ui_bottom_summon.hpp"
#include "game/props/prop_portal.hpp"
#include "game/shop/ui/shop_screens.hpp"
#include "game/shop/ui/ui_shop_popup.hpp"
#include "game/stage/client_map_event.hpp"
#include "game/stage/map_custom_collider_controller.hpp"
#include "game/stage/stage_manager.hpp"
#include "game/startup/ui/startup_screens.hpp"
#include "game/startup/ui/ui_game_exit_popup.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/startup/ui/ui_review_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/system_message.hpp"
#include "game/ui/ui_left_window.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/startup/main_road_fixture.hpp"
#include "tests/game/ui/toasted.hpp"

namespace {

using game::GameUIManager;
using game::UIGuideManager;

// A new character's first minutes under the guide, every step a tap or a key as a player gives them.
class GuideRoadTest : public road_test::MainRoadTest {
protected:
    // Set in the constructor, so that it holds before a test body starts the service or enters
    // play.
    GuideRoadTest() { skipGuide = false; }
};

// One unbroken run from the first speech to the first mission. Each ASSERT guards what follows it,
// since a guide that stops early leaves nothing on screen for the later taps.
TEST_F(GuideRoadTest, ANewCharacterChoosesItsControlWalksToTheElderAndTalksUnderTheGuide) {
    StartService();
    game::Player* tamer = EnterPlay("Guided1");
    ASSERT_TRUE(tamer);
    GameUIManager* ui = GameUIManager::Instance();

    // The controller tutorial's guide speaks first, over the locked screen.
    ASSERT_TRUE(StepUntil([] { return Speech().IsOpen(); }, 3));
    // Type 1 is the controller tutorial; once the control is chosen, the walk to the elder runs as
    // type 2.
    EXPECT_EQ(Guide().uiControllerType, 1);
    EXPECT_TRUE(Guide().isLocked);
    EXPECT_TRUE(ui->isLockKeyboard());
    EXPECT_TRUE(Speech().obj_skip->activeSelf()) << "the first guide may be skipped";
    EXPECT_EQ(Speech().txt_npcName->text(), game::GameUtil::GetLocalizedText("NPC_Name_ide"));

    // A popup that waits for the guide stays back while the guide holds its lock.
    tamer->level = game::UIReviewPopup::ReviewLevel;
    // The level has just been raised to ReviewLevel so that the level cannot be what holds the
    // popup back. What remains to stop it is the guide's lock.
    game::StartupScreens::Of(*ui).reviewPopup->CheckReview();
    EXPECT_FALSE(game::StartupScreens::Of(*ui).reviewPopup->IsOpen());
    // Back to 1 before the run goes on, so that the rest is played as a new character.
    tamer->level = 1;

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_01_03"));
    ASSERT_TRUE(StepUntil([] { return Guide().controllerTutorial && Guide().controllerTutorial->IsOpen(); }, 2));
    // The reference is taken only after the wait has seen controllerTutorial both set and open.
    game::SelectControllerTutorial& chooser = *Guide().controllerTutorial;
    // Gives the window covering the chooser up to a second to go away. The result is not asserted
    // here, but the two taps after it are.
    StepUntil([&] { return !chooser.disableWindow->activeSelf(); }, 1);
    ASSERT_TRUE(Tap(Named(&chooser, "btn_moveType_2")));
    ASSERT_TRUE(Tap(Named(&chooser, "btn_confirm")));
    // The choice has to reach the running option as well as the stored preference. The default of
    // -1 tells a preference that was never written from one holding a real control number.
    EXPECT_EQ(game::UIOption::moveIndex, 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MoveIndex", -1), 2);

    // The walk: the guide's texts follow the chosen control, then the lock goes and a point is marked.
    ASSERT_TRUE(StepUntil([&] { return Main(*tamer).IntKey == 15 && Speech().IsOpen(); }, 3));
    EXPECT_EQ(Guide().uiControllerType, 2);
    // Pages count from zero, so this is the second one. Its wording depends on the control, and
    // choosing type 2 gives UIGuidQuest_02_06.
    EXPECT_EQ(Speech().pages[1], game::GameUtil::GetLocalizedText("UIGuidQuest_02_06"));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_02_07"));
    ASSERT_TRUE(StepUntil([] { return !Guide().movePointObjects.empty(); }, 1));
    EXPECT_FALSE(Guide().isLocked);
    EXPECT_FALSE(ui->isLockKeyboard());

    // By the elder: the guide points at the talk button, then at the dialogue's answer.
    ASSERT_TRUE(WalkToTheElder(*tamer, 20));
    ASSERT_TRUE(TalkToTheElderUnderTheGuide());
    EXPECT_TRUE(Guide().isLocked);
    // The answer, the elder's closing line, then the guide hands the item in.
    ASSERT_TRUE(AnswerTheElderUnderTheGuide(*tamer));
    // All that the guide took has to be given back when it ends: the lock, the keyboard, the
    // copied controls and the marked points. Anything left behind would stand in the way of the
    // ordinary talk played next.
    EXPECT_FALSE(Guide().isGuideActive);
    EXPECT_FALSE(Guide().isLocked);
    EXPECT_FALSE(ui->isLockKeyboard());
    EXPECT_TRUE(Guide().cloneObjects.empty());
    EXPECT_TRUE(Guide().movePointObjects.empty());

    // Afterwards the road goes on as before: the first mission's own talk with the elder.
    game::Npc* elder = FindNpc(1);
    ASSERT_TRUE(elder);
    ASSERT_TRUE(TalkTo(*tamer, *elder)) << Where(*tamer);
    ASSERT_TRUE(ChooseFirst());
    // The talk under the guide handed in the guide's own item. The first mission's item has key 1
    // and is closed by the ordinary talk, which shows as the current key moving off 1.
    EXPECT_TRUE(StepUntil([&] { return Main(*tamer).IntKey != 1; }, 3)) << "the elder's own talk hands in item 1";
}

TEST_F(GuideRoadTest, AnElderWhoWandersOffWhileTheTalkButtonIsPointedAtIsTakenUpAgain) {
    StartService();
    game::Player* tamer = EnterPlay("Guided3");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_01_03"));
    ASSERT_TRUE(StepUntil([] { return Guide().controllerTutorial && Guide().controllerTutorial->IsOpen(); }, 2));
    game::SelectControllerTutorial& chooser = *Guide().controllerTutorial;
    StepUntil([&] { return !chooser.disableWindow->activeSelf(); }, 1);
    // Confirmed without tapping a control type, so whichever one the chooser starts with is kept.
    ASSERT_TRUE(Tap(Named(&chooser, "btn_confirm")));
    ASSERT_TRUE(StepUntil([] { return Speech().IsOpen(); }, 3));
    // No page is named, because the walk's texts depend on the control and this test does not
    // choose one.
    ASSERT_TRUE(ReadTheDialogue(nullptr));
    ASSERT_TRUE(WalkToTheElder(*tamer, 20));
    // The elder steps out of reach before the press: the press opens no talk.
    game::UIPlayerController& controls = *game::HudScreens::Get().playerController;
    game::Npc* elder = FindNpc(1);
    ASSERT_TRUE(elder);
    // Kept so that the elder can later be put back on the very same spot, beside the tamer, who
    // does not walk in the meantime.
    const engine::Vector3 stood = elder->transform()->position();
    // Six units along x are enough to leave talking reach. The frames stepped after the move let
    // the collision state catch up before it is checked.
    elder->transform()->SetPosition(stood + engine::Vector3(6, 0, 0));
    Frames(0.3);
    ASSERT_EQ(controls.GetCurrentCollisionInfo(), nullptr);
    // The highlighted copy is still on screen although nobody is in reach. The tap itself
    // therefore succeeds, and what must not happen is a dialogue opening.
    ASSERT_TRUE(Tap(PointedCopy()));
    EXPECT_FALSE(Dialogue().isOpen);
    // The guide does not wait under its lock for an answer that never comes: it takes the elder up again and,
    // the elder back beside the tamer, points at the talk button once more; this press talks.
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_02_08")) << "step " << Guide().guideStep;
    elder->transform()->SetPosition(stood);
    Frames(0.3);
    // Step 4 is where the talk button is pointed at. The copy is waited for along with the step,
    // because the step number alone does not say that there is something to tap.
    ASSERT_TRUE(StepUntil([] { return Guide().guideStep == 4 && PointedCopy(); }, 2));
    ASSERT_TRUE(Tap(PointedCopy()));
    ASSERT_TRUE(Dialogue().isOpen) << "the copied talk button talks to the elder";
}

TEST_F(GuideRoadTest, AfterARestartInTheMiddleOfAGuideItStartsAgainFromItsFirstStep) {
    StartService();
    game::Player* tamer = EnterPlay("Guided2");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_01_03"));
    ASSERT_TRUE(StepUntil([] { return Guide().controllerTutorial && Guide().controllerTutorial->IsOpen(); }, 2));
    // The save is forced while the chooser is still open, so the restart finds a character whose
    // first guide was never finished.
    tamer->PlayerLocalSave(game::SaveTiming::Force);
    world->Step(2);

    // Only the game is started again, not the service, so the character that comes back is the one
    // just saved.
    StartGame();
    ASSERT_TRUE(PressStart());
    // The restart brings a new local player. The tamer pointer belongs to the game before it and
    // is not used from here on.
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(game::Player::localPlayer); }));
    ASSERT_TRUE(StepUntil([] { return GameUIManager::Instance() && Speech().IsOpen(); }, 5));
    // The guide is still the first one, and its step is back at 0, so the speech and the choice of
    // control are played again in full.
    EXPECT_EQ(Guide().uiControllerType, 1);
    EXPECT_EQ(Guide().guideStep, 0);
}

}  // namespace

namespace {

// The guides that point into the item setting popup, tapped through as a player: each highlighted copy lies where
// the real control is, and pressing it does what the control does.
class ItemSettingGuideTest : public GuideRoadTest {
protected:
    // Runs after the base constructor and so replaces the false set there. With the opening guides
    // skipped, a test starts the one it wants, either through SetUIControllerType or by accepting
    // the mission item that raises it.
    ItemSettingGuideTest() { skipGuide = true; }

    // Looks the popup up on each call instead of keeping it. It dereferences the screen directly,
    // so it is for use after EnterPlay.
    static game::UIItemSettingPopup& Settings() { return *game::CraftingScreens::Get().itemSettingPopup; }
};

TEST_F(ItemSettingGuideTest, TheSummonStoneGuideOpensTheItemSettingsShowsTheStoneTabAndChoosesTheFirstStone) {
    StartService();
    game::Player* tamer = EnterPlay("Stones1");
    ASSERT_TRUE(tamer);
    // Zero means that no stone is chosen yet. With one chosen, the guide leaves out the step that
    // this test is about, as the next test shows.
    game::UIOption::useStoneIntKey = 0;
    // Two kinds of stone, five of key 34 and two of key 35, so that choosing the first one is a
    // choice between rows.
    tamer->AddContentResource(34, 5, false, false, false);
    tamer->AddContentResource(35, 2, false, false, false);
    // Starts the guide directly, without the mission item that raises it on the road.
    Guide().SetUIControllerType(static_cast<int32_t>(game::GuideType::AttachSummonStone), false);

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    EXPECT_TRUE(Settings().IsShow()) << "the copied setting button opens the item settings";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_03"));
    // The message belongs to the pointing step, so it is read only once the copy is there.
    ASSERT_TRUE(StepUntil([] { return PointedCopy() != nullptr; }, 2));
    EXPECT_EQ(MessageShown(), game::GameUtil::GetLocalizedText("UIGuidQuest_05_04"));
    ASSERT_TRUE(TapPointed(Settings().btn_summonStoneTab->gameObject()));
    EXPECT_EQ(Settings().currentTab, 1) << "the copied tab shows the summon stones";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_05"));
    // Asked for after the tab has changed, when the stone rows are the ones shown.
    engine::ui::Button* attach = Settings().GetSummonStoneFirstItemAttachButton();
    ASSERT_TRUE(attach);
    // The expected key is taken from the list behind tab 1 instead of being written as 34, so the
    // test does not depend on how the stones are sorted.
    const std::vector<game::ItemSettingEntry> stones = game::UIItemSettingPopup::GetItemList(*tamer, 1);
    ASSERT_FALSE(stones.empty());
    ASSERT_TRUE(TapPointed(attach->gameObject()));
    EXPECT_EQ(game::UIOption::useStoneIntKey, stones.front().itemInfo->intKey) << "the first stone is chosen";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_10"));
    EXPECT_FALSE(Settings().IsShow()) << "the closing pages come with every window shut";
    // Its end hands the current item in; the road's next guide may take its turn.
    EXPECT_TRUE(StepUntil(
        [] {
            // isGuideActive is also true for a guide that has followed this one. The wait
            // therefore goes on only while a guide is active and is still of this type.
            return !Guide().isGuideActive ||
                   Guide().uiControllerType != static_cast<int32_t>(game::GuideType::AttachSummonStone);
        },
        2));
}

TEST_F(ItemSettingGuideTest, WithAStoneChosenAlreadyTheSummonStoneGuidePassesOverTheChoice) {
    StartService();
    game::Player* tamer = EnterPlay("Stones2");
    ASSERT_TRUE(tamer);
    tamer->AddContentResource(34, 5, false, false, false);
    // The tamer holds five of key 34, so the guide meets a choice backed by real stones.
    game::UIOption::useStoneIntKey = 34;
    Guide().SetUIControllerType(static_cast<int32_t>(game::GuideType::AttachSummonStone), false);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_03"));
    ASSERT_TRUE(TapPointed(Settings().btn_summonStoneTab->gameObject()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_05"));
    // Straight to the closing pages.
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_10"));
    // Still 34: passing over the step neither cleared the choice nor replaced it.
    EXPECT_EQ(game::UIOption::useStoneIntKey, 34);
    // The option is static and would otherwise carry this choice into a later test.
    game::UIOption::useStoneIntKey = 0;
}

TEST_F(ItemSettingGuideTest, TheFoodGuideOpensTheItemSettingsAndTheFirstFoodsDetails) {
    StartService();
    game::Player* tamer = EnterPlay("Food1");
    ASSERT_TRUE(tamer);
    game::UIOption::useFoodIntKey = 0;
    Guide().SetUIControllerType(static_cast<int32_t>(game::GuideType::AttachFood), false);

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    EXPECT_TRUE(Settings().IsShow());
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_04"));
    // No food was given to the tamer and no tab was tapped. The settings open on the foods and
    // list those not owned as well, so there is a first row to point at.
    engine::ui::Button* detail = Settings().GetFoodFirstItemDetailButton();
    ASSERT_TRUE(detail) << "the food tab lists every food";
    ASSERT_TRUE(StepUntil([] { return PointedCopy() != nullptr; }, 2));
    EXPECT_EQ(MessageShown(), game::GameUtil::GetLocalizedText("UIGuidQuest_07_05"));
    ASSERT_TRUE(TapPointed(detail->gameObject()));
    EXPECT_TRUE(game::CraftingScreens::Get().skillItemDetailPopup->IsShow())
        << "the copied detail button shows the food's details";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_08"));
    // Its end hands the current item in; the road's next guide may take its turn.
    EXPECT_TRUE(StepUntil(
        [] {
            return !Guide().isGuideActive ||
                   Guide().uiControllerType != static_cast<int32_t>(game::GuideType::AttachFood);
        },
        2));
}

// The guides of the main line past the first talk, each met where the road raises it and played through by taps.
class MainLineGuideTest : public ItemSettingGuideTest {
protected:
    // The road reaches the guide's item: it becomes the current main item and its guide starts.
    bool Meet(game::Player& tamer, int32_t itemKey, game::GuideType type) {
        // A refused mission returns false at once instead of waiting three seconds for a guide
        // that it did not raise.
        if (!tamer.MissionAccept(itemKey, tamer.GetMainMissionSlot())) return false;
        return GuideOf(type);
    }
    // Compares the type as well as the activity, because guides follow one another on the road and
    // the previous one may still be active when the wait begins.
    bool GuideOf(game::GuideType type) {
        return StepUntil(
            [&] { return Guide().isGuideActive && Guide().uiControllerType == static_cast<int32_t>(type); }, 3);
    }
    // Sees a guide's end through the mission: handing in its item moves the main slot to the next
    // one. The keys do not run in order, 18 being followed by 3 and 26 by 7, so the expected key
    // is passed in and not counted up.
    bool NextItemIs(game::Player& tamer, int32_t itemKey) {
        return StepUntil([&] { return Main(tamer).IntKey == itemKey; }, 3);
    }
    // n counts from zero: 0 leads to the page with the costume tab, 2 to the summon page and 4 to
    // the shop. It is not range-checked, so it must be a valid index into tabButtons.
    static engine::GameObject* BottomTabButton(size_t n) {
        return game::PanelScreens::Get().bottom->menuTab->tabButtons[n]->gameObject();
    }
    // The summon page's row of an owned monster.
    static game::UIBottomSkillListSlot* SummonEntry(int32_t key) {
        auto* page = dynamic_cast<game::UIBottomSummon*>(
            game::PanelScreens::Get().bottom->contents[static_cast<size_t>(game::BottomTabType::skill)].get());
        // The page is tested first in the condition, so a failed cast skips the loop and ends in
        // the null return.
        for (int i = 0; page && i < page->summonListContent->childCount(); ++i) {
            auto* e = page->summonListContent->GetChild(i)->gameObject()->GetComponent<game::UIBottomSkillListSlot>();
            // A child without the slot component is passed over and does not end the search.
            if (e && e->GetIntKey() == key) return e;
        }
        return nullptr;
    }
    // Takes attached monsters off on the summon page, as a player does, and closes the panel.
    bool TakeOff(game::Player& tamer, std::initializer_list<int32_t> keys) {
        // The summon page is opened before the loop because SummonEntry searches the rows in its
        // list. A step that fails returns false straight away and leaves the panel as it stands.
        if (!TapTab(game::BottomTabType::skill)) return false;
        game::UISummonPopup* popup = game::PanelScreens::Get().summonPopup.get();
        for (int32_t key : keys) {
            if (!TapAndStep(Named(SummonEntry(key), "btn_slot")) || !popup->IsShow()) return false;
            // A tap that lands is not enough: if the monster is still attached after the step, the
            // helper fails as well.
            if (!TapAndStep(popup->btn_attachButton->gameObject()) || tamer.HasAttachSummonSlot(key)) return false;
            // The popup may or may not have closed by itself after the button. It is closed by
            // hand only if it still shows, so that it does not cover the next monster's row.
            if (popup->IsShow() && !TapAndStep(Named(popup, "btn_close"))) return false;
        }
        return CloseBottomPanel();
    }
};

TEST_F(MainLineGuideTest, InTownTheMissionListGuidePointsAtItsTabAndItsMoveButtonWhoseFirstPressWalks) {
    StartService();
    game::Player* tamer = EnterPlay("Guide10");
    ASSERT_TRUE(tamer);
    GameUIManager* ui = GameUIManager::Instance();
    // As the road brings a tamer here: into the town after its costume guide, past the levels that keep it out.
    tamer->level = 8;
    const engine::Vector2 home = tamer->GetHomePosition();
    ASSERT_TRUE(game::StageManager::Instance().EnterStageField({home.x, home.y, 0}, true));
    // The left window shows the drop list, not the missions.
    ASSERT_TRUE(TapAndStep(game::HudScreens::Of(*ui).leftWindow->btn_tabs[2]->gameObject()));
    // Makes sure that the missions are hidden, because finding them open after the copied tab is
    // tapped would otherwise prove nothing.
    ASSERT_FALSE(game::HudScreens::Of(*ui).leftWindow->IsOpenMissionTab());
    ASSERT_TRUE(Meet(*tamer, 26, game::GuideType::MissionAutoMove));

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_09_03"));
    // Tab 1 holds the missions; the drop list opened before is tab 2.
    ASSERT_TRUE(TapPointed(game::HudScreens::Of(*ui).leftWindow->btn_tabs[1]->gameObject()));
    EXPECT_TRUE(game::HudScreens::Of(*ui).leftWindow->IsOpenMissionTab()) << "the copied tab opens the missions";
    // The first mission's move button is pointed at, but its copy does not walk anywhere.
    ASSERT_TRUE(StepUntil([] { return PointedCopy() != nullptr; }, 2));
    // Steps on before looking, so that a button taken off the copy shortly after it appears has
    // gone by then.
    world->Step(2);
    // Unlike the copied tab, this copy has no Button to press, so the guide goes on through its
    // speech and not through a tap.
    EXPECT_EQ(PointedCopy()->GetComponent<engine::ui::Button>(), nullptr);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_09_07"));
    ASSERT_TRUE(NextItemIs(*tamer, 7)) << "the guide hands its item in: the merchant's talk is next";
    EXPECT_FALSE(Guide().isGuideActive);
    EXPECT_FALSE(Guide().isLocked);

    // The button it taught, pressed on the row it pointed at, walks the tamer to the merchant at once.
    engine::ui::Button* go = game::HudScreens::Of(*ui).leftWindow->GetFirstMissionButton();
    ASSERT_TRUE(go);
    // Taken before the tap, to measure the walk from the place where the tamer stood.
    const engine::Vector2 from = At(tamer);
    // A full second is stepped after the tap, which leaves time for the more than one unit of
    // distance that is asked for below.
    ASSERT_TRUE(TapAndStep(go->gameObject(), 1.0));
    // A refusal shows as a message, so it is checked apart from the distance. That tells a refused
    // press from a walk that was accepted but did not get going.
    EXPECT_FALSE(ui_test::Toasted(game::GameUtil::GetLocalizedText("UIConst_MissionPopup_19"))) << "Go is refused";
    EXPECT_GT(engine::Vector2::Distance(At(tamer), from), 1.0f) << "Go does not walk";
}

TEST_F(MainLineGuideTest, AfterTheFirstHuntTheStoneGuideChoosesAStoneAndTheSlimeGuideWaitsForACatch) {
    StartService();
    game::Player* tamer = EnterPlay("Guide5");
    ASSERT_TRUE(tamer);
    // Cleared so that the stone guide has a choice to lead to and does not pass over it.
    game::UIOption::useStoneIntKey = 0;
    tamer->AddContentResource(34, 5, false, false, false);
    ASSERT_TRUE(Meet(*tamer, 17, game::GuideType::AttachSummonStone));

    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_03"));
    ASSERT_TRUE(TapPointed(Settings().btn_summonStoneTab->gameObject()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_05"));
    engine::ui::Button* attach = Settings().GetSummonStoneFirstItemAttachButton();
    ASSERT_TRUE(attach);
    const std::vector<game::ItemSettingEntry> stones = game::UIItemSettingPopup::GetItemList(*tamer, 1);
    ASSERT_FALSE(stones.empty());
    ASSERT_TRUE(TapPointed(attach->gameObject()));
    EXPECT_EQ(game::UIOption::useStoneIntKey, stones.front().itemInfo->intKey);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_05_10"));

    // The slime the tamer started with is no catch: the guide waits, and a stone thrown at a slime ends it.
    ASSERT_TRUE(NextItemIs(*tamer, 18));
    ASSERT_NE(tamer->FindSummonSlot(1), nullptr) << "a new tamer owns a slime";
    // A condition that is never true turns StepUntil into a plain wait of one second. That gives a
    // guide which wrongly counted the starting slime the time to move on.
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(Main(*tamer).IntKey, 18);
    EXPECT_TRUE(Guide().isGuideActive);
    // Counted under the chosen stone's key before the hunt. The later check asks only for fewer,
    // since a catch may take more than one throw.
    const int64_t stonesHeld = tamer->GetContentResourceAmount(game::UIOption::useStoneIntKey);
    // The condition handed to the hunt is the mission leaving item 18, so a catch that the guide
    // did not count would not satisfy it.
    ASSERT_TRUE(CatchASlime(*tamer, [&] { return Main(*tamer).IntKey != 18; })) << Where(*tamer);
    EXPECT_LT(tamer->GetContentResourceAmount(game::UIOption::useStoneIntKey), stonesHeld) << "a stone was thrown";
    EXPECT_EQ(Main(*tamer).IntKey, 3) << "on to the guide's errand";
    game::UIOption::useStoneIntKey = 0;
}

TEST_F(MainLineGuideTest, TheSlimeGuideWalksToTheSlimesAndCountsACopyCaughtNotOneOwned) {
    StartService();
    game::Player* tamer = EnterPlay("Guide6");
    ASSERT_TRUE(tamer);
    ASSERT_NE(tamer->FindSummonSlot(1), nullptr);
    // Key 1 is the slime, the same key under which the tamer's own one was just found.
    const game::MonsterInfo* info = game::ScriptableMonster::Instance().GetMonsterInfo(1);
    ASSERT_TRUE(info);
    ASSERT_TRUE(Meet(*tamer, 18, game::GuideType::GetSlime));
    StepUntil([] { return false; }, 1);
    EXPECT_TRUE(Guide().isGuideActive) << "the slime owned from the start is no catch";
    EXPECT_FALSE(Speech().IsOpen()) << "the slime guide says nothing";
    // Filled in by TryGetAutoMovePosition. The test looks only at its return value, which says
    // that the mission has somewhere to walk to.
    engine::Vector3 to;
    EXPECT_TRUE(Main(*tamer).MissionItemInfo()->TryGetAutoMovePosition(tamer->transform()->position(), to))
        << "the mission's walk leads to the slimes";
    // Takes the place of a hunt: another copy of monster 1 is added although the tamer owns one
    // already, and that addition is what the guide has to count.
    tamer->AddSummonItem(*info, 1, true, 0, false);
    ASSERT_TRUE(NextItemIs(*tamer, 3)) << "a slime caught ends the guide";
}

TEST_F(MainLineGuideTest, WithNoMonsterAlongTheMonsterGuideAttachesTheFirstOne) {
    StartService();
    game::Player* tamer = EnterPlay("Guide3");
    ASSERT_TRUE(tamer);
    // A new tamer has monster 1 along. It is taken off by taps first, so that the guide has
    // something left to attach.
    ASSERT_TRUE(TakeOff(*tamer, {1}));
    Guide().SetUIControllerType(static_cast<int32_t>(game::GuideType::AttachSummonGuide), false);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_03_01"));
    ASSERT_TRUE(TapPointed(BottomTabButton(2)));
    EXPECT_TRUE(PageShown(game::BottomTabType::skill)) << "the copied tab opens the summon page";
    game::UIBottomSkillListSlot* first = game::PanelScreens::Get().bottom->GetUISummonSlot_FirstMonster();
    ASSERT_TRUE(first);
    // Kept as a number because the row itself may be rebuilt while the monster is being attached.
    const int32_t monster = first->GetIntKey();
    ASSERT_TRUE(TapPointed(first->gameObject()));
    EXPECT_TRUE(game::PanelScreens::Get().summonPopup->IsShow()) << "the copied slot opens the monster's popup";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_03_04"));
    ASSERT_TRUE(TapPointed(game::PanelScreens::Get().summonPopup->btn_attachButton->gameObject()));
    EXPECT_TRUE(tamer->HasAttachSummonSlot(monster)) << "the copied button attaches the monster";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_03_07"));
    // Its end hands the current item in; the road's next guide may take its turn.
    EXPECT_TRUE(StepUntil(
        [] {
            return !Guide().isGuideActive ||
                   Guide().uiControllerType != static_cast<int32_t>(game::GuideType::AttachSummonGuide);
        },
        2));
}

TEST_F(MainLineGuideTest, BeforeTheEmberShardsTheFoodGuideShowsTheFirstFood) {
    StartService();
    game::Player* tamer = EnterPlay("Guide8");
    ASSERT_TRUE(tamer);
    game::UIOption::useFoodIntKey = 0;
    // The food guide again, this time raised by its mission item. Its end can therefore be checked
    // on the road, where item 20 gives way to item 8.
    ASSERT_TRUE(Meet(*tamer, 20, game::GuideType::AttachFood));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_01"));
    ASSERT_TRUE(TapPointed(SettingButton()));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_04"));
    engine::ui::Button* detail = Settings().GetFoodFirstItemDetailButton();
    ASSERT_TRUE(detail);
    ASSERT_TRUE(TapPointed(detail->gameObject()));
    EXPECT_TRUE(game::CraftingScreens::Get().skillItemDetailPopup->IsShow());
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_07_08"));
    ASSERT_TRUE(NextItemIs(*tamer, 8)) << "on to the ember shards";
}

TEST_F(MainLineGuideTest, OnTheWayToTheMerchantThePortalTheShopAndTheCostumeGuidesLeadIntoTown) {
    StartService();
    game::Player* tamer = EnterPlay("Guide4");
    ASSERT_TRUE(tamer);
    // As the road brings a tamer here: past its first level, which keeps the portals shut.
    tamer->level = 8;
    // Item 21 begins a chain played in one run: the portal guide, then the shop with 22, the
    // costumes with 23 and last the mission list with 26. Each starts only after the one before
    // has handed in its item.
    ASSERT_TRUE(Meet(*tamer, 21, game::GuideType::MovePortal));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_04_01"));
    ASSERT_TRUE(StepUntil([] { return !Guide().movePointObjects.empty(); }, 1));
    EXPECT_FALSE(Guide().isLocked) << "free to walk to the portal";
    const std::string line = game::GameUtil::GetLocalizedText("UIGuidQuest_04_03");
    EXPECT_EQ(MessageShown(), line);

    // The line belongs to the play: a window opened on the way covers it until the window closes.
    engine::Input::SetDevice(&keys);
    Back();
    Back();
    game::UIGameExitPopup* exit = game::UIGameExitPopup::Instance().get();
    ASSERT_TRUE(exit && Shown(exit->Panel)) << "the back key twice asks whether to quit";
    // Leaves the guide a tenth of a second to react to the window before its line is read. The
    // same pause follows the closing.
    Frames(0.1);
    EXPECT_EQ(MessageShown(), "") << "the exit question covers the guide's line";
    ASSERT_TRUE(Tap(ButtonIn(exit->Panel.get(), "btn_cancel")));
    Frames(0.1);
    EXPECT_EQ(MessageShown(), line);
    ASSERT_TRUE(TapTab(game::BottomTabType::skill));
    ASSERT_TRUE(TapAndStep(Named(SummonEntry(1), "btn_slot")));
    ASSERT_TRUE(game::PanelScreens::Get().summonPopup->IsShow());
    EXPECT_EQ(MessageShown(), "") << "the monster's popup covers the guide's line";
    ASSERT_TRUE(TapAndStep(Named(game::PanelScreens::Get().summonPopup.get(), "btn_close")));
    ASSERT_TRUE(CloseBottomPanel());
    EXPECT_EQ(MessageShown(), line);

    // Copied before the walk, since the marker belongs to the guide and need not last until the
    // tamer arrives.
    const engine::Vector2 point(Guide().movePointObjects.front()->transform()->position());
    game::MapInfo* meadow = game::MapCustomColliderController::Instance().GetFieldMapInfo(1);
    // Each pointer is tested before the next is followed, and the list is tested for being empty,
    // because its first portal is read straight after.
    ASSERT_TRUE(meadow && meadow->mapEvent && !meadow->mapEvent->fieldPortals.empty());
    const engine::Vector2 portal = At(meadow->mapEvent->fieldPortals[0].get());
    EXPECT_LT(engine::Vector2::Distance(point, portal), 3.0f) << "the point marks the road into town";
    // The target is worked out anew during the walk: the marked point while the tamer is more than
    // 0.5 from it, the portal otherwise. At 2 units the tamer heads for the point, at 0.4 for the
    // portal. Arrival is read from the stage mode, which changes on entering the town, and not
    // from a distance.
    ASSERT_TRUE(WalkUntil(
        *tamer, [&] { return engine::Vector2::Distance(At(tamer), point) > 0.5f ? point : portal; },
        [] { return game::StageManager::Instance().IsStageMode(); }, 120))
        << Where(*tamer);
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_04_07")) << "in town, the portal guide closes";

    ASSERT_TRUE(NextItemIs(*tamer, 22));
    ASSERT_TRUE(GuideOf(game::GuideType::Shop));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_08_01"));
    ASSERT_TRUE(TapPointed(BottomTabButton(4)));
    EXPECT_TRUE(game::ShopScreens::Get().shopPopup->IsShow()) << "the copied tab opens the shop";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_08_04"));

    ASSERT_TRUE(NextItemIs(*tamer, 23));
    ASSERT_TRUE(GuideOf(game::GuideType::CostumeLevelUp));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_06_01"));
    EXPECT_FALSE(game::ShopScreens::Get().shopPopup->IsShow()) << "the costume guide starts with every window shut";
    ASSERT_TRUE(TapPointed(BottomTabButton(0)));
    // The cast gives null if the first page is of another type, and the check after it stops the
    // test before the costume tab is used.
    auto* stat = dynamic_cast<game::UIBottomStat*>(game::PanelScreens::Get().bottom->contents[0].get());
    ASSERT_TRUE(stat);
    ASSERT_TRUE(TapPointed(stat->btn_costumeTab->gameObject()));
    EXPECT_EQ(stat->GetCurrentTabIndex(), 1) << "the copied tab shows the costumes";
    // The costume rows may come some frames after the tab is shown. Waiting for one keeps
    // GetChild(0) within range.
    ASSERT_TRUE(StepUntil([&] { return stat->costume->content->childCount() > 0; }, 2));
    auto* firstCostume =
        stat->costume->content->GetChild(0)->gameObject()->GetComponent<game::UIBottomEquip_costumeSlot>();
    ASSERT_TRUE(firstCostume);
    ASSERT_TRUE(TapPointed(firstCostume->btn_detailButton->gameObject()));
    EXPECT_TRUE(game::PanelScreens::Get().costumePopup->IsShow()) << "the copied button shows the costume";
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_06_05"));
    ASSERT_TRUE(NextItemIs(*tamer, 26)) << "in town, the mission list's guide before the merchant";
    ASSERT_TRUE(GuideOf(game::GuideType::MissionAutoMove));
}

TEST_F(MainLineGuideTest, BeforeTheSquaresLampsTheSecondCompanionGuideAttachesTheMonsterWaitingAtHome) {
    StartService();
    game::Player* tamer = EnterPlay("Guide12");
    ASSERT_TRUE(tamer);
    // The guide needs a monster that is not along yet. Without one it has nothing to point at and
    // only talks, as the next test shows.
    ASSERT_FALSE(tamer->HasAttachSummonSlot(4)) << "a new tamer's second monster waits at home";
    ASSERT_TRUE(Meet(*tamer, 24, game::GuideType::AttachSummonGuide_2));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_12_01"));
    ASSERT_TRUE(TapPointed(BottomTabButton(2)));
    // Asks for a row that can still be attached, not for the first one as the earlier monster
    // guide does, because here a monster is already along.
    game::UIBottomSkillListSlot* free = game::PanelScreens::Get().bottom->GetMonsterSlot_EnableAttach();
    ASSERT_TRUE(free);
    const int32_t monster = free->GetIntKey();
    ASSERT_TRUE(TapPointed(free->gameObject()));
    ASSERT_TRUE(TapPointed(game::PanelScreens::Get().summonPopup->btn_attachButton->gameObject()));
    EXPECT_TRUE(tamer->HasAttachSummonSlot(monster));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_12_07"));
    ASSERT_TRUE(NextItemIs(*tamer, 9)) << "on to the lamps";
}

TEST_F(MainLineGuideTest, WithBothMonstersAlongTheSecondCompanionGuideOnlyTalks) {
    StartService();
    game::Player* tamer = EnterPlay("Guide12b");
    ASSERT_TRUE(tamer);
    // Taken along already, as a tamer may before the guide.
    tamer->SetAttachSummonSlotItemSetting(1, 4);
    ASSERT_TRUE(Meet(*tamer, 24, game::GuideType::AttachSummonGuide_2));
    // Page UIGuidQuest_12_02 is read here in place of the 12_01 met while a monster was free. The
    // closing pages follow with no copied control to tap in between.
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_12_02"));
    ASSERT_TRUE(ReadTheDialogue("UIGuidQuest_12_07"));
    ASSERT_TRUE(NextItemIs(*tamer, 9));
}

TEST_F(MainLineGuideTest, TheLastItemOfTheMainLineWaitsForLevel120) {
    StartService();
    game::Player* tamer = EnterPlay("Guide11");
    ASSERT_TRUE(tamer);
    ASSERT_TRUE(Meet(*tamer, 25, game::GuideType::Level_120));
    // A second in which nothing may happen: the guide must not end, speak or lock the screen while
    // the level is still too low.
    StepUntil([] { return false; }, 1);
    EXPECT_TRUE(Guide().isGuideActive);
    EXPECT_FALSE(Speech().IsOpen()) << "it says nothing";
    EXPECT_FALSE(Guide().isLocked) << "and leaves the tamer to play";
    // Exactly 120, so reaching the level has to be enough; it need not be passed.
    tamer->level = 120;
    ASSERT_TRUE(StepUntil([] { return !Guide().isGuideActive; }, 2));
    // Here there is no next item to wait for as with the other guides. The end is read from the
    // same item instead, whose Progress of at least 1 marks it done.
    EXPECT_GE(Main(*tamer).Progress, 1) << "its item is done: the road so far is played";
}

}  // namespace
