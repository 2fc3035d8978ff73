/*
 * Plays summon, trainer, PvP and damage race dungeons through the stage manager and checks how
 * they start, score and end. A test starts a run, drives it on by stepping the world clock,
 * felling monsters or adding damage, and then reads the stage type, the result popup, the messages
 * or the race bar. A finished run shows as StageType::stage again. The last two tests need no
 * world and hand totals and ranker lists straight to the score and rank functions.
 */
#include "engine/assets/resources.hpp"
#include "engine/core/clock.hpp"
#include "engine/map/map_world.hpp"
#include "game/data/game_util.hpp"
#include "tests/game/dungeons/dungeon_fixture.hpp"

namespace {

using namespace game;

class DungeonRunTest : public dungeon_test::DungeonTest {
protected:
    // Whether a result was shown since the last look; the popup is closed again for the next one.
    bool TakeResult() {
        // Read before Close() resets it. A second call gives false unless another result came up
        // in between, which is how the tests prove that a run ends only once.
        const bool shown = result()->IsOpen();
        result()->Close();
        return shown;
    }
    // Overwrites the floors of the shared trainer table, so the tests call it before
    // StartTrainerDungeon. A failed ASSERT leaves only this helper; the calling test goes on.
    void SetTrainers(std::vector<DungeonTowerInfo> infos) {
        auto* trainer = const_cast<ScriptableDungeonTrainer*>(ScriptableDungeonTrainer::Instance());
        ASSERT_NE(trainer, nullptr);
        trainer->infos = std::move(infos);
    }
};

TEST_F(DungeonRunTest, ASummonRunStartsKeepsTimeEndsOnceAndReturnsHome) {
    ASSERT_TRUE(stage().StartSummonDungeon(0));
    EXPECT_EQ(stage().currentStageType, StageType::summon);
    MapInfo* room = Field(10003);
    EXPECT_EQ(PlayerAt(), room->mapEvent->SpawnPosition);
    ASSERT_EQ(stage().dungeonMonsters.size(), 1u);
    EXPECT_EQ(boss()->dungeonType, DungeonType::Summon);
    EXPECT_TRUE(boss()->IsOpen());
    // Still running after 59 s and over after 61 s: this pins the time limit between the two
    // without depending on the exact frame.
    world->StepSeconds(59);
    EXPECT_EQ(stage().currentStageType, StageType::summon);
    world->StepSeconds(2);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_EQ(PlayerAt(), player->GetHomePosition());
    EXPECT_TRUE(TakeResult());
    EXPECT_EQ(ResultText(), ScriptableDungeonSummon::GetResultText(0, false));
    world->StepSeconds(5);
    EXPECT_FALSE(TakeResult());
    EXPECT_TRUE(room->mapEvent->spawners[0]->spawnedObjects.empty()) << "the room is cleared";
}

TEST_F(DungeonRunTest, KillingEveryRegisteredMonsterWinsBeforeTheLimit) {
    ASSERT_TRUE(stage().StartSummonDungeon(1));
    Monster* m = stage().dungeonMonsters.front().get();
    // Setting the health and calling OnDeath() skips the damage path. No world step follows, so
    // the win has to be settled within that call.
    m->Health = 0;
    m->OnDeath();
    EXPECT_TRUE(TakeResult());
    EXPECT_EQ(ResultText(), ScriptableDungeonSummon::GetResultText(1, true));
    EXPECT_EQ(stage().currentStageType, StageType::stage);
}

TEST_F(DungeonRunTest, ARefusedReturnStillEndsTheRunOnceAndGoesHome) {
    // A 0 is an empty slot: {301, 0, 302} gives two monsters, not three.
    SetTrainers({{1.0f, {301, 0, 302}, {}}});
    ASSERT_TRUE(stage().StartTrainerDungeon(0));
    EXPECT_EQ(stage().dungeonMonsters.size(), 2u);
    // Lowered only after the start, so that it is the way back which meets the level rule.
    player->level = 1;  // travelling is not allowed yet
    world->StepSeconds(121);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_TRUE(TakeResult());
    world->StepSeconds(3);
    EXPECT_FALSE(TakeResult());
}

TEST_F(DungeonRunTest, TrainerMonstersStandAtTheirSlotsAndDoNotReviveWithinTheLimit) {
    SetTrainers({{1.5f, {0, 301, 0, 302}, {}}});
    ASSERT_TRUE(stage().StartTrainerDungeon(0));
    ASSERT_EQ(stage().dungeonMonsters.size(), 2u);
    // Slot 0 is empty, so the first monster in the list stands in slot 1. Its offset follows the
    // slot, not its index in dungeonMonsters.
    const engine::Vector2 at = Field(10003)->mapEvent->spawners[0]->GetSpawnPos();
    EXPECT_EQ(engine::Vector2(stage().dungeonMonsters[0]->transform()->position()),
              at + ScriptableDungeonTrainer::GetCellOffset(1));
    // The floor's strength makes the second monster half again as strong as its records.
    const Monster* strong = stage().dungeonMonsters[1].get();
    const auto health = [&](float rate) {
        return Monster::GetMonsterHealth(strong->customMonsterInfo->level, strong->GetCustomGrade(),
                                         strong->customMonsterInfo->healthRate,
                                         strong->monsterInfo->healthRate.GetValue(strong->level), rate);
    };
    EXPECT_DOUBLE_EQ(strong->baseHealthMax, health(1.5f));
    // Backs up the line above: if the rate had no effect on GetMonsterHealth, both calls would
    // give the same value and the 1.5 would prove nothing.
    EXPECT_GT(strong->baseHealthMax, health(1.0f));
    Monster* first = stage().dungeonMonsters[0].get();
    // Actors are stepped near the player: it stands beside the monster it fells.
    Teleport(engine::Vector2(first->transform()->position()) + engine::Vector2(1, 0));
    world->Step();
    player->DealDamageAt(first, player, 0, first->Health * 3, 1, 0);
    world->StepSeconds(0.5);
    ASSERT_EQ(first->state(), EntityState::DEAD);
    // respawnTimeEnd is a point on the game clock, so the time already elapsed is taken off, and
    // the step stops a tenth of a second short of it.
    world->StepSeconds(first->respawnTimeEnd - GameUtil::GetElapsedSeconds() - 0.1);
    EXPECT_EQ(first->state(), EntityState::DEAD) << "not back before its respawn time";
    EXPECT_FALSE(TakeResult());
}

TEST_F(DungeonRunTest, APvpRunWithoutAnOpponentIsCalledOffWithoutAResult) {
    const std::string status = "not a status record";
    EXPECT_FALSE(stage().StartPvp("rival", &status));
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_FALSE(TakeResult());
    EXPECT_EQ(messages().back(), GameUtil::GetLocalizedText("UIConst_DungeonPopup_16"));
    EXPECT_FALSE(stage().StartPvp("rival", nullptr)) << "no status record, nothing happens";
}

TEST_F(DungeonRunTest, DamageRaceScoresClimbFloorsAndEndOnTheClock) {
    MakeBackendLink();
    ASSERT_TRUE(stage().StartDamageRaceDungeon(nullptr));
    // 30 of the 154 use up the floors of 5 and 25. The other 124 fall on a floor of 125, so the
    // score is 2 * 1000 + 992 = 2992.
    stage().AddDamageRaceMonsterDamage(154);
    EXPECT_EQ(stage().dungeonFloor, 2);
    EXPECT_EQ(stage().GetCurrentDamageRaceScore(), 2992);
    ASSERT_TRUE(raceBar()->IsOpen());
    EXPECT_EQ(raceBar()->txt_floor->text(), "X 2");
    world->StepSeconds(64);
    EXPECT_EQ(stage().currentStageType, StageType::stage);
    EXPECT_FALSE(raceBar()->IsOpen());
}

TEST_F(DungeonRunTest, TheRaceBossIsRefilledToEachFloorsHealthSoEveryHitScoresItsFloor) {
    MakeBackendLink();
    ASSERT_TRUE(stage().StartDamageRaceDungeon(nullptr));
    Monster* raceBoss = nullptr;
    for (const auto& s : Field(10003)->mapEvent->spawners)
        for (const auto& go : s->spawnedObjects)
            if (go)
                if (auto* m = go->GetComponent<Monster>()) raceBoss = m;
    ASSERT_NE(raceBoss, nullptr);
    ASSERT_EQ(raceBoss->dungeonType, DungeonType::Damage_Race);
    Teleport(engine::Vector2(raceBoss->transform()->position()) + engine::Vector2(1, 0));
    world->Step();
    // Each blow is far larger than any floor, so it takes exactly what the boss has left: one whole floor.
    double counted = 0, expected = 0;
    for (int32_t floor = 0; floor < 6; ++floor) {
        ASSERT_DOUBLE_EQ(raceBoss->Health, ScriptableDungeonDamageRace::GetBossHealth(floor)) << floor;
        // DealDamageAt returns the damage that counted, not the 1e9 asked for, so the sum can be
        // compared with the health of the floors passed.
        counted += player->DealDamageAt(raceBoss, player, 0, 1e9, 1, 0);
        expected += ScriptableDungeonDamageRace::GetBossHealth(floor);
        world->Step();
        EXPECT_NE(raceBoss->state(), EntityState::DEAD);
        EXPECT_EQ(stage().dungeonFloor, floor + 1);
        EXPECT_DOUBLE_EQ(raceBoss->baseHealthMax, ScriptableDungeonDamageRace::GetBossHealth(floor + 1));
    }
    EXPECT_DOUBLE_EQ(counted, expected);
    EXPECT_DOUBLE_EQ(stage().GetCurrentDamageRaceTotalDamage(), expected);
    // Six whole floors at 1000 points each.
    EXPECT_EQ(stage().GetCurrentDamageRaceScore(), 6000);
    // A part of the next floor scores its per-mille.
    counted += player->DealDamageAt(raceBoss, player, 0, ScriptableDungeonDamageRace::GetBossHealth(6) / 2, 1, 0);
    EXPECT_EQ(stage().GetCurrentDamageRaceScore(), 6500);
    int32_t floor = 0;
    double rest = 0, health = 0;
    // The total summed from the single hits must give the same score as the manager's own running
    // count. The other three arguments are outputs.
    EXPECT_EQ(StageManager::GetDamageRaceScore(counted, floor, rest, health), 6500);
}

TEST_F(DungeonRunTest, ThePvpOpponentStandsOnThePvpMap) {
    const auto field = ScriptableStage::Instance().GetFieldInfo(StageManager::pvpStageIndex);
    ASSERT_TRUE(field);
    const engine::TiledMap* room = engine::Resources::Load<engine::TiledMap>("maps/dungeon_room");
    ASSERT_NE(room, nullptr);
    ASSERT_EQ(room->properties.GetInt("MapIndex").value_or(-1), field->mapIndex);
    const engine::MapWorldFrame frame = engine::MapWorldFrame::Of(*room);
    // The spawn position is a constant apart from the map, so a change to the room could leave it
    // outside or inside a wall.
    EXPECT_TRUE(frame.MapRect(*room).Contains(StageManager::pvpSpawnPosition));
    for (const engine::Rect& wall : engine::MapCollision::Of(*room).wallBoxes)
        EXPECT_FALSE(wall.Contains(StageManager::pvpSpawnPosition));
}

TEST(DamageRaceScore, TotalsGiveFloorsAndPerMille) {
    struct Case {
        double damage;
        int floor;
        int64_t score;
    };
    // With floors of 5, 25 and 125, a total of 4 is 4/5 of floor 0, or 800. Exactly 5 already
    // counts as floor 1 with nothing done on it, and 30 as floor 2.
    for (const Case& c : {Case{4, 0, 800}, Case{5, 1, 1000}, Case{30, 2, 2000}, Case{154, 2, 2992}}) {
        int32_t floor = 0;
        double remaining = 0, health = 0;
        EXPECT_EQ(StageManager::GetDamageRaceScore(c.damage, floor, remaining, health), c.score) << c.damage;
        EXPECT_EQ(floor, c.floor);
    }
    EXPECT_EQ(StageManager::GetDamageRaceScore(1000, 0, 1), 999999);
}

TEST(DamageRaceScore, RankIndexAmongTheNeighbours) {
    StageManager s;
    // The index expected while no ranker list is set.
    EXPECT_EQ(s.GetDamageRaceIngameRankIndex(100), 9);
    // Deliberately not sorted by score. The index is the number of better scores: 4500 is beaten
    // only by 5000, giving 1, and 2000 by all three, giving 3.
    s.damageRaceRankers = std::vector<RaceOpponentInfo>{{"a", "a", 3, 3000}, {"b", "b", 1, 5000}, {"c", "c", 2, 4000}};
    EXPECT_EQ(s.GetDamageRaceIngameRankIndex(4500), 1);
    EXPECT_EQ(s.GetDamageRaceIngameRankIndex(2000), 3);
}

}  // namespace
