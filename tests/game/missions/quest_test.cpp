/*
 * Runs the player's quest functions against tables made in the test: an achievement ladder, whose
 * entries are done one after another, and two loop quests, which pay for each full goal and start
 * again. Install replaces the shared tables and gives the player new slots. Tests then feed counts
 * in through QuestExcute or QuestExuteLevel, claim with QuestComplete, and compare gold and slot
 * fields. The last part loads the shipped tables and checks that faulty ones are reported by field
 * name.
 */
#include <gtest/gtest.h>

#include "engine/text/format.hpp"
#include "game/core/player/player.hpp"
#include "game/data/game_util.hpp"
#include "game/data/scriptable_quest.hpp"
#include "game/missions/tables/quest_table_check.hpp"
#include "tests/game/missions/mission_fixture.hpp"

namespace {

using namespace game;

// The reward is an amount of content item 1, which the tests see arrive in the player's gold.
SimpleQuestDataInfo Entry(QuestType type, int32_t goal, int32_t gold) {
    return {type, goal, ScriptableItemAndAmount(ItemType::content, 1, gold)};
}

// Quest tables made in the test: an achievement ladder and the two loop quests.
class QuestTest : public mission_test::MissionTest {
protected:
    QuestTest() { Install({}); }
    ~QuestTest() override { ScriptableQuestBase::ResetForTests(); }

    // An empty ladder becomes a single entry, 10 kills for 50 gold. The loop quests have keys 2
    // and 3 and pay 200 per goal.
    void Install(std::vector<SimpleQuestDataInfo> ladder, int32_t loopGoal = 10) {
        std::vector<std::unique_ptr<ScriptableQuestBase>> tables;
        auto archive = std::make_unique<ScriptableArchiveQuest>();
        archive->_intKey = 1;
        archive->Datas = std::move(ladder);
        if (archive->Datas.empty()) archive->Datas = {Entry(QuestType::Kill_MonsterCount, 10, 50)};
        tables.push_back(std::move(archive));
        for (auto [key, type] : {std::pair{2, QuestType::Kill_MonsterCount}, std::pair{3, QuestType::Gacha}}) {
            auto loop = std::make_unique<ScriptableLoopQuest>();
            loop->_intKey = key;
            loop->Datas = {Entry(type, loopGoal, 200)};
            tables.push_back(std::move(loop));
        }
        ScriptableQuestBase::SetTablesForTests(std::move(tables));
        player->quests.clear();
        // The first quests are handed out once per player. Without clearing this flag the next
        // call would do nothing, and the player would be left without slots.
        player->initQuestsAccepted = false;
        player->TryInitQuestAccept();
    }
    // The reference points at a slot the player holds, and Install clears those, so take it after
    // Install.
    QuestSlot& Slot(QuestKind kind) { return *player->GetQuestSlot(Player::GetQuestData(kind)->_intKey); }
};

TEST_F(QuestTest, AFreshCharacterGetsThreeSlotsOnceAndKindsOutsideTheThreeHaveNoTable) {
    EXPECT_EQ(player->quests.size(), 3u);
    player->TryInitQuestAccept();
    player->QuestAccept(QuestKind::LoopQuestKill, 1);
    EXPECT_EQ(player->quests.size(), 3u);
    // 0 and 4 lie just outside the valid kinds and give null instead of a table.
    EXPECT_EQ(Player::GetQuestData(static_cast<QuestKind>(0)), nullptr);
    EXPECT_EQ(Player::GetQuestData(static_cast<QuestKind>(4)), nullptr);
}

TEST_F(QuestTest, TheKillLoopQuestCountsItsCyclePaysOnceAndRenews) {
    QuestSlot& loop = Slot(QuestKind::LoopQuestKill);
    const double gold = player->gold;
    player->QuestExcute(QuestKind::LoopQuestKill, QuestType::Kill_MonsterCount, 25);
    player->QuestExcute(QuestKind::LoopQuestKill, QuestType::Gacha, 5);  // not its goal
    EXPECT_EQ(loop.Progress, 25) << "the goal does not cap a loop quest";
    // 25 kills at a goal of 10 are two full cycles: 2 x 200 gold is paid and 5 kills stay for the
    // next one.
    player->QuestComplete(QuestKind::LoopQuestKill);
    EXPECT_EQ(player->gold, gold + 400) << "two cycles paid in one grant";
    EXPECT_EQ(loop.Progress, 5);
    EXPECT_EQ(loop.Completed, 0) << "renewed at once";
    EXPECT_EQ(loop.Index, 103);
    player->QuestComplete(QuestKind::LoopQuestKill);
    EXPECT_EQ(player->gold, gold + 400) << "nothing more before the next cycle";
    // The 5 kills left over and these 5 fill one more cycle, so the next claim pays 200, for 600
    // in total, and moves Index from 103 to 104.
    player->QuestExcute(QuestKind::LoopQuestKill, QuestType::Kill_MonsterCount, 5);
    player->QuestComplete(QuestKind::LoopQuestKill);
    EXPECT_EQ(player->gold, gold + 600);
    EXPECT_EQ(loop.Index, 104);
    EXPECT_EQ(Slot(QuestKind::LoopQuestGacha).Progress, 0) << "kills do not count as draws";
}

TEST_F(QuestTest, LoopProgressStopsBelowAMillion) {
    player->QuestExcute(QuestKind::LoopQuestGacha, QuestType::Gacha, 999990);
    // The sum, 2000999990, still fits in a signed 32-bit integer, so the cap is what holds the
    // value down.
    player->QuestExcute(QuestKind::LoopQuestGacha, QuestType::Gacha, 2000000000);
    EXPECT_EQ(Slot(QuestKind::LoopQuestGacha).Progress, ScriptableLoopQuest::progressMaxCount);
}

TEST_F(QuestTest, ALoopQuestWithoutAGoalCannotBeCompletedAndDoesNotHang) {
    // With a goal of 0, counting full cycles would divide by zero or never end, so the claim has
    // to leave progress and gold as they are.
    Install({}, 0);
    QuestSlot& loop = Slot(QuestKind::LoopQuestKill);
    player->QuestExcute(QuestKind::LoopQuestKill, QuestType::Kill_MonsterCount, 7);
    const double gold = player->gold;
    player->QuestComplete(QuestKind::LoopQuestKill);
    EXPECT_EQ(loop.Progress, 7);
    EXPECT_EQ(loop.Completed, 0);
    EXPECT_EQ(player->gold, gold);
}

TEST_F(QuestTest, TheAchievementLadderCapsCountsPaysOnceAndMovesOn) {
    Install({Entry(QuestType::Kill_MonsterCount, 10, 50), Entry(QuestType::archivePlayerLevel, 30, 70)});
    QuestSlot& ladder = Slot(QuestKind::AchieveQuest);
    const double gold = player->gold;
    player->QuestComplete(QuestKind::AchieveQuest);
    EXPECT_EQ(player->gold, gold) << "a claim below the goal gives nothing";
    player->QuestExcute(QuestKind::AchieveQuest, QuestType::Kill_MonsterCount, 4);
    // 4 + 8 is 12, cut to the goal of 10. Unlike a loop quest, a ladder entry carries nothing
    // over.
    player->QuestExcute(QuestKind::AchieveQuest, QuestType::Kill_MonsterCount, 8);
    EXPECT_EQ(ladder.Progress, 10);
    player->QuestComplete(QuestKind::AchieveQuest);
    EXPECT_EQ(player->gold, gold + 50);
    EXPECT_EQ(ladder.Index, 1);
    EXPECT_EQ(ladder.Progress, 0);
    EXPECT_EQ(ladder.Completed, 0);

    // The level entry follows the level, down as well as up, and stops at its goal.
    struct Case {
        int32_t level;
        int32_t progress;
    } cases[] = {{12, 12}, {35, 30}, {20, 20}};
    // The level replaces the progress and is not added to it, up to the goal of 30: 12 gives 12,
    // 35 gives 30, and 20 brings it back to 20.
    for (const Case& c : cases) {
        player->level = c.level;
        player->QuestExuteLevel(QuestKind::AchieveQuest);
        EXPECT_EQ(ladder.Progress, c.progress) << "level " << c.level;
    }
    player->level = 30;
    player->QuestExuteLevel(QuestKind::AchieveQuest);
    player->QuestComplete(QuestKind::AchieveQuest);
    // Both entries are paid by now: 50 + 70.
    EXPECT_EQ(player->gold, gold + 120);
    // There is no entry after index 1, so Index stays there and Completed marks the end. After the
    // first entry, Completed went back to 0 and Index moved on.
    EXPECT_EQ(ladder.Index, 1) << "the last entry keeps its place";
    EXPECT_EQ(ladder.Completed, 1);
    player->QuestExuteLevel(QuestKind::AchieveQuest);
    player->QuestComplete(QuestKind::AchieveQuest);
    EXPECT_EQ(ladder.Progress, 0) << "a finished ladder counts nothing";
    EXPECT_EQ(player->gold, gold + 120) << "and pays nothing more";
}

TEST(QuestTables, TheShippedQuestsLoadAndBadTablesAreReported) {
    ContentProblems shipped;
    auto tables = ScriptableQuestBase::Load(shipped);
    // Adds to the same list as Load, so the check for an empty list covers both reading the tables
    // and their contents.
    CheckQuestTables(tables, shipped);
    EXPECT_TRUE(shipped.empty()) << shipped.ToString();
    ASSERT_EQ(tables.size(), 3u);

    struct Case {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"kind": "ScriptableLoopQuest", "_intKey": 2, "Datas": [{"QuestType": "Kill_MonsterCount", "GoalAmount": 0}]})",
         "GoalAmount"},
        {R"({"kind": "ScriptableLoopQuest", "_intKey": 2, "Datas": []})", "Datas"},
        {R"({"kind": "Quest", "_intKey": 2, "Datas": []})", "kind"},
        {R"({"kind": "ScriptableArchiveQuest", "Datas": []})", "_intKey"},
        {R"({"kind": "ScriptableArchiveQuest", "_intKey": 1, "Datas": [{"QuestType": "none", "GoalAmount": 3}]})",
         "QuestType"},
    };
    ContentProblems none;
    // Having no tables at all is a problem too, not an empty success.
    CheckQuestTables({}, none);
    EXPECT_NE(none.ToString().find("no achievement quest table"), std::string::npos);
    for (const Case& c : cases) {
        ContentProblems problems;
        // The JSON is well formed in each case, so the parse succeeds and the fault is left for
        // FromJson to report. Other problems may be reported as well; the named field must be
        // among them.
        ScriptableQuestBase::FromJson(nlohmann::json::parse(c.json), "tables/Quests/Bad.json", problems);
        EXPECT_NE(problems.ToString().find(c.field), std::string::npos) << c.json << "\n" << problems.ToString();
    }
}

TEST_F(QuestTest, EntryTitlesFillTheGoalAndAreEmptyPastTheLastEntry) {
    const ScriptableQuestBase* ladder = Player::GetQuestData(QuestKind::AchieveQuest);
    // The ladder is the single default entry from Install, with a goal of 10. Index 1 is already
    // past its end and gives an empty title.
    EXPECT_EQ(ladder->GetTitle(0), engine::Format(GameUtil::GetLocalizedText("QuestTypeName_5"), 10));
    EXPECT_EQ(ladder->GetTitle(1), "");
}

}  // namespace
