/*
 * Drives the sub mission offer popup and the chapter relics from the player's side.
 * SubMissionOffer puts the left window and the capture popup on the canvas, then tests talk to an
 * NPC, tap buttons and read the result back from the player, the NPC's mark, the tracker rows and
 * the popups. MissionRelicTable works a level lower: it fills the mission tables with made-up sub
 * missions, builds a relic table over them and checks its counts and stat sums. The tables are
 * shared instances, so that fixture resets them when it ends.
 */
#include <gtest/gtest.h>

#include "engine/text/format.hpp"
#include "engine/ui/text.hpp"
#include "game/crafting/ui/crafting_screens.hpp"
#include "game/crafting/ui/ui_monster_get_popup.hpp"
#include "game/data/game_util.hpp"
#include "game/missions/tables/scriptable_mission_relic.hpp"
#include "game/missions/ui/mission_screens.hpp"
#include "game/missions/ui/ui_left_mission.hpp"
#include "game/missions/ui/ui_sub_mission_popup.hpp"
#include "game/panel/equip/mission_relic_info.hpp"
#include "game/ui/hud_screens.hpp"
#include "game/ui/ui_left_window.hpp"
#include "tests/game/missions/mission_fixture.hpp"
#include "tests/game/missions/mission_test_tables.hpp"

namespace {

using namespace game;

class SubMissionOffer : public mission_test::MissionTest {
protected:
    // Both windows are registered with their screen sets here because the tests and the game code
    // reach them through those sets, not through the fixture. The tab tap comes last, once the
    // left window is registered and observing.
    SubMissionOffer() {
        engine::Transform* canvas = engine::GameObject::Find("Canvas")->transform();
        left = UILeftWindow::Create(canvas);
        HudScreens::Of(*manager).leftWindow = left;
        left->InitializeObserver();
        CraftingScreens::Of(*GameUIManager::Instance()).monsterGetPopup = UIMonsterGetPopup::Create(canvas);
        player->progressMissions.clear();
        SkipGuideItems();
        Tap(left->btn_tabs[1]->gameObject());
    }
    UISubMissionPopup& Offer() { return *MissionScreens::Get().subMissionPopup; }
    engine::GameObject* Button(const char* name) {
        return Offer().transform()->Find(std::string("panel/window/") + name)->gameObject();
    }
    // Talks to the guide and takes her first offer's dialogue to its end.
    void HearTheOffer(Npc& guide) {
        // A failed ASSERT leaves just this helper, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        guide.OnClickTalk();
        ASSERT_TRUE(Choose(0));
        // Four taps at most, so a dialogue that fails to close ends in a failed check in the
        // caller instead of an endless loop.
        for (int i = 0; i < 4 && Dialogue().isOpen; ++i) Tap(Dialogue().obj_skipButton.get());
    }
    // Reads the rows from the window's own children in child order, so back() is the lowest row,
    // where a newly accepted mission is expected.
    std::vector<std::string> TrackerLines() {
        std::vector<std::string> out;
        engine::Transform* content = left->leftMission->content.get();
        for (int i = 0; i < content->childCount(); ++i)
            out.push_back(
                content->GetChild(i)->gameObject()->GetComponent<UILeftMissionSlot>()->txt_missionName->text());
        return out;
    }

    UILeftWindow* left = nullptr;
};

// The offer is sub mission 101, while the player's progress list is keyed by mission item, so
// accepting it shows up as item 201.
TEST_F(SubMissionOffer, TheGuidesOfferCanBeRefusedWithoutChangeAndThenAccepted) {
    Npc* guide = SpawnNpc(2, {2, 0});
    ASSERT_NO_FATAL_FAILURE(HearTheOffer(*guide));
    ASSERT_TRUE(Offer().IsShow());
    const auto* sub = dynamic_cast<const SubMissionInfo*>(ScriptableMission::Instance().Find(101));
    EXPECT_EQ(Offer().txt_name->text(), sub->GetName());
    EXPECT_EQ(Offer().txt_desc->text(), sub->GetDescription());
    EXPECT_EQ(Offer().txt_previewName->text(), ScriptableNpc::Instance().FindNpcInfo(2)->GetName());
    EXPECT_TRUE(Offer().obj_hasPreview->activeSelf());

    const auto missions = player->progressMissions.size();
    ASSERT_TRUE(Tap(Button("btn_refuse")));
    EXPECT_FALSE(Offer().IsShow());
    EXPECT_EQ(player->progressMissions.size(), missions) << "refusing changes nothing";
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::start) << "the offer stays";

    // Refusing closed the popup, so the whole talk is repeated. That also proves the guide can
    // make the same offer twice.
    ASSERT_NO_FATAL_FAILURE(HearTheOffer(*guide));
    ASSERT_TRUE(Tap(Button("btn_accept")));
    EXPECT_FALSE(Offer().IsShow());
    ASSERT_NE(player->GetProgressMissionSlot(201), nullptr);
    EXPECT_EQ(guide->missionMark, Npc::NpcMarkState::none);
    const BaseMissionItemInfo* patrol = ScriptableMissionItem::Instance().Find(201);
    EXPECT_EQ(TrackerLines().back(), UILeftMission::ShortLine(patrol->GetDescription())) << "the tracker lists it";
}

TEST_F(SubMissionOffer, OnlySubMissionsAreOfferedAndAcceptingPastTheLimitStillCloses) {
    Offer().Open(1, nullptr);
    EXPECT_FALSE(Offer().IsShow()) << "a main mission is not offered";
    Offer().Open(999, nullptr);
    EXPECT_FALSE(Offer().IsShow());

    Npc* guide = SpawnNpc(2, {2, 0});
    // Fills the list to exactly the limit with copies of item 12. Duplicates do no harm here,
    // since the size is what matters.
    while (player->progressMissions.size() < Player::maxProgressMissionCount)
        player->progressMissions.push_back({12, 0});
    Offer().Open(101, guide);
    ASSERT_TRUE(Tap(Button("btn_accept")));
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_Mission_03"));
    EXPECT_FALSE(Offer().IsShow());
    EXPECT_EQ(player->GetProgressMissionSlot(201), nullptr);
}

// With step as the time per frame, the timer goes 0.5 (frame 0), then 1.1, which moves to frame 1
// and leaves 0.1. Adding 3 gives 3.1, which moves one frame and leaves 2.1.
TEST_F(SubMissionOffer, ThePreviewPlaysTheStartNpcsIdleFramesOneAtATime) {
    Offer().Open(101, nullptr);
    ASSERT_TRUE(Offer().isPlayPreview);
    const NpcInfo* starter = ScriptableNpc::Instance().FindNpcInfo(2);
    const size_t frames = starter->spriteData->spriteInfos[0].sprites.size();
    ASSERT_GE(frames, 2u);
    EXPECT_FLOAT_EQ(Offer().frameTime, starter->idleTime / static_cast<float>(frames));
    const float step = Offer().frameTime;
    Offer().StepPreview(step * 0.5f);
    EXPECT_EQ(Offer().frameIndex, 0);
    Offer().StepPreview(step * 0.6f);
    EXPECT_EQ(Offer().frameIndex, 1);
    // A long frame moves one frame on and keeps the rest toward the next.
    Offer().StepPreview(step * 3);
    // The modulo covers an animation of two frames, where the frame after 1 is 0 again.
    EXPECT_EQ(Offer().frameIndex, 2 % static_cast<int32_t>(frames));
    EXPECT_NEAR(Offer().frameTimer, step * 2.1f, 1e-4);
}

TEST_F(SubMissionOffer, TheFifthCompletionOfAChapterPlaysItsFirstRelicsFanfareAndTheSixthNothing) {
    // Bits 0 to 3 make four completions in chapter 0, so mission 205, which sets bit 4, is the
    // fifth.
    for (int32_t bit : {0, 1, 2, 3}) player->AddCompletedMission(0, bit);
    ASSERT_TRUE(player->MissionAccept(205, nullptr));
    const BaseMissionItemInfo* sweep = ScriptableMissionItem::Instance().Find(205);
    ASSERT_TRUE(player->MissionExcute(205, sweep->goal, false));
    EXPECT_TRUE(player->IsCompletedMission(0, 4));
    UIMonsterGetPopup& fanfare = *CraftingScreens::Get().monsterGetPopup;
    ASSERT_TRUE(fanfare.IsWaitOrShow()) << "the relic earned gets its fanfare";
    EXPECT_TRUE(fanfare.obj_relic->activeSelf());
    EXPECT_FALSE(fanfare.obj_monster->activeSelf());
    const MissionRelicInfo* first = ScriptableMissionRelic::Instance().GetRelicInfo(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(fanfare.txt_relicName->text(), first->GetName());
    EXPECT_EQ(player->missionRelicCount, 1);
    // Closed by hand so that the last check of this test can be true only for a fanfare raised by
    // the sixth completion.
    fanfare.Close();

    // Five done elsewhere in the chapter: the walk's completion is the sixth and earns nothing new.
    player->completedMissions = {
        {0, GameUtil::ToBit(0) | GameUtil::ToBit(1) | GameUtil::ToBit(3) | GameUtil::ToBit(4) | GameUtil::ToBit(5)}};
    // The list was replaced directly, so the stat cached from the old one has to be dropped. Its
    // mask holds five bits and leaves bit 2 clear, and the count of 6 below shows that 203 adds a
    // new one.
    player->ResetCachedMissionRelicStat();
    ASSERT_TRUE(player->MissionAccept(203, nullptr));
    ASSERT_TRUE(player->MissionExcute(203, 1, false));
    // Mission 205 was complete as soon as its goal was reached, but 203 is finished by this
    // separate call.
    player->MissionComplete(203, 0, true);
    EXPECT_EQ(player->GetCompletedMissionCount(0), 6);
    EXPECT_FALSE(fanfare.IsWaitOrShow()) << "a sixth completion shows nothing";
}

// Relic tables built over sub missions made in the test.
class MissionRelicTable : public mission_test::MissionTest {
protected:
    MissionRelicTable() { mission_test::Install(); }
    // Puts back the shared relic table and mission tables, which would otherwise carry these
    // made-up chapters into later tests.
    ~MissionRelicTable() override {
        ScriptableMissionRelic::ResetForTests();
        mission_test::Reset();
    }
    // Keys stay unique across chapters while count is at most 100: chapter 1, bit 2 becomes 1102.
    // Bits run from 0 without gaps.
    static void AddChapter(int32_t chapter, int32_t count) {
        for (int32_t b = 0; b < count; ++b) {
            SubMissionInfo sub;
            sub.intKey = 1000 + chapter * 100 + b;
            sub.chapterIndex = chapter;
            sub.bitIndex = b;
            mission_test::AddSub(std::move(sub));
        }
    }
    // Call it after the AddChapter calls, so the table is built over the full set of missions. The
    // twelve icons match relic indices 0 to 11, three chapters of four.
    static ScriptableMissionRelic& Build() {
        auto table = std::make_unique<ScriptableMissionRelic>();
        for (int i = 0; i < 12; ++i) table->relicIcons.push_back({"sprites/items#emblem_01"});
        ScriptableMissionRelic::SetInstanceForTests(std::move(table));
        return ScriptableMissionRelic::Instance();
    }
};

TEST_F(MissionRelicTable, ChaptersGetFourRelicsAndOnlyTheFirstChaptersWithoutAGapAreBuilt) {
    AddChapter(0, 12);
    AddChapter(1, 3);
    AddChapter(3, 2);
    ScriptableMissionRelic& relics = Build();
    // Three different chapters exist, so indices 0, 1 and 2 are looked at. Chapter 2 has no
    // missions and 3 is out of reach, which leaves two groups.
    ASSERT_EQ(relics.cachedRelicInfos.size(), 2u) << "chapter 3 lies past the three chapters counted";
    const MissionRelicGroupInfo& first = relics.cachedRelicInfos.at(0);
    ASSERT_EQ(first.relicInfos.size(), 4u);
    EXPECT_FALSE(first.relicInfos[1].isUnavailable);
    EXPECT_TRUE(first.relicInfos[2].isUnavailable) << "15 completions in a chapter of 12";
    EXPECT_TRUE(first.relicInfos[3].isUnavailable);
    // The index runs on across chapters, four to each: 1 * 4 + 3 = 7.
    EXPECT_EQ(relics.cachedRelicInfos.at(1).relicInfos[3].index, 7);

    // A relic is earned per five completions, so 9 gives one and 10 gives two. The count goes by
    // completions alone: 20 gives four even in a chapter of 12 missions, while chapter 2, which
    // has no group, gives none.
    struct Case {
        int32_t chapter, completed, earned;
    } cases[] = {{0, 4, 0}, {0, 9, 1}, {0, 10, 2}, {0, 20, 4}, {2, 20, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(relics.GetEarnedRelicCount(c.chapter, c.completed), c.earned) << c.chapter << ", " << c.completed;
    EXPECT_FALSE(relics.IsRelicEarned(0, 1, 9));
    EXPECT_EQ(relics.GetRelicInfo(0, 4), nullptr);
}

// The kind of bonus follows (chapter + position) % 3: 0 is attack, 1 health, 2 recovery. Position
// 3 of chapter 0 is therefore attack again.
TEST_F(MissionRelicTable, RelicBonusesFollowTheirChapterAndPlaceAndAddUp) {
    struct Case {
        int32_t chapter, position;
        double attack, health, recovery;
    } cases[] = {{0, 0, 0.2f, 0, 0}, {0, 3, 0.2f, 0, 0}, {1, 0, 0, 0.4f, 0}, {2, 0, 0, 0, 0.05f}, {0, 2, 0, 0, 0.05f}};
    for (const Case& c : cases) {
        const StatValues s = ScriptableMissionRelic::GetRelicStat(c.chapter, c.position);
        // The expected values are float literals on purpose: 0.2f widened to double differs from
        // 0.2, and this comparison is nearly exact.
        EXPECT_DOUBLE_EQ(s.attackPercent, c.attack) << c.chapter << ", " << c.position;
        EXPECT_DOUBLE_EQ(s.healthMaxPercent, c.health);
        EXPECT_DOUBLE_EQ(s.healthRecoveryPercent, c.recovery);
    }
    AddChapter(0, 10);
    AddChapter(1, 10);
    ScriptableMissionRelic& relics = Build();
    player->completedMissions = {{1, -1}, {0, -1}};  // every bit: 32 completions each
    int32_t count = 0;
    // Chapter 0 gives attack, health, recovery, attack and chapter 1 gives health, recovery,
    // attack, health: three attack, three health and two recovery. The number of relics comes back
    // through count.
    const StatValues sum = relics.GetTotalRelicStat(*player, count);
    EXPECT_EQ(count, 8);
    EXPECT_NEAR(sum.attackPercent, 3 * 0.2, 1e-6);
    EXPECT_NEAR(sum.healthMaxPercent, 3 * 0.4, 1e-6);
    EXPECT_NEAR(sum.healthRecoveryPercent, 2 * 0.05, 1e-6);
}

}  // namespace
