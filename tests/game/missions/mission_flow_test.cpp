/*
 * Plays missions from offer to reward and checks what each step leaves behind in the player's
 * slots, the NPC marks, the banner and the messages. Progress comes from kills, from entering walk
 * points and from choices in the dialogue window. Tests that begin partway write an item key with
 * zero progress into the main slot before they spawn the NPC or monsters. Recorders are created
 * ahead of the actions they watch, since their last entry and their count are both checked.
 */
#include <gtest/gtest.h>

#include "game/core/observer/observer_messages.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"
#include "tests/game/missions/mission_fixture.hpp"
#include "tests/game/startup/portrait_fit.hpp"

namespace {

using namespace game;
using mission_test::MissionTest;

class MissionFlow : public MissionTest {
protected:
    // The reference points into the player's list, so it is fetched anew for each check instead of
    // being held while missions are accepted or dropped. at() throws if the list is empty.
    static const ProgressMissionSlot& Main(Player& p) { return p.progressMissions.at(0); }
};

TEST_F(MissionFlow, TheFirstMainMissionsArePlayedAtTheElderAndInTheMeadow) {
    combat_test::Recorder<MissionAcceptMessage> accepted;
    Npc* elder = SpawnNpc(1, {2, 0});
    ASSERT_EQ(Main(*player).IntKey, 1) << "a new character starts on the first main mission";
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::talk);

    // Main mission 1: the elder's request, through his dialogue.
    elder->OnClickTalk();
    ASSERT_TRUE(Dialogue().isOpen);
    EXPECT_EQ(Dialogue().txt_title->text(), elder->GetName());
    SkipToChoices();
    ASSERT_EQ(ChoiceTexts(), std::vector<std::string>{GameUtil::GetLocalizedText("Dialogue_Select_110")});
    ASSERT_TRUE(Choose(0));
    // The choice is followed by closing lines; at most four taps are spent on them, and the check
    // below confirms that the window closed.
    for (int i = 0; i < 4 && Dialogue().isOpen; ++i) Tap(Dialogue().obj_skipButton.get());
    EXPECT_FALSE(Dialogue().isOpen);
    ASSERT_EQ(Main(*player).IntKey, 2) << "the talk completes main mission 1 and the next one is accepted";
    EXPECT_EQ(accepted.received.back().missionItemKey, 2) << "its first item is the hunt";
    EXPECT_TRUE(Banner().IsShow());
    EXPECT_EQ(Banner().txt_missionName->text(), GameUtil::GetLocalizedText("MissionItemName_1"));
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::none);

    // Main mission 2: three slimes; a fire slime does not count.
    Kill(MakeMonster(2));
    EXPECT_EQ(Main(*player).Progress, 0);
    for (int i = 0; i < 3; ++i) Kill(MakeMonster(1, {3.0f + i, 0}));
    EXPECT_EQ(Main(*player).Progress, 3);
    // Reaching the goal does not finish this item: the key stays at 2 and the flag is set until
    // the elder is spoken to.
    EXPECT_TRUE(Main(*player).checkTalkCompleteMission) << "the item waits for the report to the elder";
    Kill(MakeMonster(1));
    EXPECT_EQ(Main(*player).Progress, 3) << "deaths past the goal change nothing";
    EXPECT_EQ(elder->missionMark, Npc::NpcMarkState::end);

    // The report: the reward once, then main mission 3 is accepted and announced.
    const double goldBefore = player->gold;
    const int64_t expBefore = player->experience;
    const int32_t levelBefore = player->level;
    elder->OnClickTalk();
    SkipToChoices();
    ASSERT_EQ(ChoiceTexts(), std::vector<std::string>{GameUtil::GetLocalizedText("Dialogue_Select_111")});
    // A copy, made while the choice is still on offer, so that its callback can be called once
    // more after the dialogue has closed.
    DialogueEntry report = Dialogue().request.entries.at(0);
    ASSERT_TRUE(Choose(0));
    for (int i = 0; i < 4 && Dialogue().isOpen; ++i) Tap(Dialogue().obj_skipButton.get());
    EXPECT_FALSE(Dialogue().isOpen);
    EXPECT_EQ(Main(*player).IntKey, 17) << "main mission 3 opens with the summon stone's guide";
    EXPECT_EQ(Banner().txt_missionName->text(), GameUtil::GetLocalizedText("MissionItemName_2"));
    SkipGuideItems();
    EXPECT_EQ(Main(*player).IntKey, 3);
    // Exact even though guide items were skipped in between, so those must add no gold.
    EXPECT_EQ(player->gold, goldBefore + 100);
    // A level-up can use up experience, so the figure alone might not show the gain; a change in
    // either value is accepted.
    EXPECT_TRUE(player->experience != expBefore || player->level != levelBefore) << "experience was granted";
    EXPECT_EQ(accepted.received.back().missionItemKey, 3);
    // Bypasses the window and repeats the report after the main slot has moved on to item 3, where
    // neither gold nor item may change.
    report.onEvent(2);
    EXPECT_EQ(player->gold, goldBefore + 100) << "a second report grants nothing";
    EXPECT_EQ(Main(*player).IntKey, 3);
}

TEST_F(MissionFlow, ATalkItemChainsToAMoveItemWhosePointsCountOnce) {
    player->progressMissions.at(0) = {3, 0};
    Npc* guide = SpawnNpc(2, {2, 0});
    // The main slot was set by hand, so the mark is worked out again from it.
    guide->RefreshMissionState();
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::talk);
    guide->OnClickTalk();
    ASSERT_TRUE(Choose(0));
    for (int i = 0; i < 4 && Dialogue().isOpen; ++i) Tap(Dialogue().obj_skipButton.get());
    ASSERT_EQ(Main(*player).IntKey, 4) << "the talk's result chains to the walk around the village";
    EXPECT_EQ(Main(*player).Progress, 0);

    auto& maps = MapCustomColliderController::Instance();
    ASSERT_EQ(maps.moveMissionPoints.size(), 2u) << "a marker per point of the group";
    // Kept apart from the list so that the same point can be entered a second time after it has
    // counted.
    MoveMissionPoint* first = maps.moveMissionPoints[0].get();
    first->OnTriggerEnter2D(*player->collider);
    EXPECT_EQ(Main(*player).Progress, 1);
    first->OnTriggerEnter2D(*player->collider);
    EXPECT_EQ(Main(*player).Progress, 1) << "a reached point counts once";
    ASSERT_EQ(maps.moveMissionPoints.size(), 1u);
    // Progress is a bit set for this item: the first point gave 1, the point with index 1 adds 2,
    // and 1 | 2 = 3 is the goal.
    EXPECT_EQ(maps.moveMissionPoints[0]->childIndex, 1);
    // The last point pays the reward in the same call, so the gold is read just before it.
    const double gold = player->gold;
    maps.moveMissionPoints[0]->OnTriggerEnter2D(*player->collider);
    EXPECT_EQ(Main(*player).IntKey, 5) << "both points reached: main mission 3 ends";
    EXPECT_EQ(player->gold, gold + 50);
    EXPECT_TRUE(maps.moveMissionPoints.empty());
}

TEST_F(MissionFlow, AGatherItemCountsTheQuestItemsItDropsUpToItsGoal) {
    player->progressMissions.at(0) = {5, 0};
    // A fixed seed makes the drops repeat from run to run; the limit of 60 deaths ends the loop if
    // too few items drop.
    engine::Random::InitState(7);
    int deaths = 0;
    while (Main(*player).Progress < 3 && deaths < 60) {
        Kill(MakeMonster(1));
        ++deaths;
    }
    ASSERT_EQ(Main(*player).Progress, 3);
    EXPECT_GT(deaths, 3) << "with a drop chance below one some deaths drop nothing";
    EXPECT_TRUE(Main(*player).checkTalkCompleteMission);
    // Ten more deaths give the drop chance ample room to push the count past 3 if the cap did not
    // hold.
    for (int i = 0; i < 10; ++i) Kill(MakeMonster(1));
    EXPECT_EQ(Main(*player).Progress, 3) << "the quest items held never pass the goal";
    Kill(MakeMonster(2));
    EXPECT_EQ(Main(*player).Progress, 3);
}

TEST_F(MissionFlow, AMultiTargetGatherCountsEachKindsAmountAndCapsAtTheGoal) {
    player->progressMissions.at(0) = {8, 0};
    const auto* multi = dynamic_cast<const ItemMissionItemMultiInfo*>(ScriptableMissionItem::Instance().Find(8));
    // The goal is read through this pointer below, so the test stops here if item 8 is of another
    // type.
    ASSERT_NE(multi, nullptr);
    engine::Random::InitState(3);
    int progress = 0;
    for (int i = 0; i < 40 && Main(*player).Progress < multi->goal; ++i) {
        Kill(MakeMonster(2));
        const int gained = Main(*player).Progress - progress;
        // The last gain may be cut short by the cap: with a goal of 5, progress 4 would rise by 1
        // instead of 2.
        EXPECT_TRUE(gained == 0 || gained == 2 || Main(*player).Progress == multi->goal) << "a fire slime gives 2";
        progress = Main(*player).Progress;
    }
    EXPECT_EQ(Main(*player).Progress, multi->goal);
}

TEST_F(MissionFlow, CancellingASubMissionDropsItsItemAndTheOfferComesBack) {
    combat_test::Recorder<MissionCancelMessage> cancelled;
    Npc* guide = SpawnNpc(2, {2, 0});
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::start);
    guide->OnClickTalk();
    SkipToChoices();
    ASSERT_EQ(ChoiceTexts(), std::vector<std::string>{GameUtil::GetLocalizedText("Dialogue_Select_120")})
        << "the second offer waits for the first";
    ASSERT_TRUE(Choose(0));
    for (int i = 0; i < 4 && Dialogue().isOpen; ++i) Tap(Dialogue().obj_skipButton.get());
    // Choosing the row only opens the popup; the mission enters the list once its accept button is
    // tapped.
    ASSERT_TRUE(MissionScreens::Get().subMissionPopup->IsShow()) << "the offer waits for an answer";
    EXPECT_TRUE(portrait_test::FitsItsSprite(MissionScreens::Get().subMissionPopup->pivotSetter.get(),
                                             MissionScreens::Get().subMissionPopup->img_preview.get()));
    ASSERT_TRUE(Tap(MissionScreens::Get().subMissionPopup->transform()->Find("panel/window/btn_accept")->gameObject()));
    ASSERT_NE(player->GetProgressMissionSlot(201), nullptr);
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::none);
    Kill(MakeMonster(1));
    ASSERT_EQ(player->GetProgressMissionSlot(201)->Progress, 1);

    player->MissionCancel(201);
    EXPECT_EQ(player->GetProgressMissionSlot(201), nullptr) << "the progress is lost";
    ASSERT_EQ(cancelled.received.size(), 1u);
    // A cancelled mission has to stay distinct from a completed one, otherwise its offer could not
    // return.
    EXPECT_FALSE(player->IsCompletedMission(0, 0)) << "no completion bit is set";
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::start) << "the offer is back";

    // The main mission cannot be cancelled: the player gets a message, and the recorder still
    // holds just the one cancellation from before.
    player->MissionCancel(Main(*player).IntKey);
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_MissionPopup_14"));
    EXPECT_EQ(cancelled.received.size(), 1u);
}

TEST_F(MissionFlow, ACompletedSubMissionSetsItsBitAndUnlocksTheNextOffer) {
    Npc* guide = SpawnNpc(2, {2, 0});
    // Accepted directly, without dialogue or popup, as only the completion is under test.
    ASSERT_TRUE(player->MissionAccept(201, nullptr));
    // Four kills are exactly the goal, which turns the guide's mark to the report.
    for (int i = 0; i < 4; ++i) Kill(MakeMonster(1));
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::end);
    guide->OnClickTalk();
    ASSERT_TRUE(Choose(0));
    for (int i = 0; i < 4 && Dialogue().isOpen; ++i) Tap(Dialogue().obj_skipButton.get());
    EXPECT_EQ(player->GetProgressMissionSlot(201), nullptr);
    EXPECT_TRUE(player->IsCompletedMission(0, 0));
    EXPECT_EQ(player->GetCompletedMissionCount(0), 1);
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::start) << "sub mission 102 follows 101";
    // The slot is gone by now, so the refusal rests on the completion bit and not on the mission
    // being in progress.
    EXPECT_FALSE(player->MissionAccept(201, nullptr));
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_Mission_02"));
}

}  // namespace
