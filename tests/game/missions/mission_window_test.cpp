/*
 * Builds the mission window on the test canvas, taps its tabs, rows and buttons, and compares the
 * texts and active objects with the mission and quest tables and the player's state. Tests change
 * the player first, through MissionAccept or by writing progress and level, and then open the
 * window or step the world so that it shows the change. The progress list, the waiting list and
 * the quest tab are each covered, as are giving up a mission through the confirmation popup and
 * opening the window from the tracker. One test calls the function that picks the achievement rows
 * directly, without a window.
 */
#include <gtest/gtest.h>

#include "engine/text/format.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_contents.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/missions/ui/ui_mission_popup.hpp"
#include "game/missions/ui/ui_mission_popup_detail.hpp"
#include "game/missions/ui/ui_mission_popup_lists.hpp"
#include "game/missions/ui/ui_mission_popup_quest.hpp"
#include "game/ui/alarm_popup.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "tests/game/missions/mission_fixture.hpp"

namespace {

using namespace game;

// The mission window over the stepped world, with the confirmation popup its list asks through.
class MissionWindow : public mission_test::MissionTest {
protected:
    // The popups are registered with their screen holders because the code under test looks them
    // up there. The progress list is emptied before SkipGuideItems, so the tests find main mission
    // item 1 at index 0 and the missions they accept from index 1 on, in the order of acceptance.
    MissionWindow() {
        engine::Transform* canvas = engine::GameObject::Find("Canvas")->transform();
        window = UIMissionPopup::Create(canvas);
        MissionScreens::Of(*GameUIManager::Instance()).missionPopup = window;
        window->Initialize();
        window->InitializeObserver();
        HudScreens::Of(*manager).alarmPopup = UIAlarmPopup::Create(canvas);
        player->progressMissions.clear();
        SkipGuideItems();
    }

    // Returns the first match, or null when there is none. Names such as "btn_slot" and "btn_move"
    // repeat in each row, so a search for them must start from the row and not from the window.
    static engine::GameObject* Named(engine::Component* root, const std::string& name) {
        for (auto* t : root->gameObject()->GetComponentsInChildren<engine::Transform>(true))
            if (t->gameObject()->name == name) return t->gameObject();
        return nullptr;
    }
    // The shown rows of a list, in order.
    template <typename Row>
    std::vector<Row*> Rows(engine::Transform* content) {
        // Looks at direct children and skips inactive ones, so an index into the result is a
        // position among the visible rows, not a child index. Read the rows again after an action
        // that may rebuild or reorder the list.
        std::vector<Row*> out;
        for (int i = 0; i < content->childCount(); ++i)
            if (auto* r = content->GetChild(i)->gameObject()->GetComponent<Row>(); r && r->gameObject()->activeSelf())
                out.push_back(r);
        return out;
    }
    std::vector<UIMissionPopup_listSlot*> ListRows() {
        return Rows<UIMissionPopup_listSlot>(window->missionPopup_list->listContent.get());
    }
    UIMissionPopup_detail& Detail() { return *window->missionPopup_detail; }
    bool TapTab(int tab) { return Tap(Named(window, "tab_" + std::to_string(tab))); }
    // The key must be in the tables, because the result of Find is dereferenced at once.
    static std::string Name(int32_t itemKey) { return ScriptableMissionItem::Instance().Find(itemKey)->GetName(); }

    UIMissionPopup* window = nullptr;
};

TEST_F(MissionWindow, TheListAndDetailShowTheProgressMissionsAndFollowTheSelection) {
    ASSERT_TRUE(player->MissionAccept(201, nullptr));
    ASSERT_TRUE(player->MissionAccept(202, nullptr));
    // Index 1 is mission 201: the main mission holds index 0 and 202, accepted later, holds index
    // 2.
    player->progressMissions[1].Progress = 2;
    window->Open(0);
    ASSERT_TRUE(window->IsShow());
    auto rows = ListRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->txt_name->text(), Name(1));
    EXPECT_EQ(rows[0]->txt_chapter->text(), GameUtil::GetLocalizedText("UIConst_MissionPopup_44"));
    EXPECT_EQ(rows[1]->txt_chapter->text(), ScriptableMission::GetChapterText(0));
    EXPECT_EQ(rows[1]->txt_amount->text(), "2 / 4");
    EXPECT_TRUE(rows[0]->obj_select->activeSelf());
    EXPECT_EQ(Detail().txt_detailMissionName->text(), Name(1));

    // A tap on the kill mission's row shows it; the tab opened again shows the mission the window opened on.
    ASSERT_TRUE(Tap(Named(rows[1], "btn_slot")));
    EXPECT_EQ(Detail().txt_detailMissionName->text(), Name(201));
    const auto* kill = ScriptableMissionItem::Instance().Find(201);
    EXPECT_EQ(Detail().txt_missionProgress->text(),
              engine::Format("{0} ( {1} / {2} )", kill->GetDescription(), 2, kill->goal));
    // The bar is filled by its horizontal scale: 2 of 4 gives 0.5.
    EXPECT_FLOAT_EQ(Detail().trans_missionProgress->localScale().x, 0.5f);
    EXPECT_TRUE(ListRows()[1]->obj_select->activeSelf());
    EXPECT_FALSE(ListRows()[0]->obj_select->activeSelf());
    // Leaving the tab drops the tapped selection here, while the waiting list keeps its own.
    ASSERT_TRUE(TapTab(1));
    ASSERT_TRUE(TapTab(0));
    EXPECT_EQ(Detail().txt_detailMissionName->text(), Name(1));
}

TEST_F(MissionWindow, GivingUpAMissionAsksFirstThenLeavesNothingSelected) {
    ASSERT_TRUE(player->MissionAccept(201, nullptr));
    // Opens on index 1, which is mission 201, so the mission given up is also the selected one.
    window->Open(1);
    ASSERT_TRUE(Tap(Named(ListRows()[1], "btn_cancel")));
    ASSERT_TRUE(HudScreens::Of(*manager).alarmPopup->IsOpen());
    EXPECT_NE(player->GetProgressMissionSlot(201), nullptr) << "nothing changes before the confirmation";
    ASSERT_TRUE(Tap(HudScreens::Of(*manager).alarmPopup->btn_confirm->gameObject()));
    EXPECT_EQ(player->GetProgressMissionSlot(201), nullptr);
    // -1 means that nothing is selected. The selection does not fall back to the main mission,
    // whose row is the one left.
    EXPECT_EQ(window->selectIndex, -1);
    EXPECT_EQ(ListRows().size(), 1u);
    EXPECT_FALSE(ListRows()[0]->obj_select->activeSelf());
    EXPECT_EQ(Detail().txt_detailMissionName->text(), UIMissionPopup_detail::EmptyText);
    EXPECT_FALSE(Detail().img_detailMissionIcon->gameObject()->activeSelf());
}

TEST_F(MissionWindow, TheDetailShowsProgressAndRewardsAsTheTablesHoldThem) {
    window->Open(0);
    // The item goes straight to RefreshDetail, so no progress slot is needed and any progress can
    // be shown. The last two arguments are the index of an ending and whether that ending has been
    // chosen.
    const BaseMissionItemInfo& kill = *ScriptableMissionItem::Instance().Find(201);
    struct Case {
        int32_t progress;
        std::string line;
        float fill;
    } cases[] = {
        {2, engine::Format("{0} ( {1} / {2} )", kill.GetDescription(), 2, kill.goal), 0.5f},
        {kill.goal, kill.GetReportText(), 1.0f},
    };
    for (const Case& c : cases) {
        // The detail stays on the last case, the one with its goal reached, and the checks after
        // the loop read it in that state.
        Detail().RefreshDetail(kill, c.progress, 0, false);
        EXPECT_EQ(Detail().txt_missionProgress->text(), c.line);
        EXPECT_FLOAT_EQ(Detail().trans_missionProgress->localScale().x, c.fill);
    }
    // The patrol reports to the guide: its description names her once the goal is reached.
    EXPECT_EQ(Detail().txt_detailMissionDesc->text(),
              engine::Format(GameUtil::GetLocalizedText("UIConst_MissionPopup_22"),
                             ScriptableNpc::Instance().FindNpcInfo(kill.endNpc)->GetName()));
    // Experience and gold: two entries, the experience first.
    auto entries = Rows<UIMissionPopup_rewardSlot>(Detail().rewardContent.get());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0]->txt_name->text(), GameUtil::GetLocalizedText("UIConst_MissionPopup_23"));
    EXPECT_EQ(entries[1]->txt_amount->text(), "x 80");
    EXPECT_TRUE(Detail().obj_hasDetailReward->activeSelf());

    // A step that leads on shows the link; one of two endings shows the choice.
    const BaseMissionItemInfo& talk = *ScriptableMissionItem::Instance().Find(3);
    Detail().RefreshDetail(talk, 0, 0, false);
    entries = Rows<UIMissionPopup_rewardSlot>(Detail().rewardContent.get());
    // The one entry is the link to the next step.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->txt_name->text(), GameUtil::GetLocalizedText("UIConst_MissionPopup_11"));
    const BaseMissionItemInfo& choice = *ScriptableMissionItem::Instance().Find(11);
    Detail().RefreshDetail(choice, 0, 0, false);
    entries = Rows<UIMissionPopup_rewardSlot>(Detail().rewardContent.get());
    // While the ending is open, a single entry stands for the choice and no reward of either
    // ending is listed.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->txt_name->text(), GameUtil::GetLocalizedText("UIConst_MissionPopup_10"));
    // Item and progress are the same as before; the ending index 1 and the chosen flag alone turn
    // the single entry into that ending's rewards.
    Detail().RefreshDetail(choice, 0, 1, true);
    entries = Rows<UIMissionPopup_rewardSlot>(Detail().rewardContent.get());
    ASSERT_EQ(entries.size(), 2u) << "the chosen ending's own rewards";
    EXPECT_EQ(entries[1]->txt_amount->text(), "x 100");
}

TEST_F(MissionWindow, TheWaitingListShowsOpenSubMissionsByLevelWithTheirStartNpc) {
    // Level 2 lies between the levels asked by 101 and 103, so one row can be started and the
    // other is listed but still closed.
    player->level = 2;
    window->Open(0);
    ASSERT_TRUE(TapTab(1));
    auto rows = Rows<UIMissionPopup_waitListSlot>(window->missionPopup_waitList->listContent.get());
    // 101 (level 1) and 103 (level 3); 102, 104 and 105 wait for 101.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->missionIntKey, 101);
    EXPECT_EQ(rows[0]->txt_level->text(), "Lv. 1");
    EXPECT_FALSE(rows[0]->moveDisable->activeSelf());
    EXPECT_EQ(rows[1]->missionIntKey, 103);
    // A level the player has not reached is wrapped in a colour tag, so the comparison includes
    // the markup.
    EXPECT_EQ(rows[1]->txt_level->text(), "<color=#F15F5F>Lv. 3</color>");
    // The first's start NPC stands on no spot of this map: its distance reads "???M" and Go stays in the window.
    EXPECT_EQ(rows[0]->txt_dist->text(), "???M");
    // The move button is not disabled for an unknown spot. The tap is taken, but with nowhere to
    // go the window must not close.
    ASSERT_TRUE(Tap(Named(rows[0], "btn_move")));
    EXPECT_TRUE(window->IsShow());
    EXPECT_TRUE(rows[1]->moveDisable->activeSelf());
    EXPECT_EQ(rows[1]->txt_moveButton->text(), GameUtil::GetLocalizedText("UIConst_MissionPopup_25"));
    EXPECT_EQ(rows[1]->txt_grade->text(), GameUtil::GetLocalizedText("UIConst_MissionPopup_30"));
    // The disabled look does not block the tap: the button still answers, with a message instead
    // of a walk.
    ASSERT_TRUE(Tap(Named(rows[1], "btn_move")));
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_MissionPopup_33"));
    EXPECT_TRUE(window->IsShow());
}

TEST_F(MissionWindow, ATapOnAWaitingMissionShowsWhatItsFirstStepAsksAndGives) {
    player->level = 2;
    window->Open(0);
    ASSERT_TRUE(TapTab(1));
    UIMissionPopup_waitList& wait = *window->missionPopup_waitList;
    auto rows = Rows<UIMissionPopup_waitListSlot>(wait.listContent.get());
    ASSERT_EQ(rows.size(), 2u);
    UIMissionPopup_detail& detail = *wait.missionPopup_detail;
    // Turns a mission key into its first item. Missions and items have separate keys, so 101 has
    // to go through the mission table; the mission must exist and have at least one step.
    auto firstStep = [](int32_t missionKey) {
        return ScriptableMissionItem::Instance().Find(
            ScriptableMission::Instance().Find(missionKey)->missionIntKeys[0]);
    };
    ASSERT_TRUE(detail.gameObject()->activeInHierarchy()) << "the tab opens on the first row's detail";
    EXPECT_EQ(detail.txt_detailMissionName->text(), firstStep(101)->GetName());
    EXPECT_TRUE(rows[0]->obj_select->activeSelf());

    // The row of the mission still above the player's level opens its detail too, with nothing done yet.
    ASSERT_TRUE(Tap(Named(rows[1], "btn_slot")));
    EXPECT_EQ(detail.txt_detailMissionName->text(), firstStep(103)->GetName());
    EXPECT_EQ(detail.txt_detailMissionDesc->text(), firstStep(103)->GetGoalText());
    // A waiting mission has no progress slot yet, so the bar is empty.
    EXPECT_FLOAT_EQ(detail.trans_missionProgress->localScale().x, 0.0f);
    EXPECT_TRUE(rows[1]->obj_select->activeSelf());
    EXPECT_FALSE(rows[0]->obj_select->activeSelf());
    EXPECT_TRUE(window->IsShow()) << "a tap on the row is not the move button";

    // Coming back to the tab keeps the chosen mission.
    ASSERT_TRUE(TapTab(0));
    // The row tapped earlier is still chosen, where a reset would show the first step of 101
    // again.
    ASSERT_TRUE(TapTab(1));
    EXPECT_EQ(detail.txt_detailMissionName->text(), firstStep(103)->GetName());
}

TEST_F(MissionWindow, TheQuestTabShowsTheLoopQuestsAndClaimsTheAchievementReward) {
    window->Open(0);
    // Opening this tab also changes the player: it accepts the quests whose slots the rows then
    // show.
    ASSERT_TRUE(TapTab(2));
    UIMissionPopup_quest& tab = *window->missionPopup_quest;
    ASSERT_EQ(player->quests.size(), 3u) << "opening the tab accepts the three quests";
    EXPECT_TRUE(tab.loopQuestKill->progressBtn->activeSelf());
    EXPECT_EQ(tab.loopQuestKill->TitleText->text(), Player::GetQuestData(QuestKind::LoopQuestKill)->GetTitle(0));

    // The first achievement is the level 5 entry: reached, it shows its get button and pays once.
    const ScriptableQuestBase* ladder = Player::GetQuestData(QuestKind::AchieveQuest);
    player->level = ladder->Datas[0].GoalAmount;
    // Writing the level does not touch the quest. This call carries it into the quest's progress,
    // and the step after it lets the row change before it is read.
    player->QuestExuteLevel(QuestKind::AchieveQuest);
    world->Step();
    auto rows = Rows<UIMissionPopup_questSlot>(tab.archiveContent.get());
    ASSERT_EQ(rows.size(), static_cast<size_t>(UIMissionPopup_quest::ArchiveShowCount));
    ASSERT_TRUE(rows[0]->GetBtn->activeSelf());
    // The entry after the current one is locked until the current one is claimed.
    EXPECT_TRUE(rows[1]->LockBtn->activeSelf());
    const double gold = player->gold;
    ASSERT_TRUE(Tap(rows[0]->GetBtn.get()));
    EXPECT_EQ(player->gold, gold + ladder->Datas[0].RewardItem.amount);
    world->Step();
    // The rows have to be read again because their order changes: entry 1 is now current and comes
    // first, and the claimed entry 0 moves to the end.
    rows = Rows<UIMissionPopup_questSlot>(tab.archiveContent.get());
    EXPECT_EQ(rows[0]->TitleText->text(), ladder->GetTitle(1)) << "the list moves on to the next entry";
    EXPECT_TRUE(rows.back()->SuccessBtn->activeSelf()) << "the claimed entry is done";
    EXPECT_EQ(player->gold, gold + ladder->Datas[0].RewardItem.amount) << "paid once";
}

TEST_F(MissionWindow, ALoopQuestsRewardReadsWhatOneTapPaysForEveryWholeGoalHeld) {
    window->Open(0);
    ASSERT_TRUE(TapTab(2));
    UIMissionPopup_quest& tab = *window->missionPopup_quest;
    const ScriptableQuestBase* kill = Player::GetQuestData(QuestKind::LoopQuestKill);
    const SimpleQuestDataInfo& entry = kill->Datas[0];
    // The slot exists because opening the quest tab accepted the quests.
    QuestSlot* slot = player->GetQuestSlot(kill->_intKey);
    ASSERT_TRUE(slot);
    // Two and a half goals: one tap pays two rounds.
    slot->Progress = entry.GoalAmount * 2 + entry.GoalAmount / 2;
    // The slot was written directly, so a step is needed before the row shows the new amount.
    world->Step();
    ItemInfoPtr reward = entry.RewardItem.itemInfo();
    ASSERT_TRUE(reward);
    EXPECT_EQ(tab.loopQuestKill->RewardText->text(),
              engine::Format("{0} x {1}", reward->GetName(), entry.RewardItem.amount * 2));
    const double gold = player->gold;
    ASSERT_TRUE(Tap(tab.loopQuestKill->GetBtn.get()));
    // The payout can be compared with the player's gold only when the table's reward is the gold
    // item; with another reward, the row text is still checked.
    if (reward->intKey == ScriptableContents::GoldIndex) {
        EXPECT_EQ(player->gold, gold + entry.RewardItem.amount * 2) << "the tap pays what the row read";
    }
    world->Step();
    EXPECT_EQ(tab.loopQuestKill->RewardText->text(),
              engine::Format("{0} x {1}", reward->GetName(), entry.RewardItem.amount))
        << "with less than a goal left, one round";
}

// The current entry comes first, then later entries going up, then earlier ones going down: for 12
// of 30 that is 12, then 13 to 16, then 11 to 7. The number of rows is not fixed: 0 of 30 gives
// 11, 3 gives 7 and 29 gives 6. Indices stay within the count, so a ladder of four gives four
// rows.
TEST(MissionWindowQuestRows, TheAchievementWindowStandsAroundTheCurrentEntry) {
    struct Case {
        int32_t current, count;
        std::vector<int32_t> rows;
    } cases[] = {
        {0, 30, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {3, 30, {3, 4, 5, 6, 2, 1, 0}},
        {12, 30, {12, 13, 14, 15, 16, 11, 10, 9, 8, 7}},
        {27, 30, {27, 28, 26, 25, 24, 23, 22, 21, 20, 19}},
        {29, 30, {29, 28, 27, 26, 25, 24}},
        {0, 4, {0, 1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIMissionPopup_quest::ArchiveWindow(c.current, c.count), c.rows) << c.current << " of " << c.count;
}

TEST_F(MissionWindow, ATrackerRowOpensTheWindowOnItsOwnMission) {
    engine::Transform* canvas = engine::GameObject::Find("Canvas")->transform();
    UILeftWindow* left = UILeftWindow::Create(canvas);
    HudScreens::Of(*manager).leftWindow = left;
    left->InitializeObserver();
    // 202 is accepted first on purpose. It takes index 1 of the progress list and 201 takes index
    // 2, while the tracker puts 201 above it for its progress. Row and index differ, so a tracker
    // that passed its row number would open the wrong mission.
    ASSERT_TRUE(player->MissionAccept(202, nullptr));
    ASSERT_TRUE(player->MissionAccept(201, nullptr));
    player->progressMissions[2].Progress = 2;  // the patrol is further on: it is listed first among the sub missions
    ASSERT_TRUE(Tap(left->btn_tabs[1]->gameObject()));
    engine::Transform* content = left->leftMission->content.get();
    ASSERT_EQ(content->childCount(), 3);
    // Child 0 is the main mission, so child 1 is the first of the sub missions.
    ASSERT_TRUE(Tap(Named(content->GetChild(1)->gameObject()->GetComponent<UILeftMissionSlot>(), "btn_slot")));
    ASSERT_TRUE(window->IsShow());
    EXPECT_EQ(window->selectIndex, 2) << "its place in the progress list, not its row";
    EXPECT_EQ(Detail().txt_detailMissionName->text(), Name(201));
}

}  // namespace
