/*
 * Drives the bottom panel as a player would, by stepping the world and tapping tabs, then checks
 * which page, lock cover and tab marks result. The shared state is the fixture's world, manager
 * and bottom panel. Tests that need a player call StartPlaying first, since the panel prepares
 * itself only once a player exists. Later taps and messages build on the tab left open by the
 * earlier ones, so the order of steps within a test matters.
 */
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_player_controller.hpp"
#include "tests/game/panel/panel_fixture.hpp"

namespace {

using game::BottomTabType;
using game::StageType;

class BottomPanelTest : public panel_test::PanelTest {};

// A page that counts what the panel asks of it.
class CountingPage : public game::UIBottomBase {
public:
    int opens = 0, closes = 0, initializes = 0, observes = 0;
    // Open and Close count and then hand on to the base, because the attach test also reads the
    // page's isShow, which a counter alone would not change.
    void Open() override {
        ++opens;
        UIBottomBase::Open();
    }
    void Close() override {
        ++closes;
        UIBottomBase::Close();
    }
    // These two replace the base versions without calling them, so a count of 1 stands for one
    // request from the panel.
    void Initialize() override { ++initializes; }
    void InitializeObserver() override { ++observes; }
};

TEST_F(BottomPanelTest, TheFirstFrameWithAPlayerPreparesOnceAndLeavesThePanelHiddenAtStat) {
    // A frame without a player must leave the panel unprepared; preparation waits for the player
    // and is not done on the first frame as such.
    world.Step();
    EXPECT_FALSE(bottom->isPrepared);
    StartPlaying();
    EXPECT_TRUE(bottom->isPrepared);
    EXPECT_FALSE(bottom->IsShow());
    EXPECT_EQ(bottom->GetCurrentType(), BottomTabType::stat);
    EXPECT_EQ(ShownPages(), 0);
    EXPECT_TRUE(bottom->menuTab->obj_closeBG->activeSelf());
    EXPECT_TRUE(game::HudScreens::Of(*manager).playerController->isOpen);
    // One more frame checks that the hidden state lasts and that no later update opens the panel
    // by itself.
    world.Step();
    EXPECT_FALSE(bottom->IsShow());
}

TEST_F(BottomPanelTest, TappingTabsSwitchesPagesAndTheOpenTabChangesNothing) {
    StartPlaying();
    TapTab(BottomTabType::equip);
    EXPECT_TRUE(bottom->IsShow());
    EXPECT_TRUE(PageShown(BottomTabType::equip));
    EXPECT_EQ(ShownPages(), 1);
    EXPECT_FALSE(bottom->menuTab->obj_closeBG->activeSelf());
    // Index 1 of tabInfos is the equip tab, so its highlight goes on here and must go off again
    // when skill is tapped.
    EXPECT_TRUE(bottom->menuTab->tabInfos[1].obj_on->activeSelf());
    EXPECT_FALSE(game::HudScreens::Of(*manager).playerController->isOpen);

    // A second tap on the open tab is not a toggle: the panel and its page stay up.
    TapTab(BottomTabType::equip);
    EXPECT_TRUE(bottom->IsShow());
    EXPECT_TRUE(PageShown(BottomTabType::equip));

    TapTab(BottomTabType::skill);
    EXPECT_TRUE(PageShown(BottomTabType::skill));
    EXPECT_EQ(ShownPages(), 1);
    EXPECT_FALSE(bottom->menuTab->tabInfos[1].obj_on->activeSelf());
}

TEST_F(BottomPanelTest, ClosingAndTappingTheSameTabReopensTheSamePage) {
    StartPlaying();
    TapTab(BottomTabType::skill);
    TapClose();
    EXPECT_FALSE(bottom->IsShow());
    EXPECT_EQ(ShownPages(), 0);
    EXPECT_TRUE(bottom->menuTab->obj_closeBG->activeSelf());
    // Closing puts out every highlight, including that of the remembered tab, though the next tap
    // on skill must still bring its page back.
    for (const auto& info : bottom->menuTab->tabInfos) EXPECT_FALSE(info.obj_on->activeSelf());
    TapTab(BottomTabType::skill);
    EXPECT_TRUE(bottom->IsShow());
    EXPECT_TRUE(PageShown(BottomTabType::skill));
    EXPECT_EQ(ShownPages(), 1);
}

TEST_F(BottomPanelTest, AnAttachedPageJoinsTheCycleAtItsTab) {
    StartPlaying();
    TapTab(BottomTabType::shop);
    // The shop tab is chosen before its page exists, so AttachPage has to initialize the page and
    // show it at once; no further tap comes before the checks.
    auto* page = Make("shopPage", bottom->PageArea())->AddComponent<CountingPage>();
    bottom->AttachPage(BottomTabType::shop, page);
    EXPECT_EQ(page->initializes, 1);
    EXPECT_EQ(page->observes, 1);
    EXPECT_TRUE(PageShown(BottomTabType::shop));
    world.Step();
    TapTab(BottomTabType::stat);
    EXPECT_FALSE(page->isShow);
    TapTab(BottomTabType::shop);
    EXPECT_TRUE(page->isShow);
    EXPECT_EQ(ShownPages(), 1);
}

TEST_F(BottomPanelTest, LockingShowsTheCoverTextOfTheStageKindAndRefusesClosing) {
    struct Case {
        StageType stage;
        const char* term;
    };
    // Pvp has a cover text of its own, while the other three kinds share one. Each round ends by
    // unlocking, so the next lock starts from the unlocked state.
    for (const Case& c :
         {Case{StageType::pvp, "UIConst_Bottom_26"}, Case{StageType::damage_race, "UIConst_Bottom_21"},
          Case{StageType::summon, "UIConst_Bottom_21"}, Case{StageType::trainer, "UIConst_Bottom_21"}}) {
        SCOPED_TRACE(c.term);
        bottom->SetActiveLockBottom(true, c.stage);
        EXPECT_TRUE(bottom->IsShow());
        EXPECT_EQ(ShownPages(), 0);
        EXPECT_TRUE(bottom->menuTab->obj_lockBottom->activeSelf());
        EXPECT_EQ(bottom->menuTab->txt_lockBottom->text(), game::GameUtil::GetLocalizedText(c.term));
        EXPECT_TRUE(bottom->bottomLock->isShow);
        // Both ways out are tried, the panel's own close control and the manager closing every
        // screen, and a locked panel must resist both.
        TapClose();
        manager->CloseAllUI();
        EXPECT_TRUE(bottom->IsShow());
        bottom->SetActiveLockBottom(false, StageType::field);
    }
}

TEST_F(BottomPanelTest, UnlockingKeepsThePanelShownWithTheLastPage) {
    StartPlaying();
    TapTab(BottomTabType::equip);
    // Closing before the lock means that the equip page seen after unlocking comes from the
    // remembered tab, not from a page that was still showing.
    TapClose();
    bottom->SetActiveLockBottom(true, StageType::summon);
    // The lock is a state and not a count: after two locks in a row, a single unlock is enough.
    bottom->SetActiveLockBottom(true, StageType::trainer);
    EXPECT_EQ(bottom->menuTab->txt_lockBottom->text(), game::GameUtil::GetLocalizedText("UIConst_Bottom_21"));
    bottom->SetActiveLockBottom(false, StageType::field);
    EXPECT_TRUE(bottom->IsShow());
    EXPECT_FALSE(bottom->menuTab->obj_lockBottom->activeSelf());
    EXPECT_FALSE(bottom->bottomLock->isShow);
    EXPECT_TRUE(PageShown(BottomTabType::equip));
    TapClose();
    EXPECT_FALSE(bottom->IsShow());
}

TEST_F(BottomPanelTest, EnteringAnAutomaticStageLocksThePanelThroughThePlayer) {
    game::Player* p = StartPlaying();
    // The second argument is the stage being entered: field to pvp locks the panel, pvp to field
    // releases it.
    p->EnterMap(StageType::field, StageType::pvp, {0, 0, 0});
    EXPECT_TRUE(bottom->isLocked);
    p->EnterMap(StageType::pvp, StageType::field, {0, 0, 0});
    EXPECT_FALSE(bottom->isLocked);
}

TEST_F(BottomPanelTest, ANewMarkShowsUnlessThePlayerLooksAtThatTab) {
    game::Player* p = StartPlaying();
    // The stat mark needs unspent points, and level 5 provides them.
    p->level = 5;
    auto& hub = game::ObserverManager::Instance();
    auto& stat = bottom->menuTab->tabInfos[0];
    auto& equip = bottom->menuTab->tabInfos[1];
    auto& dungeon = bottom->menuTab->tabInfos[3];

    TapTab(BottomTabType::stat);
    hub.Notify(game::PlayerLevelMessage(5));
    hub.Notify(game::NewEquipmentMessage());
    EXPECT_FALSE(stat.obj_newAlarm->activeSelf());
    EXPECT_TRUE(equip.obj_newAlarm->activeSelf());
    // After closing, stat is still the last tab but nobody is looking at it, so the same level
    // message now does set its mark.
    TapClose();
    hub.Notify(game::PlayerLevelMessage(5));
    EXPECT_TRUE(stat.obj_newAlarm->activeSelf());
    EXPECT_FALSE(dungeon.obj_newAlarm->activeSelf());

    TapTab(BottomTabType::equip);
    EXPECT_FALSE(equip.obj_newAlarm->activeSelf());
    // Leaving the equip tab must not bring back the mark that opening it cleared.
    TapTab(BottomTabType::stat);
    EXPECT_FALSE(equip.obj_newAlarm->activeSelf());
}

TEST_F(BottomPanelTest, NoStatMarkWithoutUnspentPoints) {
    game::Player* p = StartPlaying();
    p->level = 1;
    // All points of level 1 go into attack, so total minus spent is 0 and the level message has
    // nothing to announce.
    p->StatLevel_Attack = game::Player::GetTotalStatPoint(1);
    game::ObserverManager::Instance().Notify(game::PlayerLevelMessage(1));
    EXPECT_FALSE(bottom->menuTab->tabInfos[0].obj_newAlarm->activeSelf());
}

}  // namespace
