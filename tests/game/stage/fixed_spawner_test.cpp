/*
 * Runs the area spawners inside the headless stage world and checks whom they hold while the tamer
 * stays, leaves and comes back, and under each performance setting. A spawner is found through the
 * map it belongs to, then read through its spawned objects. World steps between a teleport and a
 * check give the spawner frames in which to notice the move.
 */
#include "game/stage/spawners/uce_area_fixed_spawner.hpp"
#include "game/startup/ui/ui_option.hpp"
#include "game/town/citizen.hpp"
#include "game/town/npc.hpp"
#include "tests/game/stage/stage_fixture.hpp"

namespace {

using namespace game;

class FixedSpawnerTest : public stage_test::StageTest {
protected:
    // Returns the first fixed spawner of the first map that has one, so the result depends on the
    // order of MapInfos. It is null when there is none, and maps without an event are skipped.
    UCE_Area_FixedSpawner* TownCentre() {
        for (MapInfo& info : world_maps.maps->MapInfos) {
            if (!info.mapEvent) continue;
            for (auto& s : info.mapEvent->spawners)
                if (auto* f = dynamic_cast<UCE_Area_FixedSpawner*>(s.get())) return f;
        }
        return nullptr;
    }
    // Each test adds 0 or 1 to the sum; a null entry adds 0 and is not dereferenced.
    int Citizens(const UCE_Area_FixedSpawner& s) const {
        int n = 0;
        for (const auto& o : s.spawnedObjects) n += o && o->GetComponent<Citizen>() != nullptr;
        return n;
    }
};

TEST_F(FixedSpawnerTest, TheTownCentreFillsWithItsNpcsAndCitizensAndEmptiesAfterTwoMinutesAway) {
    UCE_Area_FixedSpawner* town = TownCentre();
    ASSERT_TRUE(town);
    ASSERT_TRUE(town->isSpawning) << "the tamer stands in the town centre";
    const auto npcs = town->GetSpawnNpcs();
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs[0]->GetIntKey(), 3) << "the merchant keeps his shop in the town";
    EXPECT_EQ(engine::Vector2(npcs[0]->transform()->position()), engine::Vector2(-205, 210));
    EXPECT_EQ(Citizens(*town), 6);
    world->StepSeconds(5);
    Teleport({-240, 160});
    // 119 seconds stay one short of the two minutes and two more make 121, so both sides of the
    // limit are checked without depending on the exact frame.
    world->StepSeconds(119);
    EXPECT_TRUE(town->isSpawning);
    world->StepSeconds(2);
    EXPECT_FALSE(town->isSpawning);
    EXPECT_TRUE(town->GetSpawnNpcs().empty());
    Teleport({-200, 200});
    world->StepSeconds(0.2);
    EXPECT_EQ(town->GetSpawnNpcs().size(), 1u) << "the next visit spawns anew";
}

TEST_F(FixedSpawnerTest, TheElderAndTheGuideWaitBesideTheMeadowsArrivalPointAndLeaveWithTheField) {
    ASSERT_TRUE(StageManager::Instance().EnterDefaultField(1, false, true));
    world->StepSeconds(0.2);
    UCE_Area_FixedSpawner* camp = nullptr;
    for (auto& s : Field(1)->mapEvent->spawners)
        if (auto* f = dynamic_cast<UCE_Area_FixedSpawner*>(s.get())) camp = f;
    ASSERT_TRUE(camp);
    ASSERT_TRUE(camp->isSpawning) << "a tamer who arrives stands in the area";
    const auto npcs = camp->GetSpawnNpcs();
    ASSERT_EQ(npcs.size(), 2u);
    for (Npc* npc : npcs) {
        SCOPED_TRACE(npc->GetIntKey());
        EXPECT_TRUE(npc->GetIntKey() == 1 || npc->GetIntKey() == 2);
        EXPECT_LT(engine::Vector2::Distance(engine::Vector2(npc->transform()->position()), PlayerAt()), 12.0f);
        EXPECT_TRUE(Field(1)->mapEvent->mapBounds.Contains(engine::Vector2(npc->transform()->position())));
    }
    EXPECT_EQ(Citizens(*camp), 0);
    // Back in the town the field closes and its people go.
    ASSERT_TRUE(StageManager::Instance().EnterStageField({-200, 200, 0}, true));
    world->StepSeconds(0.2);
    EXPECT_TRUE(camp->GetSpawnNpcs().empty());
}

TEST_F(FixedSpawnerTest, ThePerformanceOptionThinsTheCrowd) {
    struct Case {
        int performance;
        int citizens;
    };
    UCE_Area_FixedSpawner* town = TownCentre();
    for (const Case& c : {Case{0, 6}, Case{1, 3}, Case{2, 0}}) {
        SCOPED_TRACE(c.performance);
        UIOption::performance = c.performance;
        // Clearing first makes each count come from the current setting alone, not from people
        // left by the case before.
        town->Clear();
        town->StartSpawning();
        EXPECT_EQ(Citizens(*town), c.citizens);
    }
    // The option is static and outlives the test, so a leftover 2 would empty the town in later
    // tests.
    UIOption::performance = 0;
}

}  // namespace
