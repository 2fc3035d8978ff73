/*
 * Checks the dungeon tables: lookup by key and by kind, the refusal of a race table without rank
 * rewards, and the formulas for floors, rewards, boss health, trainer cells and result texts.
 * Tests that go through the loaded tables use a fixture which resets their shared state around
 * each test; the others call static formulas or fill a local table. Expected texts come from the
 * same localization lookup as the tested code, so rewording a text does not break them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/text/format.hpp"
#include "game/data/game_util.hpp"
#include "game/dungeons/tables/dungeon_descriptors.hpp"
#include "game/dungeons/tables/scriptable_dungeon_kinds.hpp"

using namespace game;

namespace {

std::string Text(const char* term) { return GameUtil::GetLocalizedText(term); }

// The dungeon tables live in static state shared by the whole test program. It is reset before a
// test so that nothing left by an earlier one is read, and after it so that nothing is passed on.
class DungeonTables : public ::testing::Test {
protected:
    DungeonTables() { ScriptableDungeonBase::ResetForTests(); }
    ~DungeonTables() override { ScriptableDungeonBase::ResetForTests(); }
};

TEST_F(DungeonTables, ShippedTablesAreFoundByKeyAndKind) {
    const auto& dict = ScriptableDungeonBase::dict();
    for (int key : {1, 2, 3, 4}) EXPECT_TRUE(dict.contains(key)) << key;
    ASSERT_NE(ScriptableDungeonSummon::Instance(), nullptr);
    EXPECT_EQ(ScriptableDungeonSummon::Instance()->_intKey, 3);
    EXPECT_EQ(ScriptableDungeonDamageRace::Instance()->_intKey, 1);
    EXPECT_EQ(ScriptableDungeonPvp::Instance()->_intKey, 2);
    EXPECT_EQ(ScriptableDungeonTrainer::Instance()->_intKey, 4);
    EXPECT_EQ(ScriptableDungeonPvp::Instance()->GetName(), Text("Dungeon_Name_dungeon_pvp"));
    EXPECT_EQ(ScriptableDungeonSummon::Instance()->GetDesc(), Text("Dungeon_Desc_dungeon_summon"));
    EXPECT_EQ(ScriptableDungeonBase::Find(99), nullptr);
}

TEST_F(DungeonTables, ARaceTableWithoutRankRewardsIsRejected) {
    ContentProblems problems;
    ScriptableDungeonDamageRace table;
    const auto row = nlohmann::json::parse(
        R"({"kind": "ScriptableDungeonDamageRace", "_intKey": 1, "dungeonType": "Damage_Race", "rankRewardInfos": []})");
    // Both signals are required: Read returns false, and a problem is filed under the given file,
    // the empty row path and the name of the field at fault.
    EXPECT_FALSE(ScriptableDungeonDamageRaceDescriptor().Read(row, table, {"Dungeons/x.json", "", &problems}));
    EXPECT_TRUE(problems.Contains("Dungeons/x.json", "", "rankRewardInfos")) << problems.ToString();
}

TEST(SummonDungeonFloors, ValuesFollowTheFloorNumber) {
    struct Case {
        int floor, level, monsterKey, gems, items;
    };
    // Halves of the item count go to the even neighbour (6.5 -> 6, 7.5 -> 8, 16.5 -> 16); gems cap at 110.
    for (const Case& c :
         {Case{0, 10, 1, 50, 5}, Case{1, 20, 5, 55, 6}, Case{2, 30, 9, 60, 6}, Case{3, 40, 13, 65, 6},
          Case{5, 60, 21, 75, 8}, Case{12, 130, 49, 110, 11}, Case{13, 140, 53, 110, 12}, Case{23, 240, 93, 110, 16}}) {
        // Floors count from 0. The level is 10 x (floor + 1), the monster key 4 x floor + 1, the
        // gems 50 + 5 x floor up to the cap, and the items 5 + floor / 2 before rounding. Floor 5
        // gives level 60, key 21, 75 gems and 7.5 items, rounded to 8; floor 12 reaches the cap
        // exactly with 50 + 60 = 110.
        EXPECT_EQ(ScriptableDungeonSummon::GetFloorLevel(c.floor), c.level) << c.floor;
        EXPECT_EQ(ScriptableDungeonSummon::GetFloorMonsterKey(c.floor), c.monsterKey) << c.floor;
        const auto rewards = ScriptableDungeonSummon::GetFloorRewards(c.floor);
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards[0], ScriptableItemAndAmount(ItemType::content, 3, c.gems)) << c.floor;
        EXPECT_EQ(ScriptableDungeonSummon::GetFloorDungeonItemCount(c.floor), c.items) << c.floor;
    }
    EXPECT_EQ(ScriptableDungeonSummon::dungeonShopInfos().size(), 14u);
}

TEST(DamageRaceTable, PlacementRewardsAndBossHealth) {
    EXPECT_EQ(ScriptableDungeonDamageRace::GetIngameReward(0), 20);
    EXPECT_EQ(ScriptableDungeonDamageRace::GetIngameReward(9), 3);
    // Placements count from 0, and one far down the list still pays the same 3 as placement 9.
    EXPECT_EQ(ScriptableDungeonDamageRace::GetIngameReward(15), 3);
    EXPECT_DOUBLE_EQ(ScriptableDungeonDamageRace::GetBossHealth(0), 5);
    // The two values fit a factor of five per step: 5 x 5 x 5 x 5 = 625 at step 3.
    EXPECT_DOUBLE_EQ(ScriptableDungeonDamageRace::GetBossHealth(3), 625);
}

TEST(DamageRaceTable, SeasonRewardByRankOrShare) {
    ScriptableDungeonDamageRace t;
    // Each row holds a rank limit, a share limit in percent and a reward, with 0 for the limit
    // that does not apply. Rows run from best to worst within each group, and the first limit that
    // is not exceeded wins, so their order matters: rank 7 passes 1 and 3 and stops at 10, for 60.
    t.rankRewardInfos = {{1, 0, 100}, {3, 0, 80}, {10, 0, 60}, {20, 0, 50}, {0, 1, 40}, {0, 10, 30}, {0, 50, 20}};
    struct Case {
        const char* why;
        MyRaceRankingInfo info;
        int reward;
        std::string text;
    };
    const std::string shareText = Text("UIConst_DamageRaceResult_03");
    // The info holds the share in percent, the rank and the number ranked. With few players ranked
    // the stored share gives way to one worked out from the rank: 5 / 50 is 10 %, although 100 is
    // stored, and the rank rows are skipped, since rank 5 would otherwise earn 60.
    const Case cases[] = {
        {"rank 7 of 1000 takes the row for 10",
         {0.7f, 7, 1000},
         60,
         engine::Format(Text("UIConst_DamageRaceResult_02"), 7)},
        {"rank 25 of 1000 skips the rank rows", {2.5f, 25, 1000}, 30, engine::Format(shareText, "2.50")},
        {"under 100 ranked, rank 5 of 50 is 10 %", {100, 5, 50}, 30, engine::Format(shareText, "10.00")},
        {"a share above every row takes the last", {75, 750, 1000}, 20, engine::Format(shareText, "75.00")},
        // A failed request (no rank among one) and an unranked player count as the lowest place.
        {"failed request", {100, -1, 1}, 20, engine::Format(shareText, "100.00")},
        {"no rank among many", {100, -1, 5000}, 20, engine::Format(shareText, "100.00")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.GetRankReward(&c.info), c.reward) << c.why;
        EXPECT_EQ(ScriptableDungeonDamageRace::GetRankText(&c.info), c.text) << c.why;
    }
    // A null info is allowed and is treated as a share of 100 %, the same as a failed request.
    EXPECT_EQ(t.GetRankReward(nullptr), 20) << "no answer at all";
    EXPECT_EQ(ScriptableDungeonDamageRace::GetRankText(nullptr), engine::Format(shareText, "100.00"));
}

TEST(TrainerTable, CellsFormAThreeByThreeGrid) {
    struct Case {
        int cell;
        engine::Vector2 offset;
    };
    // Cells run down each column, then to the next: x is 4 x (cell / 3) - 4 and y is 4 - 4 x (cell
    // % 3). Cell 5 is column 1, row 2, so (0, -4). Cells outside 0 to 8 answer (0, 0), which a
    // caller cannot tell from the centre cell 4.
    for (const Case& c : {Case{0, {-4, 4}}, Case{1, {-4, 0}}, Case{2, {-4, -4}}, Case{4, {0, 0}}, Case{5, {0, -4}},
                          Case{6, {4, 4}}, Case{8, {4, -4}}, Case{9, {0, 0}}, Case{-1, {0, 0}}})
        EXPECT_EQ(ScriptableDungeonTrainer::GetCellOffset(c.cell), c.offset) << c.cell;
    ScriptableDungeonTrainer t;
    t.infos.resize(2);
    // With two entries the valid indexes are 0 and 1; one past the end and a negative index both
    // answer null.
    EXPECT_EQ(t.GetTrainerInfo(1), &t.infos[1]);
    EXPECT_EQ(t.GetTrainerInfo(2), nullptr);
    EXPECT_EQ(t.GetTrainerInfo(-1), nullptr);
    EXPECT_EQ(ScriptableDungeonTrainer::GetTrainerName(0), Text("NPC_Name_trainer_0"));
}

TEST(PvpTable, ResultTextsByOutcome) {
    // The flag chooses between two pairs of texts and the number chooses within the pair: 1 in the
    // first and 0 in the second have texts of their own, apart from values such as 0.6 and 0.4.
    EXPECT_EQ(ScriptableDungeonPvp::GetResultText(true, 0.6f), Text("UIConst_PVPResult_01"));
    EXPECT_EQ(ScriptableDungeonPvp::GetResultText(true, 1), Text("UIConst_PVPResult_02"));
    EXPECT_EQ(ScriptableDungeonPvp::GetResultText(false, 0.4f), Text("UIConst_PVPResult_03"));
    EXPECT_EQ(ScriptableDungeonPvp::GetResultText(false, 0), Text("UIConst_PVPResult_04"));
}

}  // namespace
