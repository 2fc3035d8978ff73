/*
 * Spawns NPCs against small mission tables and checks the mark above each one, the line or
 * dialogue a tap gives, and which messages refresh them. An NPC takes its mark from the player's
 * level and progress slots when it spawns, and later when a mission or level message reaches it.
 * The table test therefore sets the player up before spawning, and the message test changes the
 * player afterwards.
 */
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "game/chat/scriptable_emoji.hpp"
#include "game/data/game_util.hpp"
#include "tests/game/missions/mission_fixture.hpp"

namespace {

using namespace game;
using Mark = Npc::NpcMarkState;
using mission_test::MissionTest;

// Code-built missions around the guide (NPC 2, no job) and the merchant (NPC 3, a shop).
class NpcMarks : public MissionTest {
protected:
    // The keys follow the NPC number. NPC 2 has talk item 12, report item 22 and offer 62, whose
    // first item is 32; NPC 3 has 13, 23, 63 and 33. The offers need level 5.
    NpcMarks() {
        mission_test::Install();
        mission_test::AddMain(1, {1});
        mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                          mission_test::Make<KillMonsterMissionItemInfo>(1, 1, 5));
        for (int32_t npc : {2, 3}) {
            // The goal of 2 leaves room for a talk that has begun but is not finished: at progress
            // 1 the mark is gone although the item is still open.
            auto talk = mission_test::Make<TalkMissionItemInfo>(40 + npc, 10 + npc, 2);
            talk.npcIntKey = npc;
            mission_test::Add(mission_test::Items().talkMissionItemInfos, talk);
            auto report = mission_test::Make<KillMonsterMissionItemInfo>(50 + npc, 20 + npc, 1);
            // With the goal of 1, progress 1 means finished and waiting for the report to this
            // NPC.
            report.talkCompleted = true;
            report.endNpc = npc;
            mission_test::Add(mission_test::Items().killMonsterMissionItemInfos, report);
            SubMissionInfo offer;
            offer.intKey = 60 + npc;
            offer.missionIntKeys = {30 + npc};
            offer.bitIndex = npc;
            offer.startNpc = npc;
            offer.minLevel = 5;
            mission_test::AddSub(offer);
            mission_test::Add(mission_test::Items().killMonsterMissionItemInfos,
                              mission_test::Make<KillMonsterMissionItemInfo>(60 + npc, 30 + npc));
            mission_test::Missions().missionStartNpcInfos.push_back({npc, {60 + npc}});
        }
        // The start NPC entries were pushed without Add, so the lookups are built once more to
        // take them in.
        mission_test::Rebuild();
        player->progressMissions = {{1, 0}};
    }
    ~NpcMarks() override { mission_test::Reset(); }
};

TEST_F(NpcMarks, TheMarkFollowsThePlayersMissions) {
    struct Case {
        const char* what;
        int32_t npc;
        int32_t level;
        std::vector<ProgressMissionSlot> extra;
        Mark expected;
    };
    // The order of precedence is report, talk, offer, job. At level 5 with {12, 0} and {22, 1},
    // NPC 2 has an open talk, a due report and an offer, and shows the report.
    const std::vector<Case> cases = {
        {"nothing to offer below the offer's level", 2, 1, {}, Mark::none},
        {"a sub mission to start", 2, 5, {}, Mark::start},
        {"a talk task not begun", 2, 1, {{12, 0}}, Mark::talk},
        {"a talk task begun no longer marks", 2, 1, {{12, 1}}, Mark::none},
        {"a finished item waiting for its report", 2, 1, {{22, 1}}, Mark::end},
        {"an item still short of its goal waits for nothing", 2, 1, {{22, 0}}, Mark::none},
        {"the report beats the talk", 2, 5, {{12, 0}, {22, 1}}, Mark::end},
        {"the talk beats the offer", 2, 5, {{12, 0}}, Mark::talk},
        {"an offer already taken is not offered", 2, 5, {{32, 0}}, Mark::none},
        {"the offer beats the job", 3, 5, {}, Mark::start},
        {"the job when nothing else", 3, 1, {}, Mark::job},
        {"the report beats the job", 3, 1, {{23, 1}}, Mark::end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player->level = c.level;
        // Keeps the main mission's slot and drops those added by the previous case.
        player->progressMissions.resize(1);
        for (const ProgressMissionSlot& s : c.extra) player->progressMissions.push_back(s);
        player->completedMissions.clear();
        Npc* npc = SpawnNpc(c.npc, {2, 0});
        EXPECT_EQ(npc->missionMark, c.expected);
        // Emoji and job icon are separate objects and at most one is active; with no mark, both
        // are hidden.
        EXPECT_EQ(npc->obj_emoji->activeSelf(), c.expected != Mark::none && c.expected != Mark::job);
        EXPECT_EQ(npc->obj_jobIcon->activeSelf(), c.expected == Mark::job);
        // The marks are pictures of the emoji table, not of the icon bubbles: 3 offers, 1 reports, 2 talks.
        const int32_t emoji = c.expected == Mark::start  ? 3
                              : c.expected == Mark::end  ? 1
                              : c.expected == Mark::talk ? 2
                                                         : 0;
        if (emoji > 0) {
            const SpriteRef* picture = ScriptableEmoji::Instance().GetEmojiSprite(emoji);
            ASSERT_TRUE(picture && npc->emojiRenderer && npc->emojiRenderer->sprite);
            EXPECT_EQ(npc->emojiRenderer->sprite->reference, picture->reference);
        }
        // Removes the NPC at once, so that none from an earlier case is left when the next one
        // spawns.
        engine::Object::DestroyImmediate(npc->gameObject());
    }
}

TEST_F(NpcMarks, MissionMessagesRefreshOnlyTheNpcsTheyConcern) {
    Npc* guide = SpawnNpc(2, {2, 0});
    Npc* merchant = SpawnNpc(3, {-2, 0});
    EXPECT_EQ(guide->missionMark, Mark::none);
    // No respawn here: accepting the mission alone has to bring the guide's mark up to date.
    ASSERT_TRUE(player->MissionAccept(12, nullptr));
    EXPECT_EQ(guide->missionMark, Mark::talk);
    EXPECT_EQ(merchant->missionMark, Mark::job);
    player->level = 5;
    // The level is written before the message goes out, so an NPC that reads the player while
    // handling it finds level 5.
    ObserverManager::Instance().Notify(PlayerLevelMessage(5));
    EXPECT_EQ(merchant->missionMark, Mark::start) << "a level change refreshes the NPCs that offer missions";
}

TEST_F(NpcMarks, ANpcWithNothingToSayGivesOneOfItsLinesAndLeavesTheTalkCandidates) {
    Npc* guide = SpawnNpc(2, {2, 0});
    guide->OnClickTalk();
    EXPECT_FALSE(Dialogue().isOpen);
    const std::string said = messages().back();
    bool known = false;
    // The NPC may use any of its lines, so a match with one of them is enough.
    for (std::string_view term : Npc::NoDialogueMessageTerms) known = known || said == GameUtil::GetLocalizedText(term);
    EXPECT_TRUE(known) << said;
}

TEST_F(NpcMarks, TalkTasksWithoutADialogueCountOnTheTapAndCanCompleteInTheSameTap) {
    // With a goal of 1 a single tap finishes the item, and its report goes to the same NPC. The
    // tap must count the talk before it looks for reports, or the dialogue would not open.
    auto quick = mission_test::Make<TalkMissionItemInfo>(70, 70, 1);
    quick.npcIntKey = 2;
    quick.talkCompleted = true;
    quick.endNpc = 2;
    quick.endDialogue = 0;
    mission_test::Add(mission_test::Items().talkMissionItemInfos, quick);
    player->progressMissions.push_back({70, 0});
    Npc* guide = SpawnNpc(2, {2, 0});
    guide->OnClickTalk();
    EXPECT_EQ(player->GetProgressMissionSlot(70)->Progress, 1);
    ASSERT_TRUE(Dialogue().isOpen);
    ASSERT_EQ(Dialogue().request.entries.size(), 1u) << "its report is offered in the same conversation";
}

}  // namespace
